/*
 * Keeps the object tree: parent links, activity, world-space transforms and component ownership.
 * World-space values are not stored but worked out by walking up the parent chain, so a local
 * change shows at once in everything below. Activity is cached per object instead, and
 * refreshActive pushes it down after setActive or setParent once the object is in the scene.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/world.h"

namespace seven {

World& Component::world() const {
    return owner_->world();
}
const ComponentDescriptor& Component::descriptor() const {
    static const ComponentDescriptor none;
    return none;
}
void Component::dumpFields(nlohmann::json& out) const {
    descriptor().dump(*this, out);
}
void Component::loadFields(const nlohmann::json& in, LoadContext& ctx) {
    descriptor().load(*this, in, ctx, owner_ ? owner_->name : std::string());
}

GameObject::GameObject(World& world, std::string name_) : name(std::move(name_)), world_(&world) {}
GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside the scene or after removal only the flag changes; the world is told nothing.
    if (!inScene_ || removed()) return;
    refreshActive(parent_ ? parent_->activeInScene_ : true);
}

// Propagates the effective active state down the tree, telling the world about every change.
void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !removed();
    if (now != activeInScene_) {
        activeInScene_ = now;
        if (now)
            world_->objectActivated(this);
        else
            world_->objectDeactivated(this);
    }
    // Children are visited even when this object's state did not change. The index stays valid if
    // a callback appends a child and the list reallocates.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->refreshActive(activeInScene_);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    assert(parent != this && "an object cannot be its own parent");
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // Read before the links change: these walk the parent chain and would answer for the new
    // parent afterwards.
    Vec2 worldPos = position();
    Vec2 worldScale = lossyScale();
    float worldRot = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // World scale 2 under a parent scaled 4 becomes 0.5 locally; a zero parent scale cannot be
        // divided out, so the world value is kept.
        transform.localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
        transform.localRotation = worldRot - (parent_ ? parent_->rotation() : 0.0f);
        setPosition(worldPos);
    }
    if (inScene_ && !removed()) refreshActive(parent_ ? parent_->activeInScene_ : true);
}

GameObject* GameObject::findChild(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* c : children_) {
        if (c->name != head) continue;
        if (slash == std::string::npos) return c;
        // With two children named A, "A/B" goes on to the second when the first has no B.
        if (auto* found = c->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Vec2 GameObject::transformPoint(Vec2 local) const {
    const GameObject* o = this;
    Vec2 p = local;
    while (o) {
        // Scale, then rotation, then offset at each level; setPosition undoes them in reverse
        // order.
        p = Vec2{p.x * o->transform.localScale.x, p.y * o->transform.localScale.y};
        if (o->transform.localRotation != 0.0f) p = p.rotated(o->transform.localRotation);
        p += o->transform.localPosition;
        o = o->parent_;
    }
    return p;
}

Vec2 GameObject::position() const {
    return parent_ ? parent_->transformPoint(transform.localPosition) : transform.localPosition;
}

void GameObject::setPosition(Vec2 world) {
    if (!parent_) {
        transform.localPosition = world;
        return;
    }
    // Invert the parent's transform: translate, rotate back, unscale.
    Vec2 p = world - parent_->position();
    // For a parent at (10, 0), turned 90 degrees and scaled 2, world (10, 4) gives (0, 4), then
    // (4, 0), then local (2, 0).
    float rot = parent_->rotation();
    if (rot != 0.0f) p = p.rotated(-rot);
    Vec2 s = parent_->lossyScale();
    transform.localPosition = {s.x != 0 ? p.x / s.x : p.x, s.y != 0 ? p.y / s.y : p.y};
}

float GameObject::rotation() const {
    float r = 0.0f;
    for (const GameObject* o = this; o; o = o->parent_)
        r += o->transform.localRotation;
    return r;
}

Vec2 GameObject::lossyScale() const {
    Vec2 s{1, 1};
    for (const GameObject* o = this; o; o = o->parent_)
        s = {s.x * o->transform.localScale.x, s.y * o->transform.localScale.y};
    return s;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    assert(c && "attach needs a component");
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // The owner and the list entry are set first, so the hook can reach the object and find the
    // component on it.
    raw->onAttached();
    if (inScene_ && activeInScene_) {
        raw->onActiveChanged(true);
        if (auto* b = dynamic_cast<Behaviour*>(raw)) world_->behaviourEnabled(b);
    }
    return raw;
}

Component* GameObject::getComponentByName(const std::string& typeName) const {
    for (auto& c : components_)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

// Empties every Ref to the components and then to the object, while their memory stays in place.
// Children keep their own tokens.
void GameObject::markRemoved() {
    for (auto& c : components_)
        c->kill();
    kill();
}

} // namespace seven
