#include "engine/serial/save_transaction.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/serial/files.h"

namespace seven::files {

namespace {

// The record: a header line, then per file the temporary name and the target name (both bare
// names in the folder), one a line, then an end line. A record without its end is not ours.
constexpr std::string_view kHeader = "sevenstep save";
constexpr std::string_view kEnd = "end";

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

void removeAll(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        ::unlink(p.c_str());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

bool plainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

} // namespace

bool commitFiles(const std::vector<FileText>& files, std::string* error) {
    if (files.empty()) return true;
    if (files.size() == 1) return writeAllText(files[0].path, files[0].text, error);

    const std::string folder = folderOf(files[0].path);
    // A rename over a folder fails; found only after the commit point it would leave the save
    // half made, so it fails the save here, before anything is written.
    for (const FileText& f : files) {
        struct stat st {};
        if (::lstat(f.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            setError(error, "cannot replace " + f.path + ": it is a folder");
            return false;
        }
    }
    std::vector<std::string> temps;
    for (const FileText& f : files) {
        assert(folderOf(f.path) == folder && "the files of one save must share a folder");
        assert(f.path.find('\n') == std::string::npos && "save file names hold no line breaks");
        std::string tmp;
        if (!writeTempFile(f.path, f.text, tmp, error)) {
            removeAll(temps);
            return false;
        }
        temps.push_back(std::move(tmp));
    }

    std::string record(kHeader);
    record += '\n';
    for (std::size_t i = 0; i < files.size(); ++i)
        record += baseName(temps[i]) + '\n' + baseName(files[i].path) + '\n';
    record.append(kEnd).append("\n");
    const std::string recordPath = folder + std::string(kCommitRecordName);
    std::string recordTmp;
    if (!writeTempFile(recordPath, record, recordTmp, error)) {
        removeAll(temps);
        return false;
    }
    if (::rename(recordTmp.c_str(), recordPath.c_str()) != 0) {
        setError(error, "cannot write the commit record " + recordPath + ": " + std::strerror(errno));
        ::unlink(recordTmp.c_str());
        removeAll(temps);
        return false;
    }
    // The commit point: once the record's rename is on disk, the save is made.
    if (!syncFolder(folder, error)) {
        ::unlink(recordPath.c_str());
        removeAll(temps);
        return false;
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (::rename(temps[i].c_str(), files[i].path.c_str()) != 0) {
            // Left for the next start-up, which completes the record's renames.
            setError(error, "cannot replace " + files[i].path + ": " + std::strerror(errno));
            return false;
        }
    }
    if (!syncFolder(folder, error)) return false;
    ::unlink(recordPath.c_str());
    // Else an old record could come back after a power cut and name temporary files anew.
    std::string why;
    if (!syncFolder(folder, &why)) log::warning(why);
    // Only now, with the record gone: a copy taken earlier (the web build's) would hold it.
    for (const FileText& f : files)
        finishedWriting(f.path);
    return true;
}

int completeInterruptedSave(const std::string& folder) {
    const std::string recordPath = folder + std::string(kCommitRecordName);
    if (!present(recordPath)) return 0;
    std::string text, error;
    if (!readAllText(recordPath, text, &error)) {
        log::warning("Cannot read the commit record of an interrupted save: " + error);
        return 0;
    }
    std::vector<std::string> l = lines(text);
    bool whole = l.size() >= 2 && l.front() == kHeader && l.back() == kEnd && l.size() % 2 == 0;
    for (std::size_t i = 1; whole && i + 1 < l.size(); ++i)
        whole = plainName(l[i]) && (i % 2 == 0 || isTempFileName(l[i]));
    if (!whole) {
        log::warning("Removed a commit record that does not read whole: " + recordPath);
        ::unlink(recordPath.c_str());
        syncFolder(folder);
        return 0;
    }
    int renamed = 0;
    for (std::size_t i = 1; i + 1 < l.size(); i += 2) {
        const std::string tmp = folder + "/" + l[i];
        const std::string target = folder + "/" + l[i + 1];
        // A temporary file already gone was renamed before the crash.
        if (!exists(tmp)) continue;
        if (::rename(tmp.c_str(), target.c_str()) != 0) {
            log::warning("Cannot complete the interrupted save of " + target + ": " + std::strerror(errno));
            continue;
        }
        ++renamed;
    }
    syncFolder(folder);
    ::unlink(recordPath.c_str());
    syncFolder(folder);
    log::info("Completed a save that was cut short: " + std::to_string(renamed) + " of " +
              std::to_string((l.size() - 2) / 2) + " files renamed");
    return renamed;
}

void recoverDataFolder(const std::string& folder) {
    completeInterruptedSave(folder);
    removeStrayTempFiles(folder);
}

} // namespace seven::files
