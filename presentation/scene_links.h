// Scene names: where the game names scenes, and the one check made before a scene is left.
//
// Scene names come from content (fields described with `.sceneName()` and operations whose
// text argument names a scene, checked when content loads) or are fixed in code
// (kScenesNamedInCode, checked by the start-up content check, battle/content_check.h). At run
// time a behaviour about to leave for a scene calls sceneIsRegistered first, so an empty or
// unknown name logs one line before anything is recorded or saved.
#pragma once

#include <string>

namespace seven {
class World;
}

/// Scenes that code loads by a fixed name: the hero's exits and death, the leaderboard's
/// continue, the level-count teleport, the death sequence and the hub.
inline constexpr const char* kScenesNamedInCode[] = {"MainMenu", "Menu", "Roadmap",      "Leaderboard",
                                                     "Path",     "Home", "LoadingScreen"};

/// True when `name` names a scene registered in the world's context. Otherwise logs one
/// warning, "<who>: no scene named "<name>"; staying here", and returns false.
bool sceneIsRegistered(seven::World& world, const std::string& name, const std::string& who);
