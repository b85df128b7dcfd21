// The 2D physics world of a World: Box2D with no gravity (the game is seen from above).
//
// Each physics step of the frame (every 0.02 s of game time) the World calls step(dt), then
// dispatchTriggers(). A step:
//   1. puts bodies and colliders in line with the scene: new or shown ones enter the world,
//      changed shapes are rebuilt, objects moved by code take their bodies along (teleport);
//   2. applies the bodies' settings (drag, gravity scale, constraints, movePosition);
//   3. runs one Box2D step and collects the trigger pairs that began or ended; collision is
//      discrete (no continuous collision), so when a body would travel more than
//      kMaxTravelPerStep in the step, the step is split into equal Box2D steps short enough;
//   4. writes the new positions of dynamic and kinematic bodies back to their objects.
//
// Trigger notifications. A trigger collider meeting any other collider is an enter; their
// parting is a leave. At least one of the two must be on a dynamic or kinematic body (two
// static shapes never meet), and shapes of one body never meet each other. A shape that
// crosses a trigger entirely within one step gets an enter and then a leave in that step.
// They are recorded during the step and delivered by dispatchTriggers(), in the order they
// happened, never inside the Box2D step. Each notification goes to both sides: the
// behaviours on one collider's object (and on its body's object, when that is another
// object) get onTriggerEnter/onTriggerExit with the other collider, and the other way round;
// the trigger's side hears first.
// Behaviours are called whether or not they are enabled (so a handler can enable itself),
// but only while their object is active in the scene.
//
// Hiding an object, disabling a collider or removing an object takes its shapes out of the
// world WITHOUT a leave notification to anyone (as the common engines do); showing it again
// reports a fresh enter for whatever it then overlaps. A shape rebuilt because its size,
// offset or trigger flag changed keeps its touching pairs: only real partings are reported.
// Handlers may hide or remove objects (either side) safely: later notifications for a
// removed or hidden collider are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

class b2World;
class b2Body;
class b2Fixture;

namespace seven {

/// The result of a ray cast; empty (false) when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr; ///< Valid until the end of the frame.
    Vec2 point;                     ///< World point of the hit.
    Vec2 normal;                    ///< Surface normal at the hit.
    float distance = 0.0f;          ///< From the origin, world units.
    explicit operator bool() const { return collider != nullptr; }
};

class Physics {
  public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Farthest a body may travel in one Box2D step, in world units. Collision is discrete, so
    /// a body that moves farther than its radius plus half a wall in one step could pass
    /// through it; the hero (radius 0.35) against the thinnest wall (0.4) allows 0.55. The
    /// hero's dash (25 units a second, 0.5 a step) stays within it in one step.
    static constexpr float kMaxTravelPerStep = 0.52f;

    /// Runs one physics step of `dt` seconds of game time (usually 0.02): one Box2D step, or
    /// several shorter ones when a body is faster than kMaxTravelPerStep allows.
    void step(float dt);
    /// Box2D steps the last step() ran (tests).
    int lastSubSteps() const { return lastSubSteps_; }
    /// Real seconds spent inside Box2D's own step since this Physics was made (benchmarks: the
    /// floor the engine's step is measured against).
    double box2dSeconds() const { return box2dSeconds_; }
    /// Delivers the trigger enter/leave notifications recorded by the last step, in order.
    void dispatchTriggers();
    /// Drops every body, shape, touching pair and pending notification (scene change). The
    /// components stay registered: live, active ones enter the world again at the next step.
    void clear();

    /// World gravity in units per second squared; (0, 0) by default.
    void setGravity(Vec2 g);
    Vec2 gravity() const;

    // Queries see bodies where their objects are now, and colliders added, shown, hidden or
    // removed at once; a collider's changed size or offset, or a static collider's object
    // moved by code, shows from the next step on.

    /// Active colliders whose shape overlaps the circle (world units). The pointers are valid
    /// until the end of the frame.
    std::vector<Collider2D*> overlapCircle(Vec2 center, float radius, bool includeTriggers = true);
    /// The first active collider along the ray from `origin` in `direction` within `distance`.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, bool includeTriggers = false);
    /// Calls `fn` for every active static, non-trigger collider (obstacles for path finding).
    /// Colliders added or removed by `fn` are not seen in this walk.
    void forEachStaticCollider(const std::function<void(Collider2D&)>& fn);

    /// Bodies in the Box2D world, enabled or not (tests and the dump).
    int bodyCount() const;
    /// Trigger pairs touching now (tests and the dump).
    int touchingTriggerPairs() const { return static_cast<int>(pairs_.size()); }

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Listener;

    /// What the world is doing when Box2D reports a contact ending.
    enum class Mode { Idle, Stepping, Rebuilding, Detaching };
    int subStepsFor(float dt) const;
    int lastSubSteps_ = 0;
    double box2dSeconds_ = 0.0;

    struct Pair {
        Ref<Collider2D> a, b;
        bool recheck = false; // one side was rebuilt; leave unless the step finds it again
        bool manual = false;  // no dynamic body in the pair: tracked by our own overlap test
    };
    struct TriggerEvent {
        Ref<Collider2D> a, b;
        bool enter;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    // Registration (component hooks).
    void add(Rigidbody2D* rb);
    void remove(Rigidbody2D* rb);
    void add(Collider2D* c);
    void remove(Collider2D* c);
    /// Puts one body in line with its component and object (create, enable, disable).
    void refresh(Rigidbody2D& rb);
    /// Puts one collider in line (bind to a body, build, rebuild or take out its shape).
    void refresh(Collider2D& c);

    void syncScene();
    void syncBodies();
    void prepareBodies(float dt);
    void writeBack();
    void resolveRechecks();
    void updateManualPairs();
    void reportPassThroughs();
    void forgetPairs(const Collider2D& c);
    void createBody(Rigidbody2D& rb);
    void destroyBody(Rigidbody2D& rb);
    void teleportIfMoved(Rigidbody2D& rb);
    void detachShape(Collider2D& c);
    void buildShape(Collider2D& c, const Collider2D::Geometry& g);
    Collider2D::Geometry geometryOf(Collider2D& c, Rigidbody2D* rb);
    void applyMass(Rigidbody2D& rb);

    // Contact listener hooks.
    void pairBegan(Collider2D* a, Collider2D* b);
    void pairEnded(Collider2D* a, Collider2D* b);
    void deliver(bool enter, const Ref<Collider2D>& self, const Ref<Collider2D>& other);

    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::map<PairKey, Pair> pairs_;
    std::vector<TriggerEvent> events_;
    std::uint64_t nextSerial_ = 1;
    Mode mode_ = Mode::Idle;
    bool recheckPending_ = false;
};

} // namespace seven
