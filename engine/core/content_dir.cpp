/*
 * Settles which folder the content is read from and keeps that choice for the whole process.
 * contentDir() hands out the stored choice and runs the search only while none is stored;
 * setContentDir() replaces it. The search takes the first candidate in which no required subfolder
 * is missing.
 */
#include "engine/core/content_dir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace seven {
namespace {

std::optional<std::string>& chosen() {
    static std::optional<std::string> dir;
    return dir;
}

std::string withoutTrailingSlash(std::string dir) {
    // The size check keeps the root: "/" stays "/", while "data//" becomes "data".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

const std::string& contentDir() {
    auto& dir = chosen();
    // A failed search is stored too, as an empty string, so it is not repeated on later calls.
    if (!dir) dir = findContentDir();
    return *dir;
}

void setContentDir(const std::string& dir) {
    chosen() = withoutTrailingSlash(dir);
}

std::vector<std::string> contentDirCandidates() {
    // A folder named on purpose is the only one tried: a stale setting must not quietly give
    // way to some other copy of the content.
    if (const char* env = std::getenv(kContentDirVariable); env && *env) return {withoutTrailingSlash(env)};
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {"content"};
    fs::path bin = exe.parent_path();
    std::vector<std::string> out;
    for (const fs::path& p : {bin / "content", bin.parent_path() / "content",
                              bin.parent_path() / "share" / "sevenstep" / "content"})
        out.push_back(p.lexically_normal().string());
    return out;
}

std::string findContentDir() {
    for (const std::string& dir : contentDirCandidates())
        if (missingContentFolders(dir).empty()) return dir;
    return {};
}

std::vector<std::string> missingContentFolders(const std::string& dir) {
    std::vector<std::string> missing;
    for (const char* sub : kContentFolders) {
        std::error_code ec;
        // With `ec` passed, a path that cannot be examined counts as missing instead of throwing.
        if (!fs::is_directory(fs::path(dir) / sub, ec)) missing.emplace_back(sub);
    }
    return missing;
}

} // namespace seven
