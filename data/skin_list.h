// The hero's look as text: skin names joined by ";" ("/SkinData.json", "/SkinResetData.json").
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The look a new hero starts with, written when a skin list file is missing.
inline constexpr const char* kDefaultSkinList =
    "hero/body;hero/head;hero/hair;hero/arm_L;hero/arm_R;hero/hand_L;hero/hand_R;hero/leg_L;hero/leg_R;"
    "hero/foot_L;hero/foot_R;hero/mouth;hero/moustache;hero/eye;equipment/weapons/stick";

/// Most names a look may hold; a longer list is cut (a person's editor or a broken file made it).
inline constexpr std::size_t kMaxSkinNames = 1024;

/// Splits at every ";" and keeps every piece in order, empty ones included: "" gives one empty
/// name, "a;;b" gives "a", "", "b". A UTF-8 byte-order mark at the start and line breaks
/// ("\n", "\r") at the end, which text editors add, are dropped first; nothing else is trimmed.
std::vector<std::string> splitSkinList(std::string_view text);

/// Joins the names with ";" (no separator at the end); the exact inverse of splitSkinList for
/// a non-empty list.
std::string joinSkinList(const std::vector<std::string>& names);
