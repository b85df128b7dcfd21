// What every benchmark accepts on its command line.
//   --quick   each measurement runs only a few times: the figures mean nothing, but every path
//             runs, so the test suite can check in seconds that the benchmarks still work.
#pragma once

#include <cstdio>
#include <cstring>

#include "engine/core/content_dir.h"

namespace bench {

/// True when `--quick` is one of the arguments.
inline bool quick(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0) return true;
    return false;
}

/// The first argument that is not an option (`--...`), or nullptr.
inline const char* firstOperand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) != 0) return argv[i];
    return nullptr;
}

/// False, with a line on stderr, when the game's content folder cannot be found (benchmarks
/// that read content stop then instead of measuring nothing).
inline bool haveContent(const char* benchmark) {
    if (!seven::contentDir().empty()) return true;
    std::fprintf(stderr, "%s: the game's content folder was not found; set SEVENSTEP_CONTENT_DIR\n",
                 benchmark);
    return false;
}

} // namespace bench
