// Trigger pairs that Box2D's contacts miss, found by our own shape tests after each step:
//  - pairs without a dynamic body (a kinematic body against a static or kinematic one), for
//    which Box2D makes no contacts at all;
//  - shapes that crossed a trigger entirely within one step (a dash through a thin area),
//    which discrete contacts never see touching. They get an enter and a leave in that step.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <box2d/b2_distance.h>

#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_listener.h"

namespace seven {

using phys::toB2;

namespace {

// Shorter moves than this are not checked for crossings (world units per step).
constexpr float kMinSweep = 1e-4f;

class FixtureQuery : public b2QueryCallback {
  public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

Collider2D* usable(b2Fixture* f) {
    Collider2D* c = phys::colliderOf(f);
    return c && c->isActiveInScene() ? c : nullptr;
}

bool overlap(b2Fixture* a, const b2Transform& xa, b2Fixture* b, const b2Transform& xb) {
    return b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, xa, xb);
}

// Puts the trigger first: its side hears first.
std::pair<Collider2D*, Collider2D*> triggerFirst(Collider2D* a, Collider2D* b) {
    if (!a->isTrigger && b->isTrigger) return {b, a};
    return {a, b};
}

} // namespace

void Physics::updateManualPairs() {
    std::map<PairKey, std::pair<Collider2D*, Collider2D*>> touching;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* cf = usable(f);
            if (!cf) continue;
            FixtureQuery q;
            world_->QueryAABB(&q, f->GetAABB(0));
            for (b2Fixture* g : q.found) {
                b2Body* other = g->GetBody();
                if (other == body || other->GetType() == b2_dynamicBody) continue; // Box2D's own
                if (!f->IsSensor() && !g->IsSensor()) continue;
                Collider2D* cg = usable(g);
                if (!cg || !overlap(f, body->GetTransform(), g, other->GetTransform())) continue;
                touching.emplace(phys::pairKey(cf->serial_, cg->serial_), triggerFirst(cf, cg));
            }
        }
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.manual && !touching.count(it->first)) {
            events_.push_back({it->second.a, it->second.b, false});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, cs] : touching) {
        if (pairs_.count(key)) continue;
        Pair p{cs.first, cs.second};
        p.manual = true;
        pairs_.emplace(key, p);
        events_.push_back({cs.first, cs.second, true});
    }
}

void Physics::reportPassThroughs() {
    std::set<PairKey> checked;
    for (auto* rbp : bodies_) {
        Rigidbody2D& rb = *rbp;
        b2Body* body = rb.body_;
        if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        b2Vec2 before = toB2(rb.preStepPosition_);
        b2Vec2 move = body->GetPosition() - before;
        if (move.LengthSquared() < kMinSweep * kMinSweep) continue;
        b2Transform xfBefore(before, b2Rot(rb.preStepAngle_));
        const b2Transform& xfAfter = body->GetTransform();
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* cf = usable(f);
            if (!cf) continue;
            b2AABB swept, end;
            f->GetShape()->ComputeAABB(&swept, xfBefore, 0);
            f->GetShape()->ComputeAABB(&end, xfAfter, 0);
            swept.Combine(end);
            FixtureQuery q;
            world_->QueryAABB(&q, swept);
            for (b2Fixture* g : q.found) {
                b2Body* other = g->GetBody();
                if (other == body || (!f->IsSensor() && !g->IsSensor())) continue;
                Collider2D* cg = usable(g);
                if (!cg) continue;
                PairKey key = phys::pairKey(cf->serial_, cg->serial_);
                if (pairs_.count(key) || !checked.insert(key).second) continue;
                // Touching at either end is the contacts' business (they report it this step or the next).
                const b2Transform& xg = other->GetTransform();
                if (overlap(f, xfBefore, g, xg) || overlap(f, xfAfter, g, xg)) continue;
                b2ShapeCastInput in;
                in.proxyA.Set(g->GetShape(), 0);
                in.proxyB.Set(f->GetShape(), 0);
                in.transformA = xg;
                in.transformB = xfBefore;
                in.translationB = move;
                b2ShapeCastOutput out;
                if (!b2ShapeCast(&out, &in)) continue;
                auto [a, b] = triggerFirst(cf, cg);
                events_.push_back({a, b, true});
                events_.push_back({a, b, false});
            }
        }
    }
}

} // namespace seven
