#include "engine/core/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace seven::chars {

namespace {

// A decimal significand and its power of ten: value = 0.d1d2d3... x 10^(point).
struct Decimal {
    char digits[20] = {};
    int count = 0;
    int point = 0; // digits before the decimal point
};

template <class F> bool readsBackAs(const char* text, F value) {
    if constexpr (sizeof(F) == sizeof(float))
        return std::strtof(text, nullptr) == value;
    else
        return std::strtod(text, nullptr) == value;
}

// "d.ddde+X" from printf into a Decimal (value positive).
Decimal fromScientific(const char* text) {
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    d.point = std::atoi(p + 1) + 1;
    return d;
}

void writeScientific(const Decimal& d, char* out, std::size_t size) {
    std::string s(1, d.digits[0]);
    if (d.count > 1) s += '.' + std::string(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    std::snprintf(out, size, "%se%+03d", s.c_str(), d.point - 1);
}

// Adds `step` (+1 or -1) to the last digit; false when that changes the digit count.
bool nudge(Decimal& d, int step) {
    int i = d.count - 1;
    while (i >= 0) {
        int v = d.digits[i] - '0' + step;
        if (v >= 0 && v <= 9) {
            d.digits[i] = static_cast<char>('0' + v);
            break;
        }
        d.digits[i] = step > 0 ? '0' : '9';
        --i;
    }
    return i >= 0 && d.digits[0] != '0';
}

// The fewest significant digits that read back to `value` (positive, finite, non-zero); among
// those the nearest to it. printf rounds correctly, so at each length its digits are the
// nearest; at a power of two the interval that reads back is lopsided, and the neighbour on the
// wide side may read back where the nearest does not.
template <class F> Decimal shortest(F value) {
    constexpr int kMax = std::numeric_limits<F>::max_digits10;
    char text[64];
    for (int n = 1; n < kMax; ++n) {
        std::snprintf(text, sizeof text, "%.*e", n - 1, static_cast<double>(value));
        if (readsBackAs(text, value)) return fromScientific(text);
        Decimal nearest = fromScientific(text);
        for (int step : {1, -1}) {
            Decimal other = nearest;
            if (!nudge(other, step)) continue;
            writeScientific(other, text, sizeof text);
            if (readsBackAs(text, value)) return other;
        }
    }
    std::snprintf(text, sizeof text, "%.*e", kMax - 1, static_cast<double>(value));
    Decimal d = fromScientific(text);
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

std::string fixedText(const Decimal& d) {
    std::string digits(d.digits, static_cast<std::size_t>(d.count));
    if (d.point <= 0) return "0." + std::string(static_cast<std::size_t>(-d.point), '0') + digits;
    if (d.point >= d.count) return digits + std::string(static_cast<std::size_t>(d.point - d.count), '0');
    return digits.substr(0, static_cast<std::size_t>(d.point)) + "." +
           digits.substr(static_cast<std::size_t>(d.point));
}

std::string scientificText(const Decimal& d) {
    char buf[64];
    writeScientific(d, buf, sizeof buf);
    return buf;
}

template <class F> std::string shortestText(F value, std::chars_format format) {
    std::string sign = std::signbit(value) ? "-" : "";
    F magnitude = std::fabs(value);
    if (magnitude == 0) {
        return sign + (format == std::chars_format::scientific ? "0e+00" : "0");
    }
    Decimal d = shortest(magnitude);
    if (format == std::chars_format::scientific) return sign + scientificText(d);
    if (format == std::chars_format::fixed) {
        // A whole number has an exact spelling no longer than its padded shortest digits, and
        // the nearest text wins among those of equal length: so whole numbers are exact.
        if (d.point >= d.count) {
            char buf[400];
            std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
            return sign + buf;
        }
        return sign + fixedText(d);
    }
    // General: printf's %g choice with its default precision of six, holding every digit.
    int exponent = d.point - 1;
    return sign + (exponent < -4 || exponent >= 6 ? scientificText(d) : fixedText(d));
}

template <class F>
std::to_chars_result toCharsImpl(char* first, char* last, F value, std::chars_format format, int precision) {
    if (std::isnan(value)) return put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf");
    if (precision < 0) return put(first, last, shortestText(value, format));
    // With a precision the text is printf's; the whole spelling of a large fixed number can be
    // over three hundred characters.
    const char* spec = format == std::chars_format::fixed        ? "%.*f"
                       : format == std::chars_format::scientific ? "%.*e"
                                                                 : "%.*g";
    int n = std::snprintf(nullptr, 0, spec, precision, static_cast<double>(value));
    if (n < 0) return {last, std::errc::value_too_large};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), spec, precision, static_cast<double>(value));
    text.resize(static_cast<std::size_t>(n));
    return put(first, last, text);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool startsWithWord(const char* p, const char* last, const char* word) {
    std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if ((p[i] | 0x20) != word[i]) return false;
    return true;
}

} // namespace

std::to_chars_result fallbackToChars(char* first, char* last, double value, std::chars_format format,
                                     int precision) {
    return toCharsImpl(first, last, value, format, precision);
}

std::to_chars_result fallbackToChars(char* first, char* last, float value, std::chars_format format,
                                     int precision) {
    return toCharsImpl(first, last, value, format, precision);
}

std::from_chars_result fallbackFromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    bool negative = p < last && *p == '-';
    if (negative) ++p;
    if (startsWithWord(p, last, "inf")) {
        p += startsWithWord(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return {p, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // "nan(chars)" takes its parenthesised tail when the tail is closed.
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (isDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        value =
            negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
        return {p, std::errc()};
    }
    // Only the decimal grammar is handed to strtod, which would also take hex, spaces and '+'.
    const char* digitsStart = p;
    int digits = 0;
    while (p < last && isDigit(*p))
        ++p, ++digits;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && isDigit(*p))
            ++p, ++digits;
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        if (q < last && isDigit(*q)) {
            while (q < last && isDigit(*q))
                ++q;
            p = q;
        }
    }
    std::string text(negative ? "-" : "");
    text.append(digitsStart, p);
    errno = 0;
    double d = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(d) || d == 0.0)) return {p, std::errc::result_out_of_range};
    value = d;
    return {p, std::errc()};
}

} // namespace seven::chars
