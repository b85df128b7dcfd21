#include "appearance/hero_name.h"

#include <cstdint>
#include <vector>

namespace {

// Decodes one code point at `s[i]`; returns its byte length, or 0 for an invalid sequence
// (overlong forms, surrogates and values past U+10FFFF are invalid too).
std::size_t decode(std::string_view s, std::size_t i, std::uint32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t len;
    std::uint32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool isControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Blanks trimmed at the ends: ASCII space and the common wide spaces a keyboard may give.
bool isBlank(std::uint32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B);
}

struct Char {
    std::uint32_t cp;
    std::string_view bytes;
};

void trim(std::vector<Char>& chars) {
    std::size_t first = 0;
    while (first < chars.size() && isBlank(chars[first].cp))
        ++first;
    chars.erase(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(first));
    while (!chars.empty() && isBlank(chars.back().cp))
        chars.pop_back();
}

} // namespace

std::string cleanHeroName(std::string_view typed) {
    std::vector<Char> chars;
    for (std::size_t i = 0; i < typed.size();) {
        std::uint32_t cp = 0;
        std::size_t len = decode(typed, i, cp);
        if (len == 0) {
            ++i; // a stray byte: skip it and resynchronise on the next one
            continue;
        }
        if (!isControl(cp)) chars.push_back({cp, typed.substr(i, len)});
        i += len;
    }
    trim(chars);
    if (chars.size() > kHeroNameMaxChars) chars.resize(kHeroNameMaxChars);
    trim(chars);
    std::string out;
    for (const Char& c : chars)
        out += c.bytes;
    return out;
}
