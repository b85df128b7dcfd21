/*
 * Carries skin lists between one text in the data folder and a vector of names, through the
 * context's save reader and writer.
 */
#include "data/save_io.h"

#include "data/skin_list.h"

bool loadSkinListFile(seven::EngineContext& context, const char* fileName, std::vector<std::string>& names,
                      std::string* joined, std::string* error) {
    std::string text;
    if (!context.saves().read(context.dataFolder().path(fileName), text, error)) return false;
    names = splitSkinList(text);
    if (joined) *joined = std::move(text);
    return true;
}

bool saveSkinListFile(seven::EngineContext& context, const char* fileName,
                      const std::vector<std::string>& names, std::string* joined, std::string* error) {
    std::string text = joinSkinList(names);
    bool ok = context.saves().write(context.dataFolder().path(fileName), text, error);
    // Set even when the write failed, so the text then matches `names` and not the file.
    if (joined) *joined = std::move(text);
    return ok;
}
