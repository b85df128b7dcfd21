#include "data/save_file.h"

#include "engine/core/log.h"
#include "engine/serial/files.h"

using namespace seven;

namespace {
void logLine(const char* line) {
    if (line) log::info(line);
}
} // namespace

std::string SaveFileBase::path() const {
    return files::dataPath(name_);
}

bool SaveFileBase::loadText(const Accept& accept, std::string* error) const {
    std::string text;
    if (files::readAllText(path(), text, error) && accept(text, error)) {
        logLine(log_.loaded);
        return true;
    }
    logLine(log_.notLoaded);
    return false;
}

bool SaveFileBase::saveText(std::string_view text) const {
    const std::string where = path();
    std::string error;
    if (files::writeAllText(where, text, &error)) return true;
    log::warning("Could not save " + where + ": " + error);
    return false;
}

bool SaveFileBase::loadOrCreateText(const Accept& accept, std::string_view defaultText) const {
    if (loadText(accept)) return true;
    logLine(log_.creating);
    if (!saveText(defaultText)) return false;
    logLine(log_.created);
    // One read back and no more: a folder that will not keep the file must not make us loop.
    const std::string where = path();
    std::string text, error;
    if (files::readAllText(where, text, &error) && accept(text, &error)) {
        logLine(log_.loaded);
        return true;
    }
    log::warning("Could not read " + where + " back after creating it: " + error);
    return false;
}
