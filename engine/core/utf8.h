// UTF-8 text as the user interface and the content files hold it: checking, counting and
// cutting by code points (one character a person sees, near enough for our fonts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace seven::utf8 {

/// Length in bytes of the code point starting at `s[i]`, or 0 when the bytes there are not
/// valid UTF-8 (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t sequenceLength(std::string_view s, std::size_t i);
/// True when the whole text is valid UTF-8.
bool valid(std::string_view s);
/// Number of code points in a valid text (invalid bytes count one each).
std::size_t count(std::string_view s);
/// Byte offset of code point number `index` (the text's size when past its end).
std::size_t offsetOf(std::string_view s, std::size_t index);
/// Byte offset of the start of the code point before byte offset `at` (0 at the start).
std::size_t previous(std::string_view s, std::size_t at);
/// Byte offset just after the code point at byte offset `at` (the size at the end).
std::size_t next(std::string_view s, std::size_t at);
/// The text with invalid bytes and control characters (below U+0020, U+007F..U+009F) dropped.
std::string clean(std::string_view s);
/// The first `maxPoints` code points of a valid text.
std::string cut(std::string_view s, std::size_t maxPoints);

} // namespace seven::utf8
