// A path-following agent: steers its object's body toward a destination along a route around
// the level's static obstacles, keeping a little apart from other agents.
//
// Every physics step, while active and enabled, the agent:
//   1. takes its destination: the position of the first active object tagged `seekTag` when
//      that is set, else the point given to setDestination();
//   2. re-plans its route when one is due (every `repathInterval` seconds, staggered across
//      agents, within a per-step budget shared by the world's agents), or when the
//      destination moved more than a grid cell and the route's last leg no longer sees it;
//   3. heads for the route's next corner at `maxSpeed`, braking to stop `stoppingDistance`
//      short of the end, plus a push away from agents closer than about two radii;
//   4. steers the Rigidbody2D velocity toward that desired velocity by at most
//      `acceleration` per second (an object without a body is moved directly).
// While `canMove` is false the agent does not steer and holds its body's velocity at zero.
// Disabling the agent zeroes the body's velocity once and stops all of the above.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"

namespace seven {

class NavSystem;
class Rigidbody2D;

class NavAgent : public Behaviour {
    SEVEN_COMPONENT(NavAgent)
  public:
    float maxSpeed = 1.0f;         ///< Top speed, units per second.
    float acceleration = 8.0f;     ///< Change of velocity, units per second squared.
    float radius = 0.4f;           ///< Body radius for clearance and separation, world units.
    float stoppingDistance = 0.2f; ///< Stops this far short of the destination, world units.
    bool canMove = true;           ///< False: no steering, body velocity held at zero.
    std::string seekTag; ///< When set, the destination follows the first active object with this tag.
    float repathInterval = 0.25f; ///< Seconds between re-plans.
    float separation = 1.0f;      ///< Strength of the push away from nearby agents (0 none).

    // Scene and template keys: "maxSpeed", "acceleration", "radius", "stoppingDistance",
    // "canMove", "seekTag" (e.g. "Player"), "repathInterval", "separation".

    /// Walks to a world point. Clears `seekTag`, so the point is kept.
    void setDestination(Vec2 point);
    /// Where the agent wants to go this step, units per second, length at most `maxSpeed`.
    Vec2 desiredVelocity() const { return desired_; }
    /// The body's velocity (or the agent's own, without a body), units per second.
    Vec2 velocity() const;
    /// Whether the agent holds a route to follow.
    bool hasPath() const { return !corners_.empty(); }
    /// Whether the route ends short of the destination (unreachable or cut-off search).
    bool pathPartial() const { return partial_; }
    /// Distance left along the route, world units (0 without one).
    float remainingDistance() const;
    /// The corners still to walk through; the last is the route's end (valid until the next step).
    const std::vector<Vec2>& corners() const { return corners_; }
    /// Drops the route; a new one is planned at the next step.
    void resetPath();

    void onEnable() override;
    void fixedUpdate() override;
    void onDisable() override;

  private:
    friend class NavSystem;

    NavSystem* system();
    Rigidbody2D* body();
    bool resolveDestination(NavSystem& sys);
    void plan(NavSystem& sys, Vec2 from);
    void followTarget(NavSystem& sys, Vec2 pos);
    Vec2 pullAlongPath(NavSystem& sys, Vec2 pos);
    Vec2 separationPush(NavSystem& sys, Vec2 pos);
    void applyVelocity(Vec2 v, float dt);

    Ref<NavSystem> system_;
    Ref<Rigidbody2D> body_;
    bool bodyLooked_ = false;
    Vec2 destination_;
    bool hasDestination_ = false;
    Vec2 plannedFor_; // destination when the route was planned or last fixed up
    std::vector<Vec2> corners_;
    bool partial_ = false;
    bool planDue_ = true;
    double nextPlanAt_ = 0.0;
    Vec2 desired_;
    Vec2 ownVelocity_;
    long long lastStep_ = -1;
    int slot_ = -1; // index in the system's agent list
    int serial_ = 0;
    int gridBuilds_ = -1; // grid build count when the route was checked
};

} // namespace seven
