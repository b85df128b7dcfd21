// The hero's name as the creation screen stores it: whatever a player types (a system
// keyboard, a paste, a hand-edited save) becomes a short, printable, valid UTF-8 text.
#pragma once

#include <string>
#include <string_view>

/// The longest name, in characters (code points), that the hero record keeps.
inline constexpr std::size_t kHeroNameMaxChars = 16;

/// `typed` cleaned for the hero record: bytes that are not valid UTF-8 are dropped, control
/// characters (C0, DEL, C1) are dropped, white space at both ends is trimmed, and the rest is
/// cut to kHeroNameMaxChars characters (never inside a character), then trimmed again so a
/// cut never leaves a trailing blank. May return "".
std::string cleanHeroName(std::string_view typed);
