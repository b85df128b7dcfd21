// A record read from, or written to, one whole file (files.h + the record serialiser).
#pragma once

#include <string>

#include "engine/serial/files.h"
#include "engine/serial/record_reader.h"
#include "engine/serial/record_writer.h"

namespace seven::serial {

namespace detail {
template <class R>
bool readRecordFile(const std::string& path, R& record, const ContentDb* content, std::string* error) {
    std::string text;
    if (!files::readAllText(path, text, error)) return false;
    if (!detail::fromJson(text, record, content, error)) {
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}
} // namespace detail

/// Reads the file at `path` into `record` (see fromJson). On any failure (missing, unreadable,
/// too big, unparsable) `record` is unchanged and `*error` says why. For records without
/// content references.
template <class R> bool readRecordFile(const std::string& path, R& record, std::string* error = nullptr) {
    return detail::readRecordFile(path, record, nullptr, error);
}
/// As above, content references resolving against `content`.
template <class R>
bool readRecordFile(const std::string& path, R& record, const ContentDb& content,
                    std::string* error = nullptr) {
    return detail::readRecordFile(path, record, &content, error);
}

/// Writes `record` as the whole file at `path`, crash-safe (see files::writeAllText).
template <class R>
bool writeRecordFile(const std::string& path, const R& record, std::string* error = nullptr) {
    return files::writeAllText(path, toJson(record), error);
}

} // namespace seven::serial
