// Several files of one folder replaced together: all of them or none, even across a crash.
//
// A save that touches several files (the hero's four, a death's reset and bookkeeping) must not
// leave some new and some old. commitFiles does, in this order:
//   1. every new text goes to its own temporary file next to its target, synced to disk;
//   2. a commit record naming each temporary file and its target is written to a temporary
//      file, synced and renamed to kCommitRecordName, and the folder is synced: from here on the
//      save counts as made;
//   3. each temporary file is renamed over its target, and the folder is synced;
//   4. the commit record is removed, and the folder is synced.
// A crash before step 2 leaves only temporary files without a record: the old files stand and
// removeStrayTempFiles clears them. A crash after it leaves the record, and
// completeInterruptedSave (run at start-up, before anything loads) finishes the renames. A save
// of one file needs no record: its rename alone is atomic (files::writeAllText).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seven::files {

/// The commit record's name in the folder (appended to the folder's path as it stands).
inline constexpr std::string_view kCommitRecordName = "/.save-commit";

/// One file of a save: its full path and its whole new text.
struct FileText {
    std::string path;
    std::string text;
};

/// Replaces every file in `files` (all in one folder; a path may appear once) with its text,
/// all or nothing, in the steps above. False with a reason on failure: when the failure came
/// before the commit record, every old file is as it was; after it (a rename failing), the
/// record stays so that the next start-up retries.
bool commitFiles(const std::vector<FileText>& files, std::string* error = nullptr);

/// Finishes a save that a crash interrupted after its commit record was written: renames each
/// temporary file the record names that is still there over its target, syncs the folder and
/// removes the record, with one log line. A record that does not read whole (it cannot happen
/// by our own writes, but a person may have touched it) is removed with a warning. Returns the
/// number of files renamed. Meant for start-up, before removeStrayTempFiles and any load.
int completeInterruptedSave(const std::string& folder);

/// The start-up work of a data folder, in order: completeInterruptedSave, then
/// removeStrayTempFiles (files.h).
void recoverDataFolder(const std::string& folder);

} // namespace seven::files
