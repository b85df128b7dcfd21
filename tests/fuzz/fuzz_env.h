// What the fuzz harnesses share: a quiet log, the game's content read once, and a scratch data
// folder. Each harness is a libFuzzer target (LLVMFuzzerTestOneInput); scripts/fuzz builds and
// runs them, with seed corpora made from the game's own files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/content_loader.h"
#include "engine/core/content_dir.h"
#include "engine/core/context.h"
#include "engine/core/log.h"

namespace fuzz {

/// A context with the game's records, templates and scenes, made on first use and kept.
inline seven::EngineContext& context() {
    static seven::EngineContext* ctx = [] {
        seven::log::setQuiet(true);
        auto* c = new seven::EngineContext();
        c->contentDir = seven::contentDir();
        loadContentRecords(c->content(), c->contentDir + "/records");
        loadContentDescriptions(*c, c->contentDir);
        std::string dir = (std::filesystem::temp_directory_path() / "sevenstep-fuzz-XXXXXX").string();
        if (::mkdtemp(dir.data())) c->dataFolder().set(dir);
        return c;
    }();
    return *ctx;
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
