/*
 * Ties a scene object's motion settings and velocities to its Box2D body. Attaching registers the
 * component with the world's Physics; removal or destruction unregisters it. Nothing here assigns
 * body_, so each use of it is guarded: the velocity getters read the body when there is one and
 * the component's own fields otherwise, while the velocity setters write both. Forces need a live
 * dynamic body, and a move only records a target.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/core/describe.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics.h"

namespace seven {

SEVEN_DESCRIBE(Rigidbody2D) {
    d.field("bodyType", &Rigidbody2D::bodyType, "how the body moves")
        .names({"Dynamic", "Kinematic", "Static"});
    d.field("mass", &Rigidbody2D::mass, "Kilograms; the body's whole mass whatever its shapes.");
    d.field("linearDrag", &Rigidbody2D::linearDrag,
            "Velocity damping per second (0 none; v *= 1 / (1 + dt * drag)).");
    d.field("angularDrag", &Rigidbody2D::angularDrag, "Spin damping per second.");
    d.field("gravityScale", &Rigidbody2D::gravityScale,
            "Multiplies the world's gravity ((0, 0) in a top-down world).");
    d.field("constraints", &Rigidbody2D::constraints,
            "RigidbodyConstraints2D bits: 1 freeze x, 2 freeze y, 4 freeze rotation");
    d.field("velocity", &Rigidbody2D::velocity_, "the starting velocity, units per second");
}

SEVEN_REGISTER_COMPONENT(Rigidbody2D);

using phys::fromB2;
using phys::toB2;

namespace {

// A non-finite vector would poison the whole Box2D world; refuse it with a warning.
bool usable(Vec2 v, const Rigidbody2D& rb, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    log::warning(std::string("Rigidbody2D on '") + rb.gameObject().name + "': ignored a non-finite " + what);
    return false;
}

} // namespace

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->remove(this);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

// A refused vector leaves the old velocity in place. Frozen axes are zeroed before both writes:
// with constraints 1, (3, 4) is stored and sent as (0, 4).
void Rigidbody2D::setVelocity(Vec2 v) {
    if (!usable(v, *this, "velocity")) return;
    if (constraints & RigidbodyConstraints2D::FreezePositionX) v.x = 0.0f;
    if (constraints & RigidbodyConstraints2D::FreezePositionY) v.y = 0.0f;
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * phys::kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    // Unlike in setVelocity, a non-finite value is not refused: it becomes 0, with no warning.
    if (freezeRotation() || !std::isfinite(degreesPerSecond)) degreesPerSecond = 0.0f;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * phys::kDegToRad);
}

void Rigidbody2D::setFreezeRotation(bool on) {
    // Only the bit of value 4 changes, so position freezes survive: 3 becomes 7 when on and 3
    // again when off.
    if (on)
        constraints |= RigidbodyConstraints2D::FreezeRotation;
    else
        constraints &= ~RigidbodyConstraints2D::FreezeRotation;
    if (body_) body_->SetFixedRotation(on);
}

// Between steps the body and its object agree, and after a teleport the object is right.
Vec2 Rigidbody2D::position() const {
    return gameObject().position();
}

void Rigidbody2D::movePosition(Vec2 target) {
    if (!usable(target, *this, "position")) return;
    hasMoveTarget_ = true;
    moveTarget_ = target;
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    // The vector is checked last, so a body that ignores forces logs no warning.
    if (!body_ || bodyType != RigidbodyType2D::Dynamic || !usable(force, *this, "force")) return;
    // An impulse changes the velocity at once (6 on a 2 kg body adds 3 units per second), while
    // forces add up until the step. The true wakes a sleeping body.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        body_->ApplyForceToCenter(toB2(force), true);
}

bool Rigidbody2D::isSimulated() const {
    return body_ && body_->IsEnabled();
}

void Rigidbody2D::onAttached() {
    // Registration happens once; attaching again only refreshes.
    if (!physics_) {
        physics_ = &gameObject().world().physics();
        physics_->add(this);
    }
    physics_->refresh(*this);
}

void Rigidbody2D::onActiveChanged(bool) {
    if (physics_) physics_->refresh(*this);
}

void Rigidbody2D::onRemoved() {
    if (physics_) physics_->remove(this);
}

} // namespace seven
