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
    std::string text;
    if (files::readAllText(path(context), text, error) && accept(text, error)) {
        logLine(log_.loaded);
        return true;
    }
    logLine(log_.notLoaded);
    return false;
}

bool SaveFileBase::saveText(EngineContext& context, std::string_view text) const {
    const std::string where = path(context);
    std::string error;
    if (files::writeAllText(where, text, &error)) return true;
    log::warning("Could not save " + where + ": " + error);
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
    if (files::readAllText(where, text, &error) && accept(text, &error)) {
        logLine(log_.loaded);
        return true;
    }
    log::warning("Could not read " + where + " back after creating it: " + error);
    return false;
}
