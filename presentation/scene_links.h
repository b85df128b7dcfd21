// Scene names: where the game names scenes, and the one check made before a scene is left.
//
// Scene names come from content (fields of the components below, and the text argument of
// controls bound to "LoadSceneWithName") or are fixed in code (kScenesNamedInCode). The
// start-up content check (battle/content_check.h) checks every one of them against the
// registered scenes; at run time a behaviour about to leave for a scene calls
// sceneIsRegistered first, so an empty or unknown name logs one line before anything is
// recorded or saved.
#pragma once

#include <string>

/// A component field whose text (or list of texts) names scenes; the defaults of a component
/// made by the registry count when a scene or template leaves the field out.
struct SceneNameField {
    const char* type;
    const char* field;
};

/// Every field that names a scene, by component type.
inline constexpr SceneNameField kSceneNameFields[] = {
    {"RM_Point_Manager", "sceneName"},
    {"LoadingScreenManager", "sceneName"},
    {"PathManager", "SceneName"},
    {"MenuManager", "SceneName"},
    {"Spawn", "sceneName"},
    {"teleportManager", "levelName"},
    {"TeleportManager", "SceneName"},
};

/// Control operations whose text argument is a scene name.
inline constexpr const char* kSceneNameOperations[] = {"LoadSceneWithName"};

/// Scenes that code loads by a fixed name: the hero's exits and death, the leaderboard's
/// continue, the level-count teleport, the death sequence and the hub.
inline constexpr const char* kScenesNamedInCode[] = {"MainMenu", "Menu", "Roadmap",      "Leaderboard",
                                                     "Path",     "Home", "LoadingScreen"};

/// True when `name` names a registered scene. Otherwise logs one warning, "<who>: no scene
/// named "<name>"; staying here", and returns false.
bool sceneIsRegistered(const std::string& name, const std::string& who);
