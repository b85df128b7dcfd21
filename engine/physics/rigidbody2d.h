// A 2D physics body on a scene object. The body sits at the object's world position; the
// colliders on the object and below it (down to the next body) are its shapes.
//
// The physics step moves dynamic and kinematic bodies and writes their positions back to
// their objects; an object moved by code between steps takes its body with it (a teleport).
// Hiding the object takes the body out of the world until it is shown again; removing the
// object destroys the body.
#pragma once

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;

namespace seven {

class Physics;

/// How the body moves. Scene files give the number.
enum class RigidbodyType2D {
    Dynamic = 0,   ///< Moved by velocity, forces and contacts; blocked by other bodies.
    Kinematic = 1, ///< Moved by velocity only; pushes dynamic bodies, nothing pushes it.
    Static = 2,    ///< Never moves on its own.
};

/// Bits of Rigidbody2D::constraints.
namespace RigidbodyConstraints2D {
constexpr int None = 0;
constexpr int FreezePositionX = 1;
constexpr int FreezePositionY = 2;
constexpr int FreezePosition = 3;
constexpr int FreezeRotation = 4;
constexpr int FreezeAll = 7;
} // namespace RigidbodyConstraints2D

/// How addForce applies its vector.
enum class ForceMode2D {
    Force,   ///< Newtons, spread over the next step.
    Impulse, ///< Newton-seconds, at once.
};

class Rigidbody2D : public Component {
    SEVEN_COMPONENT(Rigidbody2D)
  public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;         ///< Kilograms; the body's whole mass whatever its shapes.
    float linearDrag = 0.0f;   ///< Velocity damping per second (0 none; v *= 1 / (1 + dt * drag)).
    float angularDrag = 0.05f; ///< Spin damping per second.
    float gravityScale = 1.0f; ///< Multiplies the world's gravity ((0, 0) in a top-down world).
    int constraints = RigidbodyConstraints2D::None; ///< RigidbodyConstraints2D bits.

    /// Linear velocity in world units per second.
    Vec2 velocity() const;
    /// Sets the linear velocity (units per second); frozen axes stay at 0.
    void setVelocity(Vec2 v);
    /// Spin in degrees per second.
    float angularVelocity() const;
    /// Sets the spin in degrees per second.
    void setAngularVelocity(float degreesPerSecond);

    /// Whether rotation is frozen (the FreezeRotation bit).
    bool freezeRotation() const { return (constraints & RigidbodyConstraints2D::FreezeRotation) != 0; }
    /// Sets or clears the FreezeRotation bit.
    void setFreezeRotation(bool on);

    /// The body's world position (the object's position between steps).
    Vec2 position() const;
    /// Moves the body to a world position during the next step, sweeping through contacts on
    /// the way (unlike setting the object's position, which teleports). The velocity is kept.
    void movePosition(Vec2 target);
    /// Pushes the body at its centre; only dynamic bodies respond.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    /// True while the body takes part in the simulation (its object active in the scene).
    bool isSimulated() const;

    void onAttached() override;
    void onActiveChanged(bool active) override;
    void onRemoved() override;

  private:
    friend class Physics;
    friend class Collider2D;

    Physics* physics_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 velocity_; // mirror of the body's velocity (and the value before a body exists)
    float angularVelocity_ = 0.0f;
    Vec2 syncedPosition_; // the object's position when the body last wrote it or was placed
    float syncedRotation_ = 0.0f;
    Vec2 preStepPosition_; // where the step started: frozen axes, pass-through checks
    float preStepAngle_ = 0.0f;
    bool hasMoveTarget_ = false;
    Vec2 moveTarget_;
    Vec2 savedVelocity_;
    bool massDirty_ = true;
};

} // namespace seven
