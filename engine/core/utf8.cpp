/*
 * Checks UTF-8 text and walks it by code points. sequenceLength does the decoding and answers 0
 * for a broken sequence. The other functions step by its result: valid stops at the first 0, while
 * the rest pass over a bad byte singly, so their loops still end on broken input.
 */
#include "engine/core/utf8.h"

namespace seven::utf8 {

std::size_t sequenceLength(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Tested before the continuation bytes are read, so at() stays inside the view when the text
    // is cut short.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char d = at(i + k);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // The shortest form only, no surrogates, nothing past the last plane.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the length. The bytes C0 80 give len 2 and cp 0, which is below 0x80, so
    // this overlong form is refused.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool valid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = sequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t count(std::string_view s) {
    std::size_t points = 0;
    for (std::size_t i = 0; i < s.size(); ++points) {
        std::size_t n = sequenceLength(s, i);
        i += n == 0 ? 1 : n;
    }
    return points;
}

std::size_t offsetOf(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < index && i < s.size(); ++k)
        i = next(s, i);
    return i;
}

std::size_t previous(std::string_view s, std::size_t at) {
    if (at > s.size()) at = s.size();
    if (at == 0) return 0;
    // Step back over continuation bytes, at most three, to the lead byte.
    std::size_t i = at - 1;
    for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k)
        --i;
    // The byte found counts as a lead only if its sequence ends exactly at `at`. For C3 A9 and at
    // 2 the result is 0; for 'a' followed by a stray A9, the length 1 differs from 2, so only the
    // stray byte is stepped over and the result is 1.
    return sequenceLength(s, i) == at - i ? i : at - 1;
}

std::size_t next(std::string_view s, std::size_t at) {
    if (at >= s.size()) return s.size();
    std::size_t n = sequenceLength(s, at);
    return at + (n == 0 ? 1 : n);
}

std::string clean(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = sequenceLength(s, i);
        if (n == 0) {
            ++i;
            continue;
        }
        auto c = static_cast<unsigned char>(s[i]);
        // U+0080..U+009F are encoded as C2 80..C2 9F. Reading s[i + 1] is in range because n is 2.
        bool control = (n == 1 && (c < 0x20 || c == 0x7F)) ||
                       (n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0);
        if (!control) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string cut(std::string_view s, std::size_t maxPoints) {
    return std::string(s.substr(0, offsetOf(s, maxPoints)));
}

} // namespace seven::utf8
