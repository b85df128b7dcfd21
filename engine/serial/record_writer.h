// Writes a record's field list (see engine/core/reflect.h) as compact JSON, the text form of
// every save file:
//
//   - one object, keys in declaration order, no spaces or line breaks, no trailing newline;
//   - int: plain decimal ("10", "-3"); bool: true/false;
//   - float: always with a fractional part ("300.0", "1.5", "0.1"): whole values get ".0",
//     fractional ones the shortest digits that read back to the same float; no exponent
//     below 1e15, "1.0e+20" style above; NaN and infinities are written as 0.0;
//   - string: JSON escapes; bytes that are not valid UTF-8 become U+FFFD, so the text is
//     always valid JSON;
//   - std::vector / std::array: "[a,b]"; nested records: objects;
//   - ContentRef: {"instanceID":N}, 0 for an empty reference; TemplateRef: its path string;
//   - Vec2: [x,y]; Color: [r,g,b,a]; enums as their integer.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/content_db.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace seven::serial {

/// Appends an int in plain decimal.
void appendInt(std::string& out, long long value);
/// Appends a float in the save-file form described above.
void appendFloat(std::string& out, float value);
/// Appends a double the same way, with double precision.
void appendDouble(std::string& out, double value);
/// Appends `text` as a quoted JSON string; invalid UTF-8 bytes become U+FFFD.
void appendString(std::string& out, std::string_view text);

/// Field-list visitor that appends "key":value pairs to a string. Field names are plain
/// identifiers and are written as they stand.
class RecordWriter {
  public:
    /// Appends to `out`, which must outlive the writer.
    explicit RecordWriter(std::string& out) : out_(out) {}

    template <class T> void operator()(const char* name, const T& value) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
        writeValue(out_, value);
    }

    /// Appends one value of any supported field type.
    template <class T> static void writeValue(std::string& out, const T& v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<U, float>) {
            appendFloat(out, v);
        } else if constexpr (std::is_same_v<U, double>) {
            appendDouble(out, v);
        } else if constexpr (std::is_integral_v<U>) {
            appendInt(out, static_cast<long long>(v));
        } else if constexpr (std::is_enum_v<U>) {
            appendInt(out, static_cast<long long>(v));
        } else if constexpr (std::is_same_v<U, std::string>) {
            appendString(out, v);
        } else if constexpr (std::is_same_v<U, Vec2>) {
            out += '[';
            appendFloat(out, v.x);
            out += ',';
            appendFloat(out, v.y);
            out += ']';
        } else if constexpr (std::is_same_v<U, Color>) {
            out += '[';
            appendFloat(out, v.r);
            out += ',';
            appendFloat(out, v.g);
            out += ',';
            appendFloat(out, v.b);
            out += ',';
            appendFloat(out, v.a);
            out += ']';
        } else if constexpr (IsStdVector<U>::value || IsStdArray<U>::value) {
            out += '[';
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += ',';
                first = false;
                writeValue(out, e);
            }
            out += ']';
        } else if constexpr (IsContentRef<U>::value) {
            out += "{\"instanceID\":";
            appendInt(out, v.id());
            out += '}';
        } else if constexpr (std::is_same_v<U, TemplateRef>) {
            appendString(out, v.path);
        } else if constexpr (Reflectable<U>) {
            out += '{';
            RecordWriter w(out);
            // Field lists take non-const references so one list serves reading and writing.
            const_cast<U&>(v).reflect(w);
            out += '}';
        } else {
            static_assert(sizeof(U) == 0, "field type cannot be written to a save file");
        }
    }

  private:
    std::string& out_;
    bool first_ = true;
};

/// The record as one line of compact JSON (the save-file text form).
template <class R> std::string toJson(const R& record) {
    std::string out;
    out.reserve(256);
    RecordWriter::writeValue(out, record);
    return out;
}

} // namespace seven::serial
