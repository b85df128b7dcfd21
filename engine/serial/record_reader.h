// Reads save-file text back into a record through its field list, by the strict policy of the
// field codecs (engine/core/codec.h).
//
// Rules, for every record type:
//   - the text must be one JSON object, valid UTF-8, nested at most kMaxDepth deep;
//   - it is read into a new default record, which replaces the target only when the whole
//     read succeeded: a failed read leaves the target exactly as it was;
//   - absent keys keep the new record's default; keys the record does not have are ignored;
//   - a value of the wrong type fails the read (the file is treated as unparsable);
//   - bool: true/false; int: an integer within the range of int; float: any JSON number
//     (clamped to the float range); string: a JSON string;
//   - std::vector takes every element; std::array takes the first N elements and keeps the
//     default for slots the file does not give;
//   - ContentRef: {"instanceID":N}, resolved through the ContentDb given to the read; 0, a
//     number that names no loaded record, or a record of another type gives an empty
//     reference. Records with content references must be read with a ContentDb;
//   - TemplateRef: a path string; Vec2 [x,y]; Color [r,g,b] or [r,g,b,a]; enums as integers.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"

namespace seven::serial {

/// Deepest nesting of arrays and objects a save or content file may have.
inline constexpr int kMaxDepth = 64;

/// Parses JSON text, rejecting invalid UTF-8 and nesting deeper than kMaxDepth. False with a
/// reason in `*error` (when given) on failure. Never throws.
bool parseJson(const std::string& text, nlohmann::json& out, std::string* error = nullptr);

namespace detail {
template <class R>
bool readRecord(const nlohmann::json& object, R& record, const ContentDb* content, std::string* error) {
    ReadCtx ctx;
    ctx.db = content;
    if (!object.is_object()) {
        ctx.error.message = "expected a JSON object";
    } else {
        R fresh{};
        if (Codec<R>::read(object, fresh, ctx)) {
            record = std::move(fresh);
            return true;
        }
    }
    if (error) *error = ctx.error.text();
    return false;
}

template <class R>
bool fromJson(const std::string& text, R& record, const ContentDb* content, std::string* error) {
    nlohmann::json doc;
    if (!parseJson(text, doc, error)) return false;
    return readRecord(doc, record, content, error);
}
} // namespace detail

/// Reads a parsed JSON object into `record` by the rules above. On failure `record` is
/// unchanged and `*error` (when given) says which field failed and why. For records without
/// content references.
template <class R> bool readRecord(const nlohmann::json& object, R& record, std::string* error = nullptr) {
    return detail::readRecord(object, record, nullptr, error);
}
/// As above, content references resolving against `content`.
template <class R>
bool readRecord(const nlohmann::json& object, R& record, const ContentDb& content,
                std::string* error = nullptr) {
    return detail::readRecord(object, record, &content, error);
}

/// Parses save-file text into `record` by the rules above. On failure `record` is unchanged
/// and `*error` (when given) holds the reason. Never throws. For records without content
/// references.
template <class R> bool fromJson(const std::string& text, R& record, std::string* error = nullptr) {
    return detail::fromJson(text, record, nullptr, error);
}
/// As above, content references resolving against `content`.
template <class R>
bool fromJson(const std::string& text, R& record, const ContentDb& content, std::string* error = nullptr) {
    return detail::fromJson(text, record, &content, error);
}

} // namespace seven::serial
