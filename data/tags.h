// The tags objects carry, in one list: code compares against these constants and the start-up
// check reports any other tag written in content.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace tags {

inline constexpr const char* kPlayer = "Player";         ///< The hero.
inline constexpr const char* kEnemy = "Enemy";           ///< A creature a weapon strikes.
inline constexpr const char* kMainCamera = "MainCamera"; ///< The camera the engine draws with.
inline constexpr const char* kChest = "Chest";           ///< A battle's reward drop.
inline constexpr const char* kPortal = "Portal";         ///< Where the hero enters and leaves a level.
inline constexpr const char* kNpc = "NPC";               ///< A villager the hero can talk to.

inline constexpr std::array<std::string_view, 6> kAll{kPlayer, kEnemy, kMainCamera, kChest, kPortal, kNpc};

/// Whether `tag` is one of the list (the empty tag, "no tag", is too).
inline bool isKnown(std::string_view tag) {
    return tag.empty() || std::find(kAll.begin(), kAll.end(), tag) != kAll.end();
}

} // namespace tags
