#include "engine/serial/record_writer.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

#include "engine/core/float_chars.h"
#include "engine/serial/record_reader.h"

namespace seven::serial {

namespace {

// Numbers at or above this magnitude use an exponent; below it, plain digits stay readable
// and never carry more than fifteen integer digits.
constexpr double kExponentFrom = 1e15;

// Readers parse a JSON number as a double and narrow it to float (see record_reader.h). For a
// few floats the shortest digits name a double that narrows to the neighbouring float (bits
// 0x15ae43fd, written "0.00000000000000000000000007038531", is one), so the text is checked
// that way and given more digits when needed.
template <class F> bool readsBack(std::string_view text, F value) {
    if constexpr (std::is_same_v<F, double>) {
        return true;
    } else {
        double d = 0.0;
        auto res = chars::fromChars(text.data(), text.data() + text.size(), d);
        return res.ec == std::errc() && narrowToFloat(d) == value;
    }
}

template <class F> void appendReal(std::string& out, F value) {
    if (!std::isfinite(value)) {
        out += "0.0";
        return;
    }
    char buf[160];
    auto format = std::fabs(static_cast<double>(value)) >= kExponentFrom ? std::chars_format::scientific
                                                                         : std::chars_format::fixed;
    // Without a precision, to_chars gives the shortest text that reads back to the same value.
    auto res = chars::toChars(buf, buf + sizeof buf, value, format);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    if (!readsBack(text, value)) {
        auto dot = text.find('.');
        auto e = text.find('e');
        int precision =
            dot == std::string_view::npos ? 1 : static_cast<int>((e == text.npos ? text.size() : e) - dot);
        for (; precision <= 112; ++precision) {
            res = chars::toChars(buf, buf + sizeof buf, value, format, precision);
            text = std::string_view(buf, static_cast<std::size_t>(res.ptr - buf));
            if (readsBack(text, value)) break;
        }
    }
    if (text.find('.') != std::string_view::npos) {
        out += text;
        return;
    }
    // Give whole values their fractional part: "300" -> "300.0", "1e+20" -> "1.0e+20".
    auto e = text.find('e');
    if (e == std::string_view::npos) {
        out += text;
        out += ".0";
    } else {
        out += text.substr(0, e);
        out += ".0";
        out += text.substr(e);
    }
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF are invalid).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return len;
}

} // namespace

void appendInt(std::string& out, long long value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendFloat(std::string& out, float value) {
    appendReal(out, value);
}

void appendDouble(std::string& out, double value) {
    appendReal(out, value);
}

void appendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t len = utf8SequenceLength(text, i);
            if (len == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, len));
                i += len;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

} // namespace seven::serial
