/*
 * Holds the scene side of the colliders: their described fields, their lifecycle and the shape
 * queries. Lifecycle calls only tell Physics that something changed; its refresh reads the state
 * back through isActiveInScene and attachedRigidbody and builds or drops the Box2D shape. The
 * queries work from the object's current transform, so they need no physics step.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody2d.h"

namespace seven {

SEVEN_DESCRIBE(CircleCollider2D) {
    describeBase(d);
    d.field("radius", &CircleCollider2D::radius, "world units, before the object's scale");
}
SEVEN_REGISTER_COMPONENT(CircleCollider2D);

SEVEN_DESCRIBE(BoxCollider2D) {
    describeBase(d);
    d.field("size", &BoxCollider2D::size, "full width and height, world units, before the object's scale");
}
SEVEN_REGISTER_COMPONENT(BoxCollider2D);

Collider2D::~Collider2D() {
    // Physics::remove clears physics_, so a collider already taken out by onRemoved is not removed
    // twice.
    if (physics_) physics_->remove(this);
}

void Collider2D::setEnabled(bool on) {
    enabled_ = on;
    if (physics_) physics_->refresh(*this);
}

bool Collider2D::isActiveInScene() const {
    return enabled_ && alive() && gameObject().alive() && gameObject().activeInHierarchy();
}

// The search starts at the collider's own object, so a body there wins over one on a parent.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* rb = o->getComponent<Rigidbody2D>(); rb && rb->alive()) return rb;
    }
    return nullptr;
}

bool Collider2D::isStatic() const {
    auto* rb = attachedRigidbody();
    return !rb || rb->bodyType == RigidbodyType2D::Static;
}

Vec2 Collider2D::worldCenter() const {
    return gameObject().transformPoint(offset);
}

namespace {

struct WorldShape {
    Vec2 center;
    Vec2 half;
    float rotation; // degrees
};

// The half extent is passed in because halfExtent() is protected and out of reach here.
WorldShape worldShape(const Collider2D& c, Vec2 halfExtent) {
    Vec2 s = c.gameObject().lossyScale();
    WorldShape w{c.worldCenter(), {}, c.gameObject().rotation()};
    if (c.shape() == ColliderShape::Circle) {
        // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5 at
        // scale (2, -3) becomes 1.5.
        float r = halfExtent.x * std::max(std::fabs(s.x), std::fabs(s.y));
        w.half = {r, r};
    } else {
        w.half = {halfExtent.x * std::fabs(s.x), halfExtent.y * std::fabs(s.y)};
    }
    return w;
}

} // namespace

Bounds2D Collider2D::bounds() const {
    WorldShape w = worldShape(*this, halfExtent());
    Vec2 e = w.half;
    if (shape() == ColliderShape::Box && w.rotation != 0.0f) {
        Vec2 axis = Vec2{1.0f, 0.0f}.rotated(w.rotation);
        float c = std::fabs(axis.x), s = std::fabs(axis.y);
        // Projects the turned box onto the world axes: half extents (2, 1) at 90 degrees give (1,
        // 2).
        e = {c * w.half.x + s * w.half.y, s * w.half.x + c * w.half.y};
    }
    return {w.center - e, w.center + e};
}

bool Collider2D::overlapPoint(Vec2 p) const {
    WorldShape w = worldShape(*this, halfExtent());
    Vec2 d = p - w.center;
    if (shape() == ColliderShape::Circle) return d.lengthSquared() <= w.half.x * w.half.x;
    // Turning the point back into the box's frame lets the test compare plain half extents; points
    // on the edge count as inside.
    d = d.rotated(-w.rotation);
    return std::fabs(d.x) <= w.half.x && std::fabs(d.y) <= w.half.y;
}

void Collider2D::onAttached() {
    // Registers once, but refreshes on every call.
    if (!physics_) {
        physics_ = &gameObject().world().physics();
        physics_->add(this);
    }
    physics_->refresh(*this);
}

void Collider2D::onActiveChanged(bool) {
    if (physics_) physics_->refresh(*this);
}

void Collider2D::onRemoved() {
    if (physics_) physics_->remove(this);
}

} // namespace seven
