// Scenes by name and object templates by resource path.
//
// Both are described by JSON files under content/ (scenes/<Name>.json, templates/<path>.json)
// or registered from code. An object description reads:
//
//   {"name": "Hero", "tag": "Player", "active": true, "layer": 0,
//    "position": [0, 0], "rotation": 0, "scale": [1, 1],          // scale may be one number
//    "template": "heroes/hero",        // optional: start from this template, then apply the rest
//    "components": [{"type": "PlayerController", "moveSpeed": 5, "sliderHP": "HPBar"}, ...],
//    "children": [ ...object descriptions... ],
//    "override": {"Skeleton/Arm": { ...fields of a description... }}   // optional, with "template"
//   }
//
// Component entries name a registered type; the other keys set that component's fields
// (a component of that type already made by the template is updated instead of added).
// Fields that reference objects name them: a path below the root being built ("Skeleton/Arm"),
// a name anywhere in that tree, or else a name in the scene.
// A scene file is {"objects": [ ...object descriptions... ]}.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace seven {

class Templates {
public:
    /// Registers a template description under a resource path (replaces an older one).
    static void add(const std::string& path, nlohmann::json description);
    /// The description, or nullptr.
    static const nlohmann::json* find(const std::string& path);
    static bool has(const std::string& path) { return find(path) != nullptr; }
    /// Every registered path, sorted.
    static std::vector<std::string> paths();
    /// Makes an instance; logs and returns nullptr for an unknown path.
    static GameObject* instantiate(World& world, const std::string& path, Vec2 position, float rotation,
                                   GameObject* parent);
    /// Builds an object tree from a description under `parent` (not yet in the scene).
    /// `templateRoot` makes names in the description resolve inside the new tree first.
    static GameObject* build(World& world, const nlohmann::json& description, GameObject* parent,
                             LoadContext& ctx, int depth = 0, bool templateRoot = false);
};

class Scenes {
public:
    /// Registers a scene built by code.
    static void add(const std::string& name, SceneBuilder builder);
    /// Registers a scene described by JSON.
    static void addJson(const std::string& name, nlohmann::json description);
    static bool has(const std::string& name);
    /// Builds the named scene into the world (the world is already empty).
    static void build(World& world, const std::string& name);
    static std::vector<std::string> names();
};

/// Reads every content/templates/**/*.json (path = relative path without ".json") and
/// content/scenes/*.json (name = file name). Broken files are reported and skipped.
/// Returns the number of files that failed.
int loadContentDescriptions(const std::string& contentDir);

/// Builds the objects of a scene description into the world and lets them enter the scene.
void buildSceneObjects(World& world, const nlohmann::json& scene, const std::string& where);

} // namespace seven
