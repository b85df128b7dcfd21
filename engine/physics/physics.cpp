// The physics world: keeping Box2D in line with the scene, and the step.
// Trigger bookkeeping and queries are in physics_triggers.cpp and physics_queries.cpp.
#include "engine/physics/physics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_listener.h"

namespace seven {

using phys::fromB2;
using phys::kDegToRad;
using phys::kRadToDeg;
using phys::toB2;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Smallest half extent Box2D can take without degenerate shapes (its linear slop).
constexpr float kMinHalfExtent = 0.005f;
constexpr float kFriction = 0.4f;

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// Applies a child's local transform to a point given in the child's frame.
Vec2 throughTransform(const Transform& t, Vec2 p) {
    return t.localPosition + Vec2{p.x * t.localScale.x, p.y * t.localScale.y}.rotated(t.localRotation);
}

template <class T> void eraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Bitwise equality, so that a broken (NaN) place compares equal to itself and warns once.
bool same(Vec2 a, Vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool finite(Vec2 p, float r) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r);
}

// The mass a body gets: the component's, or 1 kg when that is not a usable number.
float effectiveMass(const Rigidbody2D& rb) {
    return rb.mass > 0.0f && std::isfinite(rb.mass) ? rb.mass : 1.0f;
}

} // namespace

Physics::Physics()
    : listener_(std::make_unique<Listener>(*this)), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    // Sleeping bodies skip contact updates, which would hide triggers switched on next to a
    // resting hero; the game has few bodies, so they all stay awake.
    // Continuous collision is off: creatures move a few centimetres a step, and its time-of-
    // impact pass was more than half of a crowded step. The fastest body, the dashing hero,
    // moves less in a step than it takes to push it through the thinnest wall (a test holds it).
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(false);
    world_->SetContactListener(listener_.get());
}

Physics::~Physics() {
    // Components can outlive us (the World frees its objects after its physics): forget them
    // first so their destructors do not reach into a freed Box2D world.
    world_->SetContactListener(nullptr);
    for (auto* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
    }
    for (auto* c : colliders_) {
        c->physics_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
    }
    world_.reset();
}

void Physics::clear() {
    Vec2 g = gravity();
    world_->SetContactListener(nullptr);
    for (auto* rb : bodies_)
        rb->body_ = nullptr;
    for (auto* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->built_ = {};
    }
    world_ = std::make_unique<b2World>(toB2(g));
    world_->SetAllowSleeping(false);
    world_->SetContinuousPhysics(false);
    world_->SetContactListener(listener_.get());
    pairs_.clear();
    events_.clear();
    recheckPending_ = false;
    mode_ = Mode::Idle;
}

void Physics::setGravity(Vec2 g) {
    world_->SetGravity(toB2(g));
}
Vec2 Physics::gravity() const {
    return fromB2(world_->GetGravity());
}
int Physics::bodyCount() const {
    return world_->GetBodyCount();
}

// --- registration ---

void Physics::add(Rigidbody2D* rb) {
    if (std::find(bodies_.begin(), bodies_.end(), rb) == bodies_.end()) bodies_.push_back(rb);
}

void Physics::remove(Rigidbody2D* rb) {
    if (rb->body_) destroyBody(*rb);
    eraseValue(bodies_, rb);
    rb->physics_ = nullptr;
}

void Physics::add(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
    c->serial_ = nextSerial_++;
    colliders_.push_back(c);
}

void Physics::remove(Collider2D* c) {
    Mode prev = mode_;
    mode_ = Mode::Detaching;
    detachShape(*c);
    mode_ = prev;
    forgetPairs(*c);
    eraseValue(colliders_, c);
    c->physics_ = nullptr;
}

// --- bodies ---

void Physics::createBody(Rigidbody2D& rb) {
    GameObject& o = rb.gameObject();
    b2BodyDef def;
    def.type = toB2(rb.bodyType);
    if (finite(o.position(), o.rotation())) {
        def.position = toB2(o.position());
        def.angle = o.rotation() * kDegToRad;
    }
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.linearDamping = rb.linearDrag;
    def.angularDamping = rb.angularDrag;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.freezeRotation();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.syncedPosition_ = o.position();
    rb.syncedRotation_ = o.rotation();
    rb.massDirty_ = true;
    // Colliders that were static until this body appeared move onto it.
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->attachedRigidbody() == &rb) refresh(*colliders_[i]);
}

void Physics::destroyBody(Rigidbody2D& rb) {
    Mode prev = mode_;
    mode_ = Mode::Detaching;
    for (auto* c : colliders_) {
        if (c->fixture_ && c->fixture_->GetBody() == rb.body_) {
            detachShape(*c);
            forgetPairs(*c);
        }
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    mode_ = prev;
}

void Physics::refresh(Rigidbody2D& rb) {
    bool want = rb.alive() && rb.gameObject().alive() && rb.gameObject().activeInHierarchy();
    if (!rb.body_) {
        if (want) createBody(rb);
        return;
    }
    if (want == rb.body_->IsEnabled()) return;
    if (want) {
        rb.body_->SetEnabled(true);
        teleportIfMoved(rb);
    } else {
        // Contacts end here without a leave notification.
        Mode prev = mode_;
        mode_ = Mode::Detaching;
        rb.body_->SetEnabled(false);
        for (auto* c : colliders_)
            if (c->fixture_ && c->fixture_->GetBody() == rb.body_) forgetPairs(*c);
        mode_ = prev;
    }
}

void Physics::teleportIfMoved(Rigidbody2D& rb) {
    GameObject& o = rb.gameObject();
    Vec2 p = o.position();
    float r = o.rotation();
    if (same(p, rb.syncedPosition_) && same(r, rb.syncedRotation_)) return;
    if (!finite(p, r)) {
        // Leave the body where it was rather than feed Box2D a broken transform.
        log::warning("Object '" + o.name + "' was moved to a non-finite place; its body stays put");
        rb.syncedPosition_ = p;
        rb.syncedRotation_ = r;
        return;
    }
    rb.body_->SetTransform(toB2(p), r * kDegToRad);
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = r;
}

void Physics::applyMass(Rigidbody2D& rb) {
    b2MassData md;
    rb.body_->GetMassData(&md);
    float mass = effectiveMass(rb);
    // The shapes' density only gives the spread of the mass; the total is the component's.
    if (md.mass > 0.0f) md.I *= mass / md.mass;
    md.mass = mass;
    rb.body_->SetMassData(&md);
    rb.massDirty_ = false;
}

// --- colliders ---

Collider2D::Geometry Physics::geometryOf(Collider2D& c, Rigidbody2D* rb) {
    Collider2D::Geometry g;
    GameObject& o = c.gameObject();
    Vec2 scale = o.lossyScale();
    Vec2 he = c.halfExtent();
    g.kind = c.shape();
    g.trigger = c.isTrigger;
    if (rb) {
        // Compose the local transforms up to the body's object, so the shape's place in the
        // body does not drift with the body's world position.
        g.body = rb->body_;
        Vec2 p = c.offset;
        float angle = 0.0f;
        const GameObject* top = &rb->gameObject();
        for (const GameObject* it = &o; it && it != top; it = it->parent()) {
            p = throughTransform(it->transform, p);
            angle += it->transform.localRotation;
        }
        Vec2 bs = top->lossyScale();
        g.center = {p.x * bs.x, p.y * bs.y};
        g.angle = angle * kDegToRad;
    } else {
        g.center = {c.offset.x * scale.x, c.offset.y * scale.y};
    }
    if (g.kind == ColliderShape::Circle) {
        float r = he.x * std::max(std::fabs(scale.x), std::fabs(scale.y));
        g.half = {r, r};
    } else {
        g.half = {he.x * std::fabs(scale.x), he.y * std::fabs(scale.y)};
    }
    bool bad = false;
    for (float* v : {&g.half.x, &g.half.y}) {
        if (!std::isfinite(*v) || *v < kMinHalfExtent) {
            *v = kMinHalfExtent;
            bad = true;
        }
    }
    if (!std::isfinite(g.center.x) || !std::isfinite(g.center.y)) {
        g.center = {};
        bad = true;
    }
    if (bad && !c.warnedSize_) {
        c.warnedSize_ = true;
        log::warning(std::string("Collider on '") + o.name + "' has no usable size; using a tiny one");
    }
    return g;
}

void Physics::detachShape(Collider2D& c) {
    if (c.fixture_) {
        b2Body* body = c.fixture_->GetBody();
        body->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) rb->massDirty_ = true;
    }
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    c.built_ = {};
}

void Physics::buildShape(Collider2D& c, const Collider2D::Geometry& g) {
    b2Body* body = g.body;
    if (!body) {
        GameObject& o = c.gameObject();
        b2BodyDef def;
        def.type = b2_staticBody;
        if (finite(o.position(), o.rotation())) {
            def.position = toB2(o.position());
            def.angle = o.rotation() * kDegToRad;
        }
        c.ownBody_ = world_->CreateBody(&def);
        c.ownSyncedPosition_ = o.position();
        c.ownSyncedRotation_ = o.rotation();
        body = c.ownBody_;
    }
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (g.kind == ColliderShape::Circle) {
        circle.m_p = toB2(g.center);
        circle.m_radius = g.half.x;
        def.shape = &circle;
    } else {
        box.SetAsBox(g.half.x, g.half.y, toB2(g.center), g.angle);
        def.shape = &box;
    }
    def.isSensor = g.trigger;
    def.density = 1.0f;
    def.friction = kFriction;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    c.built_ = g;
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) rb->massDirty_ = true;
}

void Physics::refresh(Collider2D& c) {
    if (!c.isActiveInScene()) {
        if (c.fixture_ || c.ownBody_) {
            Mode prev = mode_;
            mode_ = Mode::Detaching;
            detachShape(c);
            forgetPairs(c);
            mode_ = prev;
        }
        return;
    }
    Rigidbody2D* rb = c.attachedRigidbody();
    if (rb && !rb->body_) {
        if (!rb->physics_) {
            rb->physics_ = this;
            add(rb);
        }
        refresh(*rb);
        // createBody refreshed this collider already when it bound to the new body.
        if (c.fixture_ && c.built_.body == rb->body_) return;
    }
    if (rb && !rb->body_) rb = nullptr;
    Collider2D::Geometry g = geometryOf(c, rb);
    if (c.fixture_ && g == c.built_) {
        if (c.ownBody_) {
            GameObject& o = c.gameObject();
            Vec2 p = o.position();
            float r = o.rotation();
            if (!same(p, c.ownSyncedPosition_) || !same(r, c.ownSyncedRotation_)) {
                if (finite(p, r)) c.ownBody_->SetTransform(toB2(p), r * kDegToRad);
                c.ownSyncedPosition_ = p;
                c.ownSyncedRotation_ = r;
            }
        }
        return;
    }
    if (c.fixture_ || c.ownBody_) {
        // A changed shape keeps its touching pairs until the next step says otherwise.
        Mode prev = mode_;
        mode_ = Mode::Rebuilding;
        detachShape(c);
        mode_ = prev;
    }
    buildShape(c, g);
}

// --- the step ---

void Physics::syncBodies() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D& rb = *bodies_[i];
        refresh(rb);
        if (rb.body_ && rb.body_->IsEnabled()) teleportIfMoved(rb);
    }
}

void Physics::syncScene() {
    // Bodies first, so colliders measure their place against bodies already moved.
    syncBodies();
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        refresh(*colliders_[i]);
}

void Physics::prepareBodies(float dt) {
    for (auto* rbp : bodies_) {
        Rigidbody2D& rb = *rbp;
        b2Body* b = rb.body_;
        if (!b || !b->IsEnabled()) continue;
        b->SetType(toB2(rb.bodyType));
        b->SetGravityScale(rb.gravityScale);
        b->SetLinearDamping(std::max(0.0f, rb.linearDrag));
        b->SetAngularDamping(std::max(0.0f, rb.angularDrag));
        b->SetFixedRotation(rb.freezeRotation());
        if (b->GetType() == b2_dynamicBody && (rb.massDirty_ || b->GetMass() != effectiveMass(rb)))
            applyMass(rb);
        rb.preStepPosition_ = fromB2(b->GetPosition());
        rb.preStepAngle_ = b->GetAngle();
        Vec2 v = fromB2(b->GetLinearVelocity());
        if (rb.constraints & RigidbodyConstraints2D::FreezePositionX) v.x = 0.0f;
        if (rb.constraints & RigidbodyConstraints2D::FreezePositionY) v.y = 0.0f;
        b->SetLinearVelocity(toB2(v));
        if (rb.hasMoveTarget_ && b->GetType() != b2_staticBody && dt > 0.0f) {
            rb.savedVelocity_ = v;
            b->SetLinearVelocity(toB2((rb.moveTarget_ - rb.preStepPosition_) / dt));
        } else {
            rb.hasMoveTarget_ = false;
        }
    }
}

void Physics::writeBack() {
    for (auto* rbp : bodies_) {
        Rigidbody2D& rb = *rbp;
        b2Body* b = rb.body_;
        if (!b || !b->IsEnabled()) continue;
        if (rb.hasMoveTarget_) {
            b->SetLinearVelocity(toB2(rb.savedVelocity_));
            rb.hasMoveTarget_ = false;
        }
        if (b->GetType() == b2_staticBody) continue;
        Vec2 p = fromB2(b->GetPosition());
        Vec2 v = fromB2(b->GetLinearVelocity());
        bool fx = rb.constraints & RigidbodyConstraints2D::FreezePositionX;
        bool fy = rb.constraints & RigidbodyConstraints2D::FreezePositionY;
        if (fx || fy) {
            // Box2D has no per-axis lock: undo what contacts did to the frozen axes.
            if (fx) p.x = rb.preStepPosition_.x, v.x = 0.0f;
            if (fy) p.y = rb.preStepPosition_.y, v.y = 0.0f;
            b->SetTransform(toB2(p), b->GetAngle());
            b->SetLinearVelocity(toB2(v));
        }
        GameObject& o = rb.gameObject();
        o.setPosition(p);
        if (!rb.freezeRotation()) {
            float parentRotation = o.parent() ? o.parent()->rotation() : 0.0f;
            o.transform.localRotation = b->GetAngle() * kRadToDeg - parentRotation;
        }
        rb.syncedPosition_ = o.position();
        rb.syncedRotation_ = o.rotation();
        rb.velocity_ = v;
        rb.angularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
    }
}

// The fastest body decides: the dashing hero is the only one that comes near the limit, and
// splitting the whole step keeps every body on one clock.
int Physics::subStepsFor(float dt) const {
    float fastest = 0.0f;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody)
            fastest = std::max(fastest, b->GetLinearVelocity().LengthSquared());
    const float travel = std::sqrt(fastest) * dt;
    if (!(travel > kMaxTravelPerStep)) return 1;
    // A runaway speed must not stall the frame: a few sub-steps at most.
    return std::min(8, static_cast<int>(std::ceil(travel / kMaxTravelPerStep)));
}

void Physics::step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    syncScene();
    prepareBodies(dt);
    mode_ = Mode::Stepping;
    const int n = subStepsFor(dt);
    lastSubSteps_ = n;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        world_->Step(dt / static_cast<float>(n), kVelocityIterations, kPositionIterations);
    box2dSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    resolveRechecks();
    updateManualPairs();
    reportPassThroughs();
    mode_ = Mode::Idle;
    writeBack();
}

// The World owns its Physics through these (see world.h).
namespace physics_hooks {
Physics* create() {
    return new Physics();
}
void destroy(Physics* p) {
    delete p;
}
void step(Physics& p, float dt) {
    p.step(dt);
}
void dispatchTriggers(Physics& p) {
    p.dispatchTriggers();
}
} // namespace physics_hooks

} // namespace seven
