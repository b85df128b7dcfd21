// The per-user data folder and whole-file text reading and writing.
//
// Save files live in one folder: `--data-dir` when the game was started with it, else
// $XDG_DATA_HOME/sevenstep, else ~/.local/share/sevenstep. A file's path is the folder with the
// file name appended as it stands; save file names begin with a slash ("/HeroData.json").
// The engine context holds the game's DataFolder (EngineContext::dataFolder()); a test gives its
// context's folder a fresh directory.
//
// Reading and writing never throw: they return false and say why.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace seven::files {

/// Largest file readAllText accepts, in bytes (save files are a few kilobytes).
inline constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

/// The per-user data folder. Starts at the default folder, found (and made) on first use.
class DataFolder {
  public:
    /// Uses `path` as the data folder from now on (the `--data-dir` option). Trailing slashes
    /// are dropped; the folder is created when missing. An empty path returns to the default
    /// folder, which is made on its first use.
    void set(const std::string& path);

    /// The data folder, without a trailing slash. Created (with its parents) on first use; when
    /// it cannot be created a warning is logged and the path is still returned.
    const std::string& path();

    /// The path of a file in the data folder: path() followed by `fileName` exactly as given,
    /// so "/HeroData.json" gives "<folder>/HeroData.json".
    std::string path(std::string_view fileName);

  private:
    void ensureFolder();

    std::string path_; // empty until set or first used
    bool ready_ = false;
};

/// True when `path` names an existing regular file.
bool exists(const std::string& path);

/// True when anything at all is at `path` (a file, a folder, a pipe, a link, even a dangling one).
bool present(const std::string& path);

/// Reads the whole file into `out`. Fails (false, reason in `*error` when given, `out`
/// untouched) for a missing or unreadable file, a directory, or a file over kMaxFileBytes.
/// Only regular files are read: the open never waits, so a named pipe or a device in the
/// file's place (or a link to one) fails at once instead of blocking.
bool readAllText(const std::string& path, std::string& out, std::string* error = nullptr);

/// Replaces the file's contents with exactly `text`, creating it if needed. Crash-safe: the
/// text goes to a temporary file in the same folder ("<file>.tmp-" and six letters or digits),
/// is flushed to disk, renamed over the old file, and the folder is synced so that the rename
/// itself survives a power cut; a failure at any point leaves the old file as it was. False
/// with a reason on failure.
bool writeAllText(const std::string& path, std::string_view text, std::string* error = nullptr);

/// Writes `text` to a new temporary file next to `path` and flushes it to disk; the name made
/// goes to `tmpPath`. Nothing is renamed: the first half of writeAllText, for saves that rename
/// several files together (save_transaction.h). False with a reason (and no file left) on failure.
bool writeTempFile(const std::string& path, std::string_view text, std::string& tmpPath,
                   std::string* error = nullptr);

/// The folder part of `path` ("/a/b.json" gives "/a"; a bare name gives ".").
std::string folderOf(const std::string& path);

/// Flushes the folder's entries (renames, removals) to disk. False with a reason on failure.
bool syncFolder(const std::string& folder, std::string* error = nullptr);

/// Moves whatever is at `path` aside to "<path>.broken", replacing an older one, so that a file
/// that could not be read is kept for a person to look at before anything saves over it.
/// False with a reason when it could not be moved (a read-only folder, say).
bool moveAside(const std::string& path, std::string* error = nullptr);

/// True when `fileName` (a name without folder) has the form writeAllText gives its temporary
/// files: a non-empty name, ".tmp-", then exactly six ASCII letters or digits.
bool isTempFileName(std::string_view fileName);

/// Removes the temporary files that a write cut short (power loss, a killed process) left in
/// `folder`, logging one line with the path of each. Only regular files directly in `folder`
/// whose names pass isTempFileName are touched; subfolders are not entered. Meant for start-up,
/// before anything writes: a write in progress elsewhere would lose its temporary file. Returns
/// the number removed; a folder that cannot be listed removes nothing.
int removeStrayTempFiles(const std::string& folder);

/// Called after each successful writeAllText with the path written, once the new text is in
/// place, and for each file of a whole commitFiles (none by default; an empty function removes
/// it). The web build hands the data folder to the browser's storage here, which otherwise sees
/// only files in memory.
void setAfterWrite(std::function<void(const std::string& path)> hook);

/// Runs the after-write hook for `path`: for writers that put files in place by their own
/// renames (commitFiles), once nothing of the write is left to do.
void finishedWriting(const std::string& path);

} // namespace seven::files
