// The state of one scene or template build: where names resolve, what is left to resolve once
// the tree exists, and where faults in the content go.
//
// A name is looked up in the scope it was written in (the template instance being built):
// "." is the scope's root, then a path below it ("Skeleton/Arm"), then a name anywhere in
// that tree; failing that, an object of that name anywhere in the scene.
//
// Faults (an unknown field, a wrong type, a link that names nothing, an operation no component
// answers) are logged as warnings naming the asset, object and field; the build goes on with
// what is valid. The start-up check builds every scene this way and keeps the list.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace seven {

class World;
class GameObject;
class ContentDb;

/// One fault in the content: the asset ("scene Battle", "template heroes/hero") and what is wrong.
struct LoadProblem {
    std::string asset;
    std::string message;
};

class LoadContext {
  public:
    LoadContext(World& world, GameObject* root) : world_(world), scope_(root) {}

    World& world() const { return world_; }
    /// The content records the build reads from (the one database of the process for now).
    const ContentDb& content() const;
    /// Whether a template path / scene name is registered (the registries the build checks
    /// names against; the process's for now).
    bool hasTemplate(const std::string& path) const;
    bool hasScene(const std::string& name) const;

    /// Queues a reference to be resolved once the whole tree exists. An unresolved name is
    /// reported as a problem unless `reportMissing` is cleared (the caller reports it itself).
    void deferObject(const std::string& name, std::function<void(GameObject*)> set,
                     bool reportMissing = true);
    /// Queues work that needs the whole tree with its references (link checks, defaults found
    /// by tag or type); it runs at the end of resolveAll, in the order queued.
    void afterResolve(std::function<void(LoadContext&)> fn);
    /// Resolves every queued reference, then runs the queued after-resolve work.
    void resolveAll();
    /// Finds an object by the rules above (now), within `scope` (may be nullptr).
    GameObject* resolve(const std::string& name, GameObject* scope) const;
    /// The template instance whose fields are being read; returns the previous scope.
    GameObject* setScope(GameObject* scope) { return std::exchange(scope_, scope); }
    GameObject* scope() const { return scope_; }

    /// The asset being read, for messages ("scene Battle", "template enemies/wolf").
    std::string where;
    /// Set while a template is built on its own for the start-up check: names of scene objects
    /// and links filled in a scene are not faults there.
    bool standaloneTemplate = false;

    /// Reports a fault in the asset being read now: logs "<where>: <message>" and keeps it
    /// when problems are collected.
    void problem(const std::string& message) { problemIn(where, message); }
    /// The same for a named asset (deferred work reports the asset it was queued in).
    void problemIn(const std::string& asset, const std::string& message);
    /// Keeps every later problem in `sink` as well, and tells a problem already in it no more
    /// (nullptr stops keeping them).
    void collectProblems(std::vector<LoadProblem>* sink) { sink_ = sink; }

  private:
    struct Pending {
        std::string name;
        Ref<GameObject> scope;
        bool hadScope;
        bool reportMissing;
        std::string where;
        std::function<void(GameObject*)> set;
    };
    World& world_;
    GameObject* scope_;
    std::vector<Pending> pending_;
    std::vector<std::function<void(LoadContext&)>> after_;
    std::vector<LoadProblem>* sink_ = nullptr;
};

} // namespace seven
