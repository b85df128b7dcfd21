// Reads save-file text back into a record through its field list (engine/core/reflect.h).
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
//   - ContentRef: {"instanceID":N}, resolved through the ContentDb given to the read (the
//     context's); 0, a number that names no loaded record, or a record of another type gives an
//     empty reference. Records with content references must be read with a ContentDb;
//   - TemplateRef: a path string; Vec2 [x,y]; Color [r,g,b] or [r,g,b,a]; enums as integers.
#pragma once

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/content_db.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace seven::serial {

/// Deepest nesting of arrays and objects a save or content file may have.
inline constexpr int kMaxDepth = 64;

/// Where and why a read failed: `path` names the field (".equipment[2]"; segments keep their
/// leading "." or "["), `message` the fault.
struct ReadError {
    std::string path;
    std::string message;
    /// "equipment[2]: message", or the message alone for a fault of the whole text.
    std::string text() const {
        if (path.empty()) return message;
        return (path[0] == '.' ? path.substr(1) : path) + ": " + message;
    }
};

/// Parses JSON text, rejecting invalid UTF-8 and nesting deeper than kMaxDepth. False with a
/// reason in `*error` (when given) on failure. Never throws.
bool parseJson(const std::string& text, nlohmann::json& out, std::string* error = nullptr);

/// A JSON number (read as a double) as a float field's value: clamped to the float range, then
/// rounded to the nearest float.
inline float narrowToFloat(double d) {
    return static_cast<float>(std::clamp(d, -double(FLT_MAX), double(FLT_MAX)));
}

/// Field-list visitor that fills fields from one JSON object; stops at the first fault.
class RecordReader {
  public:
    /// Reads from `object` (which must outlive the reader), reporting into `error`; content
    /// references resolve against `content` (nullptr when the record has none).
    RecordReader(const nlohmann::json& object, ReadError& error, const ContentDb* content = nullptr)
        : in_(object), error_(error), content_(content) {}

    template <class T> void operator()(const char* name, T& field) {
        if (failed_) return;
        auto it = in_.find(name);
        if (it == in_.end()) return;
        if (!readValue(*it, field, error_, content_)) {
            error_.path.insert(0, std::string(".") + name);
            failed_ = true;
        }
    }

    /// True when no field failed.
    bool ok() const { return !failed_; }

    /// Reads one value of any supported field type; false (with `error.message` set) when the
    /// JSON value does not fit. Content references resolve against `content`.
    template <class T>
    static bool readValue(const nlohmann::json& j, T& f, ReadError& error,
                          const ContentDb* content = nullptr) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            if (!j.is_boolean()) return fail(error, "expected true or false", j);
            f = j.get<bool>();
        } else if constexpr (std::is_same_v<U, int>) {
            long long v = 0;
            if (!readInt(j, v, INT_MIN, INT_MAX, error)) return false;
            f = static_cast<int>(v);
        } else if constexpr (std::is_same_v<U, float>) {
            if (!j.is_number()) return fail(error, "expected a number", j);
            f = narrowToFloat(j.get<double>());
        } else if constexpr (std::is_same_v<U, double>) {
            if (!j.is_number()) return fail(error, "expected a number", j);
            f = j.get<double>();
        } else if constexpr (std::is_enum_v<U>) {
            long long v = 0;
            if (!readInt(j, v, INT_MIN, INT_MAX, error)) return false;
            f = static_cast<U>(v);
        } else if constexpr (std::is_same_v<U, std::string>) {
            if (!j.is_string()) return fail(error, "expected a string", j);
            f = j.get_ref<const std::string&>();
        } else if constexpr (std::is_same_v<U, Vec2>) {
            if (!j.is_array() || j.size() != 2) return fail(error, "expected [x,y]", j);
            return readValue(j[0], f.x, error) && readValue(j[1], f.y, error);
        } else if constexpr (std::is_same_v<U, Color>) {
            if (!j.is_array() || (j.size() != 3 && j.size() != 4))
                return fail(error, "expected [r,g,b,a]", j);
            Color c;
            if (!readValue(j[0], c.r, error) || !readValue(j[1], c.g, error) || !readValue(j[2], c.b, error))
                return false;
            if (j.size() == 4 && !readValue(j[3], c.a, error)) return false;
            f = c;
        } else if constexpr (IsStdVector<U>::value) {
            if (!j.is_array()) return fail(error, "expected an array", j);
            U v(j.size());
            for (std::size_t i = 0; i < j.size(); ++i)
                if (!readValue(j[i], v[i], error, content)) return failAt(error, i);
            f = std::move(v);
        } else if constexpr (IsStdArray<U>::value) {
            if (!j.is_array()) return fail(error, "expected an array", j);
            for (std::size_t i = 0; i < f.size() && i < j.size(); ++i)
                if (!readValue(j[i], f[i], error, content)) return failAt(error, i);
        } else if constexpr (IsContentRef<U>::value) {
            return readContentRef(j, f, error, content);
        } else if constexpr (std::is_same_v<U, TemplateRef>) {
            if (!j.is_string()) return fail(error, "expected a template path", j);
            f.path = j.get_ref<const std::string&>();
        } else if constexpr (Reflectable<U>) {
            if (!j.is_object()) return fail(error, "expected an object", j);
            RecordReader r(j, error, content);
            f.reflect(r);
            return r.ok();
        } else {
            static_assert(sizeof(U) == 0, "field type cannot be read from a save file");
        }
        return true;
    }

  private:
    static bool fail(ReadError& error, const char* expected, const nlohmann::json& got);
    static bool failAt(ReadError& error, std::size_t index);
    static bool readInt(const nlohmann::json& j, long long& out, long long lo, long long hi,
                        ReadError& error);
    /// The instanceID of a reference object (0 for none); false when the value is not one.
    static bool readInstanceId(const nlohmann::json& j, int& id, ReadError& error);

    template <class C>
    static bool readContentRef(const nlohmann::json& j, ContentRef<C>& f, ReadError& error,
                               const ContentDb* content) {
        int id = 0;
        if (!readInstanceId(j, id, error)) return false;
        assert(content && "a record with content references is read without a ContentDb");
        f = ContentRef<C>(id == 0 || !content ? nullptr : content->get<C>(id));
        return true;
    }

    const nlohmann::json& in_;
    ReadError& error_;
    const ContentDb* content_;
    bool failed_ = false;
};

namespace detail {
template <class R>
bool readRecord(const nlohmann::json& object, R& record, const ContentDb* content, std::string* error) {
    ReadError e;
    if (!object.is_object()) {
        e.message = "expected a JSON object";
    } else {
        R fresh{};
        if (RecordReader::readValue(object, fresh, e, content)) {
            record = std::move(fresh);
            return true;
        }
    }
    if (error) *error = e.text();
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
