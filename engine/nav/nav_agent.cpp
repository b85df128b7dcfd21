#include "engine/nav/nav_agent.h"

#include <chrono>

#include "engine/core/describe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/rigidbody2d.h"

namespace seven {

SEVEN_DESCRIBE(NavAgent) {
    d.field("maxSpeed", &NavAgent::maxSpeed, "Top speed, units per second.");
    d.field("acceleration", &NavAgent::acceleration, "Change of velocity, units per second squared.");
    d.field("radius", &NavAgent::radius, "Body radius for clearance and separation, world units.");
    d.field("stoppingDistance", &NavAgent::stoppingDistance,
            "Stops this far short of the destination, world units.");
    d.field("canMove", &NavAgent::canMove, "False: no steering, body velocity held at zero.");
    d.field("seekTag", &NavAgent::seekTag,
            "When set, the destination follows the first active object with this tag.");
    d.field("repathInterval", &NavAgent::repathInterval, "Seconds between re-plans.");
    d.field("separation", &NavAgent::separation, "Strength of the push away from nearby agents (0 none).");
}

SEVEN_REGISTER_COMPONENT(NavAgent);

namespace {

constexpr float kMaxPush = 4.0f;         // cap of one neighbour's push, in multiples of maxSpeed
constexpr float kGoldenAngle = 137.508f; // spreads agents that stand on the same spot
constexpr int kStaggerSlots = 16;        // first re-plans spread over this many fractions of the interval
constexpr int kShortcutEvery = 4;        // steps between checks for skipping a corner already passed

float nonNegative(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

} // namespace

void NavAgent::setDestination(Vec2 point) {
    seekTag.clear();
    destination_ = point;
    hasDestination_ = true;
}

Vec2 NavAgent::velocity() const {
    if (Rigidbody2D* b = body_.get()) return b->velocity();
    return ownVelocity_;
}

float NavAgent::remainingDistance() const {
    if (corners_.empty()) return 0.0f;
    Vec2 at = gameObject().position();
    float total = 0.0f;
    for (Vec2 c : corners_) {
        total += Vec2::distance(at, c);
        at = c;
    }
    return total;
}

void NavAgent::resetPath() {
    corners_.clear();
    partial_ = false;
    planDue_ = true;
}

NavSystem* NavAgent::system() {
    if (NavSystem* s = system_.get()) return s;
    // A new system (first use, or the old one went with its scene): nothing is registered yet.
    NavSystem& s = NavSystem::of(world());
    system_.reset(&s);
    slot_ = -1;
    lastStep_ = -1;
    gridBuilds_ = -1;
    return &s;
}

Rigidbody2D* NavAgent::body() {
    if (Rigidbody2D* b = body_.get()) return b;
    body_.reset(gameObject().getComponent<Rigidbody2D>());
    return body_.get();
}

void NavAgent::onEnable() {
    NavSystem* s = system();
    if (slot_ < 0) serial_ = s->add(this);
    planDue_ = true;
}

void NavAgent::onDisable() {
    if (NavSystem* s = system_.get()) s->remove(this);
    slot_ = -1;
    desired_ = {};
    ownVelocity_ = {};
    if (Rigidbody2D* b = body_.get()) b->setVelocity({});
    planDue_ = true;
}

void NavAgent::fixedUpdate() {
    NavSystem& sys = *system();
    if (slot_ < 0) serial_ = sys.add(this);
    lastStep_ = sys.beginStep(lastStep_);
    const float dt = world().time.fixedDeltaTime;
    const float accel = nonNegative(acceleration);
    body();

    if (!canMove) {
        desired_ = {};
        applyVelocity({}, dt);
        return;
    }
    Vec2 pos = gameObject().position();
    if (!resolveDestination(sys)) {
        corners_.clear();
        desired_ = {};
        applyVelocity(Vec2::moveTowards(velocity(), {}, accel * dt), dt);
        return;
    }
    followTarget(sys, pos);
    Vec2 want = pullAlongPath(sys, pos) + separationPush(sys, pos);
    float top = nonNegative(maxSpeed);
    if (want.length() > top) want = want.normalized() * top;
    desired_ = want;
    applyVelocity(Vec2::moveTowards(velocity(), desired_, accel * dt), dt);
}

bool NavAgent::resolveDestination(NavSystem& sys) {
    if (!seekTag.empty()) {
        GameObject* target = sys.findTagged(seekTag);
        hasDestination_ = target != nullptr;
        if (target) destination_ = target->position();
    }
    return hasDestination_;
}

void NavAgent::followTarget(NavSystem& sys, Vec2 pos) {
    NavGrid& grid = sys.grid();
    grid.updateOnce(lastStep_);
    if (grid.builds() != gridBuilds_) {
        // The obstacles changed: the route may cross a new one.
        gridBuilds_ = grid.builds();
        planDue_ = true;
    }
    if (!corners_.empty() && Vec2::distance(destination_, plannedFor_) > grid.cellSize()) {
        // The destination moved: drag the route's end along while its last leg still sees it,
        // which saves a search each time the hero takes a step.
        Vec2 legStart = corners_.size() >= 2 ? corners_[corners_.size() - 2] : pos;
        if (!partial_ && grid.lineOfSight(legStart, destination_, nonNegative(radius))) {
            corners_.back() = destination_;
            plannedFor_ = destination_;
        } else {
            planDue_ = true;
        }
    }
    if (corners_.empty()) planDue_ = true;
    if ((planDue_ || world().time.time >= nextPlanAt_) && sys.searchAllowed()) plan(sys, pos);
}

void NavAgent::plan(NavSystem& sys, Vec2 from) {
    const bool first = corners_.empty() && nextPlanAt_ == 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    double interval = std::max(repathInterval, world().time.fixedDeltaTime);
    // Agents seeking a tag read their routes from the field they share; the search of their
    // own is for a point of their own, or when the field cannot help (too large a grid, a start
    // cut off from the goal).
    NavPath path;
    if (!seekTag.empty())
        if (NavField* f = sys.field(seekTag, destination_, nonNegative(radius), world().time.time, interval))
            path = sys.grid().pathOnField(*f, from, destination_);
    if (!path.found()) path = sys.grid().findPath(from, destination_, nonNegative(radius));
    sys.chargeSearch(path.expanded,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    corners_ = std::move(path.corners);
    partial_ = path.partial;
    plannedFor_ = destination_;
    planDue_ = false;
    // Agents made together would all re-plan in the same step; spread their second plan.
    double stagger = first ? interval * static_cast<double>(serial_ % kStaggerSlots) / kStaggerSlots : 0.0;
    nextPlanAt_ = world().time.time + interval + stagger;
}

Vec2 NavAgent::pullAlongPath(NavSystem& sys, Vec2 pos) {
    NavGrid& grid = sys.grid();
    const float r = nonNegative(radius);
    const float reach = std::max(grid.cellSize(), r * 0.5f);
    while (corners_.size() > 1 && Vec2::distance(pos, corners_.front()) <= reach)
        corners_.erase(corners_.begin());
    // A push from the pack may carry the agent past a corner: skip it once the next is in sight.
    if (corners_.size() > 1 && (lastStep_ + serial_) % kShortcutEvery == 0 &&
        grid.lineOfSight(pos, corners_[1], r))
        corners_.erase(corners_.begin());

    // Without a route yet (the step's search budget is spent) head straight for the destination.
    Vec2 aim = corners_.empty() ? destination_ : corners_.front();
    float remaining = corners_.empty() ? Vec2::distance(pos, destination_) : remainingDistance();
    float left = remaining - nonNegative(stoppingDistance);
    if (left <= 0.0f) return {};
    // Brake so that the agent comes to rest where it should stop.
    float speed = std::min(nonNegative(maxSpeed), std::sqrt(2.0f * nonNegative(acceleration) * left));
    return (aim - pos).normalized() * speed;
}

Vec2 NavAgent::separationPush(NavSystem& sys, Vec2 pos) {
    if (!(separation > 0.0f)) return {};
    static std::vector<NavSystem::Neighbour> near;
    const float r = nonNegative(radius);
    sys.neighbours(this, pos, NavSystem::kSeparationReach * (r + 5.0f), near);
    Vec2 push;
    for (const auto& n : near) {
        float range = NavSystem::kSeparationReach * (r + nonNegative(n.agent->radius));
        Vec2 d = pos - n.position;
        float dist = d.length();
        if (dist >= range) continue;
        Vec2 dir =
            dist > 1e-4f ? d / dist : Vec2{1.0f, 0.0f}.rotated(kGoldenAngle * static_cast<float>(serial_));
        // Grows without bound as they close in (capped), so it always beats the pull to a shared goal.
        float strength = std::min(kMaxPush, range / std::max(dist, 1e-3f) - 1.0f);
        push += dir * strength;
    }
    return push * (separation * nonNegative(maxSpeed));
}

void NavAgent::applyVelocity(Vec2 v, float dt) {
    ownVelocity_ = v;
    if (Rigidbody2D* b = body_.get()) {
        b->setVelocity(v);
        return;
    }
    gameObject().setPosition(gameObject().position() + v * dt);
}

} // namespace seven
