// Reading and writing the save files by name (data/save_files.h) in the data folder of an
// engine context; content references in them resolve against its records. The owners of the
// files log their own messages; these only report success.
#pragma once

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/serial/files.h"
#include "engine/serial/record_file.h"

/// Reads the data-folder file `fileName` ("/ChestData.json") into `record`. False on any
/// failure (missing, unreadable, unparsable), with `record` unchanged and the reason in `*error`.
template <class R>
bool loadSaveRecord(seven::EngineContext& context, const char* fileName, R& record,
                    std::string* error = nullptr) {
    std::string text;
    if (!context.saves().read(context.dataFolder().path(fileName), text, error)) return false;
    return seven::serial::fromJson(text, record, context.content(), error);
}

/// Writes `record` over the data-folder file `fileName` through the context's save writer
/// (crash-safe, in order). False with a reason on a failure it can see (save_writer.h).
template <class R>
bool saveSaveRecord(seven::EngineContext& context, const char* fileName, const R& record,
                    std::string* error = nullptr) {
    return context.saves().write(context.dataFolder().path(fileName), seven::serial::toJson(record), error);
}

/// Reads a skin list file ("/SkinData.json") and splits it into `names`; the raw text goes to
/// `*joined` when given. False on a read failure, with both left unchanged.
bool loadSkinListFile(seven::EngineContext& context, const char* fileName, std::vector<std::string>& names,
                      std::string* joined = nullptr, std::string* error = nullptr);

/// Joins `names` with ";" and writes the text over the data-folder file `fileName`; the text
/// goes to `*joined` when given. False with a reason on failure.
bool saveSkinListFile(seven::EngineContext& context, const char* fileName,
                      const std::vector<std::string>& names, std::string* joined = nullptr,
                      std::string* error = nullptr);
