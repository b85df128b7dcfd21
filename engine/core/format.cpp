/*
 * Spells a float for display, replacing NaN and infinities with plain numbers so no word appears.
 */
#include "engine/core/format.h"

#include <charconv>
#include <cmath>

#include "engine/core/float_chars.h"

namespace seven {

std::string shortestNumber(float value) {
    if (std::isnan(value)) return "0";
    if (std::isinf(value)) return value > 0 ? "999999" : "-999999";
    if (value == 0.0f) return "0"; // also turns -0 into 0
    // Tiny values give the longest fixed text, about 50 characters.
    char buf[64];
    auto fmt = std::fabs(value) < 1e15f ? std::chars_format::fixed : std::chars_format::general;
    auto res = chars::toChars(buf, buf + sizeof buf, value, fmt);
    return std::string(buf, res.ptr);
}

} // namespace seven
