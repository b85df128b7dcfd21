// Floating-point numbers to and from text, as std::to_chars / std::from_chars spell and read
// them. Save texts and number formatting go through these so that every build writes the same
// bytes: where the C++ library has the floating-point overloads (the desktop builds) these are
// those overloads; where it has not (the web toolchain's library), a fallback built on the C
// library's correctly rounded printf and strtod gives the same text. The fallback is always
// compiled, so the desktop tests can hold it against the standard overloads.
#pragma once

#include <charconv>
#include <system_error>

namespace seven::chars {

/// Shortest text that reads back to `value` (precision < 0), or `precision` digits after the
/// point (fixed) / after the first digit (scientific), as std::to_chars writes it. `format` is
/// fixed, scientific or general. Writes into [first, last); ec is value_too_large when it does
/// not fit.
std::to_chars_result fallbackToChars(char* first, char* last, double value, std::chars_format format,
                                     int precision = -1);
std::to_chars_result fallbackToChars(char* first, char* last, float value, std::chars_format format,
                                     int precision = -1);
/// Reads a decimal number as std::from_chars does (chars_format::general: an optional '-',
/// digits with an optional point and exponent, or inf / infinity / nan; no '+', no spaces, no
/// hex). `value` is changed only on success.
std::from_chars_result fallbackFromChars(const char* first, const char* last, double& value);

// The standard overloads exist when the library says so; SEVENSTEP_FLOAT_CHARS_FALLBACK forces
// the fallback (to try it on a desktop build).
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(SEVENSTEP_FLOAT_CHARS_FALLBACK)
#define SEVENSTEP_STANDARD_FLOAT_CHARS 1
#else
#define SEVENSTEP_STANDARD_FLOAT_CHARS 0
#endif
inline constexpr bool kStandardFloatChars = SEVENSTEP_STANDARD_FLOAT_CHARS;

/// std::to_chars(first, last, value, format) for float or double.
template <class F> std::to_chars_result toChars(char* first, char* last, F value, std::chars_format format) {
#if SEVENSTEP_STANDARD_FLOAT_CHARS
    return std::to_chars(first, last, value, format);
#else
    return fallbackToChars(first, last, value, format);
#endif
}

/// std::to_chars(first, last, value, format, precision) for float or double.
template <class F>
std::to_chars_result toChars(char* first, char* last, F value, std::chars_format format, int precision) {
#if SEVENSTEP_STANDARD_FLOAT_CHARS
    return std::to_chars(first, last, value, format, precision);
#else
    return fallbackToChars(first, last, value, format, precision < 0 ? 6 : precision);
#endif
}

/// std::from_chars(first, last, value) for a double.
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#if SEVENSTEP_STANDARD_FLOAT_CHARS
    return std::from_chars(first, last, value);
#else
    return fallbackFromChars(first, last, value);
#endif
}

} // namespace seven::chars
