/*
 * Finds and creates the per-user data folder, and reads and replaces whole files so that a reader
 * of the path meets either the old text or the new one. A write runs in a fixed order:
 * writeTempFile fills and flushes a neighbouring file, writeAllText renames it over the target,
 * syncFolder flushes the folder, and finishedWriting then runs the hook that setAfterWrite stored.
 * The name pattern made by writeTempFile is the one isTempFileName recognises, which lets
 * removeStrayTempFiles clear what an interrupted write left.
 */
#include "engine/serial/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace seven::files {

namespace {

// Temporary files are "<file>" + kTempMark + six characters that mkostemp picks.
constexpr std::string_view kTempMark = ".tmp-";
// mkostemp requires its template to end in six X characters, so this number cannot be changed on
// its own.
constexpr std::size_t kTempRandomChars = 6;

std::string stripTrailingSlashes(std::string p) {
    // The size test keeps the root folder: "/a//" becomes "/a", but "/" stays "/".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string defaultDataDir() {
    // Relative XDG paths are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return stripTrailingSlashes(xdg) + "/sevenstep";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return stripTrailingSlashes(home) + "/.local/share/sevenstep";
    log::warning("Neither XDG_DATA_HOME nor HOME is set; saving into ./sevenstep");
    return "./sevenstep";
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::function<void(const std::string&)>& afterWrite() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::string errnoText(int e) {
    return std::strerror(e);
}

// write may take only part of the data, so p and left move on by the count it took: of 10 bytes
// with 4 accepted, the next call offers the remaining 6. A call interrupted by a signal before it
// wrote anything (EINTR) is simply repeated.
bool writeFully(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void DataFolder::ensureFolder() {
    if (ready_) return;
    // Set before the attempt, so a folder that cannot be made is tried and warned about once until
    // set() is called again, not on every path() call.
    ready_ = true;
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (ec || !std::filesystem::is_directory(path_, ec))
        log::warning("Cannot create the data folder " + path_ + ": " + ec.message());
}

void DataFolder::set(const std::string& path) {
    ready_ = false;
    // The default folder is found (and made) only when first needed.
    path_ = path.empty() ? std::string() : stripTrailingSlashes(path);
    if (!path_.empty()) ensureFolder();
}

const std::string& DataFolder::path() {
    if (path_.empty()) path_ = defaultDataDir();
    ensureFolder();
    return path_;
}

std::string DataFolder::path(std::string_view fileName) {
    std::string p = path();
    p.append(fileName);
    return p;
}

bool present(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readAllText(const std::string& path, std::string& out, std::string* error) {
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer for ever.
    // It changes nothing for the regular files that pass the check below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        setError(error, "cannot open " + path + ": " + errnoText(errno));
        return false;
    }
    struct stat st {};
    // fstat looks at the file already open, so the file checked is the one read, even if the path
    // is made to name another meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, path + " is not a regular file");
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        setError(error, path + " is " + std::to_string(st.st_size) + " bytes, more than the limit of " +
                            std::to_string(kMaxFileBytes));
        return false;
    }
    // Read until end of file rather than trusting the size: the file may change under us.
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            setError(error, "cannot read " + path + ": " + errnoText(e));
            return false;
        }
        if (n == 0) break;
        // The total is checked before appending, so text never exceeds the limit: 4194304 bytes
        // are accepted, one byte more is not.
        if (text.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
            ::close(fd);
            setError(error, path + " grew past the limit of " + std::to_string(kMaxFileBytes) + " bytes");
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

bool writeTempFile(const std::string& path, std::string_view text, std::string& tmpPath, std::string* error) {
    if (path.empty()) {
        setError(error, "cannot write a file with an empty path");
        return false;
    }
    std::string tmp = path;
    tmp.append(kTempMark).append(kTempRandomChars, 'X');
    // mkostemp writes the characters it picks over the X's in tmp itself, and it creates the file
    // exclusively, so an existing file is never reused.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot create a temporary file next to " + path + ": " + errnoText(errno));
        return false;
    }
    auto fail = [&](const char* what) {
        // errno is saved first because close and unlink may overwrite it before the message is
        // built.
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        setError(error, what + tmp + ": " + errnoText(e));
        return false;
    };
    // mkostemp makes the file private; save files are ordinary user files.
    if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of ");
    if (!writeFully(fd, text)) return fail("cannot write ");
    if (::fsync(fd) != 0) return fail("cannot flush ");
    // close can still report a write error. The descriptor must not be closed again after this
    // call, so the branch cleans up by itself instead of going through fail.
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        setError(error, "cannot close " + tmp + ": " + errnoText(e));
        return false;
    }
    tmpPath = std::move(tmp);
    return true;
}

bool syncFolder(const std::string& folder, std::string* error) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot open the folder " + folder + ": " + errnoText(errno));
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    int e = errno;
    ::close(fd);
    if (!ok) setError(error, "cannot flush the folder " + folder + ": " + errnoText(e));
    return ok;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/b.json" has its slash at 0, where substr would give an empty text, so the root is named
    // outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAllText(const std::string& path, std::string_view text, std::string* error) {
    std::string tmp;
    if (!writeTempFile(path, text, tmp, error)) return false;
    // rename replaces the target in one step, but only within one file system; the temporary file
    // sits in the target's own folder, which meets that condition.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        setError(error, "cannot replace " + path + ": " + errnoText(e));
        return false;
    }
    // The new file is complete either way; a failed folder sync only risks the old one coming
    // back after a power cut, so it is not a failed write.
    std::string why;
    if (!syncFolder(folderOf(path), &why)) log::warning(why);
    finishedWriting(path);
    return true;
}

bool moveAside(const std::string& path, std::string* error) {
    const std::string aside = path + ".broken";
    if (::rename(path.c_str(), aside.c_str()) == 0) return true;
    // A folder of that name from an earlier move cannot be replaced by a rename; clear it.
    std::error_code ec;
    // rename gives these codes when a file and a folder would replace one another, or when the old
    // folder is not empty. After other errors, such as a missing path, the earlier aside copy is
    // left alone.
    if (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST || errno == ENOTDIR) {
        std::filesystem::remove_all(aside, ec);
        if (::rename(path.c_str(), aside.c_str()) == 0) return true;
    }
    setError(error, "cannot move " + path + " aside: " + errnoText(errno));
    return false;
}

void setAfterWrite(std::function<void(const std::string& path)> hook) {
    afterWrite() = std::move(hook);
}

void finishedWriting(const std::string& path) {
    // Calling an empty std::function throws, so having no hook must be tested for first.
    if (afterWrite()) afterWrite()(path);
}

bool isTempFileName(std::string_view fileName) {
    const std::size_t tail = kTempMark.size() + kTempRandomChars;
    // tail is 5 + 6 = 11, and at least one character must come before it: "a.tmp-AbC123" (12) goes
    // on to the next checks, ".tmp-AbC123" (11) is refused.
    if (fileName.size() <= tail) return false;
    std::string_view end = fileName.substr(fileName.size() - tail);
    if (end.substr(0, kTempMark.size()) != kTempMark) return false;
    for (char c : end.substr(kTempMark.size())) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

int removeStrayTempFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    // Collect first: removing while the folder is being listed may skip entries.
    std::vector<fs::path> stray;
    std::error_code ec;
    // With an error_code these calls report failure through ec instead of throwing. A folder that
    // cannot be opened, or a failed step, ends the loop, and the files gathered so far are still
    // removed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code sec;
        // symlink_status: a link that merely has such a name is not ours to delete.
        if (e.symlink_status(sec).type() != fs::file_type::regular) continue;
        if (isTempFileName(e.path().filename().string())) stray.push_back(e.path());
    }
    int removed = 0;
    for (const fs::path& p : stray) {
        std::error_code rec;
        if (!fs::remove(p, rec)) {
            log::warning("Cannot remove the temporary file " + p.string() + ": " + rec.message());
            continue;
        }
        log::info("Removed the temporary file of an interrupted save: " + p.string());
        ++removed;
    }
    return removed;
}

} // namespace seven::files
