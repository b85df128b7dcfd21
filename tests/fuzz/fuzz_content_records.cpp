// The content record loader on any record file, in each kind's folder.
#include <filesystem>

#include "engine/core/content_db.h"
#include "engine/serial/files.h"
#include "tests/fuzz/fuzz_env.h"

// The first byte picks the folder, so 5 gives "creatures" (5 % 4 = 1), and an input without that
// byte is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string root = fuzz::context().dataFolder().path() + "/records";
    const char* kinds[] = {"items", "creatures", "levels", "npcs"};
    const std::string dir = root + "/" + kinds[data[0] % 4];
    std::error_code ec;
    // Clears the record of the previous input, which would otherwise be loaded along with this
    // one.
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(dir, ec);
    seven::files::writeAllText(dir + "/fuzzed.json", fuzz::text(data + 1, size - 1));
    seven::ContentDb db;
    loadContentRecords(db, root);
    return 0;
}
