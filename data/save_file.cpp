#include "data/save_file.h"

#include "engine/core/log.h"
#include "engine/serial/files.h"

using namespace seven;

namespace {
void logLine(const char* line) {
    if (line) log::info(line);
}
} // namespace

std::string SaveFileBase::path(EngineContext& context) const {
    return context.dataFolder().path(name_);
}

bool SaveFileBase::loadText(EngineContext& context, const Accept& accept, std::string* error) const {
    const std::string where = path(context);
    std::string text, why;
    std::vector<std::string> notes;
    files::SaveWriter& saves = context.saves();
    bool ok = saves.read(where, text, &why) && accept(text, &why, notes);
    if (ok) {
        logLine(log_.loaded);
        // Once per file and message: the same file is read again at every scene start.
        for (const std::string& note : notes)
            if (saves.firstTime(where + '\n' + note)) log::warning(std::string(name_) + ": " + note);
        return true;
    }
    if (error) *error = why;
    logLine(log_.notLoaded);
    // Missing is the normal state of a fresh folder; anything else there is kept for a person.
    if (!files::present(where)) return false;
    std::string moved;
    if (files::moveAside(where, &moved))
        log::warning(std::string(name_) + " could not be read (" + why + "); kept aside as " + where +
                     ".broken");
    else
        log::warning(std::string(name_) + " could not be read (" + why + "); " + moved);
    return false;
}

bool SaveFileBase::saveText(EngineContext& context, std::string_view text) const {
    const std::string where = path(context);
    std::string error;
    if (context.saves().write(where, std::string(text), &error)) return true;
    return false;
}

bool SaveFileBase::loadOrCreateText(EngineContext& context, const Accept& accept,
                                    std::string_view defaultText) const {
    if (loadText(context, accept)) return true;
    logLine(log_.creating);
    if (!saveText(context, defaultText)) return false;
    logLine(log_.created);
    // One read back and no more: a folder that will not keep the file must not make us loop.
    const std::string where = path(context);
    std::string text, error;
    std::vector<std::string> notes;
    if (context.saves().read(where, text, &error) && accept(text, &error, notes)) {
        logLine(log_.loaded);
        return true;
    }
    log::warning("Could not read " + where + " back after creating it: " + error);
    return false;
}
