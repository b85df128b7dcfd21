// Questions about the physics world: overlaps, rays and the static obstacles.
#include <cmath>

#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_listener.h"

namespace seven {

using phys::fromB2;
using phys::toB2;

namespace {

// Gathers the fixtures whose broad-phase boxes meet the queried area. Those boxes are padded, so
// the result is a list of candidates that still needs an exact shape test.
class AabbCollector : public b2QueryCallback {
  public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

class ClosestRay : public b2RayCastCallback {
  public:
    explicit ClosestRay(bool triggers) : triggers_(triggers) {}
    RaycastHit2D hit;
    float fraction = 1.0f;

    // Box2D reports fixtures in no particular order. Returning the hit's fraction clips the ray
    // there, so a later accepted hit can only be nearer and the last one stored is the closest.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float frac) override {
        Collider2D* c = phys::colliderOf(f);
        // Returning -1 skips this fixture and leaves the ray's length unchanged, so an ignored
        // trigger does not hide a wall behind it.
        if (!c || !c->isActiveInScene() || (f->IsSensor() && !triggers_)) return -1.0f; // ignore it
        hit.collider = c;
        hit.point = fromB2(point);
        hit.normal = fromB2(normal);
        fraction = frac;
        return frac; // keep looking for a closer one
    }

  private:
    bool triggers_;
};

} // namespace

std::vector<Collider2D*> Physics::overlapCircle(Vec2 center, float radius, bool includeTriggers) {
    std::vector<Collider2D*> out;
    // Written as a negated comparison so that NaN is rejected along with negative radii; zero
    // passes and tests a single point.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) return out;
    syncBodies();
    b2CircleShape probe;
    probe.m_p = toB2(center);
    probe.m_radius = radius;
    b2AABB box;
    box.lowerBound = toB2(center - Vec2{radius, radius});
    box.upperBound = toB2(center + Vec2{radius, radius});
    AabbCollector collector;
    world_->QueryAABB(&collector, box);
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* f : collector.found) {
        Collider2D* c = phys::colliderOf(f);
        if (!c || !c->isActiveInScene() || (f->IsSensor() && !includeTriggers)) continue;
        // The probe's centre is already in world coordinates, hence the identity transform on its
        // side.
        if (b2TestOverlap(&probe, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out.push_back(c);
    }
    return out;
}

RaycastHit2D Physics::raycast(Vec2 origin, Vec2 direction, float distance, bool includeTriggers) {
    Vec2 dir = direction.normalized();
    if (dir == Vec2{} || !(distance > 0.0f) || !std::isfinite(distance)) return {};
    syncBodies();
    ClosestRay ray(includeTriggers);
    world_->RayCast(&ray, toB2(origin), toB2(origin + dir * distance));
    // The fraction is relative to the full ray, whose length is distance because dir is a unit
    // vector: 0.25 of an 8-unit ray gives 2.
    if (ray.hit.collider) ray.hit.distance = ray.fraction * distance;
    return ray.hit;
}

void Physics::forEachStaticCollider(const std::function<void(Collider2D&)>& fn) {
    syncScene();
    std::vector<Ref<Collider2D>> list;
    for (auto* c : colliders_)
        if (c->isActiveInScene() && !c->isTrigger && c->isStatic()) list.emplace_back(c);
    // An earlier call of fn may have removed or hidden a listed collider, so each is resolved and
    // checked again just before its turn.
    for (const auto& ref : list)
        if (Collider2D* c = ref.get(); c && c->isActiveInScene()) fn(*c);
}

} // namespace seven
