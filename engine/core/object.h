// Scene objects and their components.
//
// A GameObject has a name, a tag, an own active flag (it is active in the scene when it and
// all of its parents are), a transform relative to its parent, children and components.
// Objects are owned by their World; code refers to them through Ref<GameObject> or a plain
// pointer that is valid until the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/core/object_pool.h"
#include "engine/core/ref.h"

namespace seven {

class World;
class GameObject;
class LoadContext;
class ComponentDescriptor;

/// Base of every component: engine components (bodies, colliders, labels, ...) and behaviours.
class Component : public Referable {
  public:
    ~Component() override = default;

    // Components live in the object pool (see object_pool.h).
    static void* operator new(std::size_t size) { return pool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { pool::release(p, size); }

    GameObject& gameObject() const { return *owner_; } ///< The object this component is on.
    World& world() const;                              ///< The world of that object.

    /// Registered type name ("PlayerController", "Slider"), used by scene files and the dump.
    virtual const char* typeName() const = 0;
    /// The type's fields and operations (descriptor.h); SEVEN_COMPONENT declares it. Components
    /// that content never names (engine helpers, test probes) may keep the empty default.
    virtual const ComponentDescriptor& descriptor() const;
    /// Writes the component's fields, by name, into a JSON object (the scene dump).
    void dumpFields(nlohmann::json& out) const;
    /// Reads fields named in a scene or template entry; object references resolve through ctx.
    void loadFields(const nlohmann::json& in, LoadContext& ctx);

    // Engine hooks (behaviours use the callbacks of Behaviour instead).
    virtual void onAttached() {}                 ///< After the component is added and its fields set.
    virtual void onActiveChanged(bool active) {} ///< The object became active or inactive in the scene.
    virtual void onRemoved() {}                  ///< The object is being removed.

    bool isBehaviour() const { return behaviour_; }

  protected:
    bool behaviour_ = false;

  private:
    friend class GameObject;
    friend class World;
    friend class LoadContext;
    GameObject* owner_ = nullptr;
};

/// A 2D transform relative to the parent: position in world units, rotation in degrees, scale.
struct Transform {
    Vec2 localPosition;
    float localRotation = 0.0f;
    Vec2 localScale{1.0f, 1.0f};
};

class GameObject : public Referable {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    static void* operator new(std::size_t size) { return pool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { pool::release(p, size); }

    std::string name; ///< Object name (find by name).
    std::string tag;  ///< Tag ("Player", "Enemy", ...); empty for none.
    int layer = 0;    ///< Draw layer; higher draws later.
    Transform transform;

    World& world() const { return *world_; }

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }           ///< The object's own flag.
    bool activeInHierarchy() const { return activeInScene_; } ///< Own flag and every parent's.
    /// Shows or hides the object and its children. Hiding stops its behaviours' sequences.
    void setActive(bool active);

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Re-parents, keeping the world position when `keepWorld` is set. nullptr makes it a root.
    void setParent(GameObject* parent, bool keepWorld = true);
    /// Direct child by name, or a path "A/B" below this object; nullptr when missing.
    GameObject* findChild(const std::string& path) const;

    // --- transform in world space ---
    Vec2 position() const;                 ///< World position.
    void setPosition(Vec2 world);          ///< Moves to a world position.
    float rotation() const;                ///< World rotation in degrees.
    Vec2 lossyScale() const;               ///< Product of the scales up the hierarchy.
    Vec2 transformPoint(Vec2 local) const; ///< Local point to world.

    // --- components ---
    /// Adds a component of type T, constructed with `args`. It is attached at once.
    template <class T, class... A> T* addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    /// Adds an already constructed component (scene loading).
    Component* attach(std::unique_ptr<Component> c);
    /// The first component of type T (or derived), or nullptr.
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first component of type T on this object or below it (active or not).
    template <class T> T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// Every component of type T on this object and below it.
    template <class T> void getComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : children_)
            ch->getComponentsInChildren<T>(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The component with that registered type name, or nullptr.
    Component* getComponentByName(const std::string& typeName) const;

    bool removed() const { return !alive(); }

  private:
    friend class World;
    void refreshActive(bool parentActive);
    void markRemoved();

    World* world_;
    bool activeSelf_ = true;
    bool activeInScene_ = false; // set by the world when the object enters the scene
    bool inScene_ = false;       // creation callbacks done
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace seven
