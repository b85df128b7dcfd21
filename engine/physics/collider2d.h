// 2D collider shapes on scene objects.
//
// A collider is a shape of the nearest Rigidbody2D on its object or above it. Without one it
// is a static collider: it stays where its object is and blocks dynamic bodies. A trigger
// collider blocks nothing; it reports bodies that enter and leave it through the
// onTriggerEnter / onTriggerExit callbacks (see physics.h for the rules).
//
// Sizes are in world units and scale with the object (the absolute scale is used).
#pragma once

#include <cstdint>

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;
class b2Fixture;

namespace seven {

class Physics;
class Rigidbody2D;

/// An axis-aligned box in world units.
struct Bounds2D {
    Vec2 min;
    Vec2 max;
    Vec2 center() const { return (min + max) * 0.5f; } ///< Middle point.
    Vec2 size() const { return max - min; }            ///< Width and height.
};

enum class ColliderShape { Circle, Box };

/// Base of the collider components.
class Collider2D : public Component {
  public:
    static constexpr const char* kTypeName = "Collider2D"; ///< For links to any collider.

    ~Collider2D() override;

    bool isTrigger = false; ///< Reports enter/leave instead of blocking. Changes apply at the next step.
    Vec2 offset;            ///< Shape centre relative to the object, in the object's local units.

    /// Own enabled flag; a disabled collider is out of the world (like a hidden object).
    bool enabled() const { return enabled_; }
    /// Enables or disables the collider now. Disabling reports no leave (see physics.h).
    void setEnabled(bool on);
    /// Enabled, alive and its object active in the scene.
    bool isActiveInScene() const;

    virtual ColliderShape shape() const = 0;
    /// The body this collider belongs to, or nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// World position of the shape's centre.
    Vec2 worldCenter() const;
    /// World box around the shape (from the object's transform; valid without a physics step).
    Bounds2D bounds() const;
    /// Whether a world point lies inside the shape.
    bool overlapPoint(Vec2 worldPoint) const;
    /// Whether the collider is static (no body above it, or a static one).
    bool isStatic() const;

    void onAttached() override;
    void onActiveChanged(bool active) override;
    void onRemoved() override;

  protected:
    /// Shape half extents before scaling: (radius, radius) for a circle, size / 2 for a box.
    virtual Vec2 halfExtent() const = 0;
    /// The fields every collider shares, for the shapes' descriptors.
    template <class D> static void describeBase(D& d) {
        d.field("enabled", &Collider2D::enabled_, "takes part in contacts and triggers");
        d.field("isTrigger", &Collider2D::isTrigger, "reports overlaps instead of colliding");
        d.field("offset", &Collider2D::offset, "shape centre from the object, world units");
    }

  private:
    friend class Physics;

    /// What the fixture was built from; a change rebuilds it.
    struct Geometry {
        b2Body* body = nullptr;
        ColliderShape kind = ColliderShape::Circle;
        Vec2 center;     // in the body's frame
        Vec2 half;       // scaled half extents (x is the radius of a circle)
        float angle = 0; // box angle in the body's frame, radians
        bool trigger = false;
        bool operator==(const Geometry&) const = default;
    };

    Physics* physics_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr; // the static body of a collider without a Rigidbody2D
    Geometry built_;
    Vec2 ownSyncedPosition_;
    float ownSyncedRotation_ = 0.0f;
    std::uint64_t serial_ = 0;
    bool enabled_ = true;
    bool warnedSize_ = false;
};

/// A circle collider.
class CircleCollider2D : public Collider2D {
    SEVEN_COMPONENT(CircleCollider2D)
  public:
    float radius = 0.5f; ///< World units at scale 1.

    ColliderShape shape() const override { return ColliderShape::Circle; }

  protected:
    Vec2 halfExtent() const override { return {radius, radius}; }
};

/// A box collider.
class BoxCollider2D : public Collider2D {
    SEVEN_COMPONENT(BoxCollider2D)
  public:
    Vec2 size{1.0f, 1.0f}; ///< Width and height in world units at scale 1.

    ColliderShape shape() const override { return ColliderShape::Box; }

  protected:
    Vec2 halfExtent() const override { return size * 0.5f; }
};

} // namespace seven
