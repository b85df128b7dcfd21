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
// A scene file is {"objects": [ ...object descriptions... ]}. Content files are plain JSON:
// comments are refused with a message naming the file. Faults in a description are reported
// through the LoadContext (load_context.h) naming the asset, object and field.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "engine/core/world.h"

namespace seven {

class EngineContext;
class PendingFile;

/// Object templates by resource path. One set per engine context (EngineContext::templates()).
/// Used from one thread (the game's); only the pending files are parsed elsewhere.
class Templates {
  public:
    /// Registers a template description under a resource path (replaces an older one).
    void add(const std::string& path, nlohmann::json description);
    /// Registers a template whose file is still being parsed (content_parse.h); its first lookup
    /// takes the description, or drops the path when the file is broken.
    void addPending(const std::string& path, std::shared_ptr<PendingFile> file);
    /// The description, or nullptr. Waits for the file's parse when it is still pending. Valid
    /// until the path is registered again.
    const nlohmann::json* find(const std::string& path) const;
    bool has(const std::string& path) const { return find(path) != nullptr; }
    /// Every registered path whose description is valid, sorted (waits for every pending file).
    std::vector<std::string> paths() const;
    /// Makes an instance in `world`; logs and returns nullptr for an unknown path.
    GameObject* instantiate(World& world, const std::string& path, Vec2 position, float rotation,
                            GameObject* parent) const;
    /// Builds an object tree from a description under `parent` (not yet in the scene).
    /// `templateRoot` makes names in the description resolve inside the new tree first.
    GameObject* build(World& world, const nlohmann::json& description, GameObject* parent, LoadContext& ctx,
                      int depth = 0, bool templateRoot = false) const;

  private:
    struct Entry {
        nlohmann::json description;
        std::shared_ptr<PendingFile> pending; // set until the first lookup takes the parse
    };
    // Settles a pending entry; nullptr for an unknown path or a broken file (then erased).
    const Entry* settle(const std::string& path) const;

    // Mutable: a lookup takes a finished parse into its entry.
    mutable std::map<std::string, Entry> byPath_;
};

/// Scenes by name, built by code or described by JSON. One set per engine context
/// (EngineContext::scenes()).
class Scenes {
  public:
    /// Registers a scene built by code.
    void add(const std::string& name, SceneBuilder builder);
    /// Registers a scene described by JSON.
    void addJson(const std::string& name, nlohmann::json description);
    /// Registers a JSON scene whose file is still being parsed (content_parse.h); its first
    /// lookup takes the description, or drops the name when the file is broken.
    void addPending(const std::string& name, std::shared_ptr<PendingFile> file);
    /// Whether the scene is registered (waits for its file's parse when still pending).
    bool has(const std::string& name) const;
    /// Builds the named scene into the world (the world is already empty).
    void build(World& world, const std::string& name) const;
    /// Every registered name, sorted (waits for every pending file).
    std::vector<std::string> names() const;
    /// The description of a scene registered from JSON, or nullptr.
    const nlohmann::json* description(const std::string& name) const;

  private:
    struct Entry {
        SceneBuilder builder;
        nlohmann::json description;
        bool isJson = false;
        std::shared_ptr<PendingFile> pending; // set until the first lookup takes the parse
    };
    // Settles a pending entry; nullptr for an unknown name or a broken file (then erased).
    const Entry* settle(const std::string& name) const;

    // Mutable: a lookup takes a finished parse into its entry.
    mutable std::map<std::string, Entry> byName_;
};

/// Parses a content file's text as plain JSON. False with the reason in `*error` (a file with
/// comments is told so).
bool parseContentJson(const std::string& text, nlohmann::json& out, std::string* error = nullptr);

/// Builds the objects of a scene description and resolves their references, without letting
/// them enter the scene (the start-up check looks at them this way). Returns the roots.
std::vector<GameObject*> buildSceneTree(World& world, const nlohmann::json& scene, LoadContext& ctx);

/// Reads every <contentDir>/templates/**/*.json (path = relative path without ".json") into the
/// context's templates and <contentDir>/scenes/*.json (name = file name) into its scenes.
/// Broken files are reported and skipped. Returns the number of files that failed.
int loadContentDescriptions(EngineContext& context, const std::string& contentDir);

/// The same files, parsed behind the game: every path and name is registered at once as pending
/// and the context's worker threads (EngineContext::contentParse()) parse them, so the first
/// lookup of a file waits for that file only. Each broken file is logged once, when it is parsed,
/// and is then missing from the registries. Returns the number of files listed.
int startContentDescriptions(EngineContext& context, const std::string& contentDir);

/// Builds the objects of a scene description into the world (with the templates of the world's
/// context) and lets them enter the scene.
void buildSceneObjects(World& world, const nlohmann::json& scene, const std::string& where);

} // namespace seven
