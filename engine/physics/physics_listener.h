// Box2D's contact callbacks, forwarded to the Physics trigger bookkeeping (physics module only).
// Nothing here acts on the scene: it only records.
#pragma once

#include <cstdint>
#include <utility>

#include <box2d/box2d.h>

#include "engine/physics/physics.h"

namespace seven {

namespace phys {
/// The collider a fixture was built for.
inline Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
/// The key of a collider pair: the two serial numbers, smaller first.
inline std::pair<std::uint64_t, std::uint64_t> pairKey(std::uint64_t a, std::uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}
} // namespace phys

class Physics::Listener : public b2ContactListener {
  public:
    explicit Listener(Physics& physics) : physics_(physics) {}

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        physics_.pairBegan(phys::colliderOf(a), phys::colliderOf(b));
    }
    void EndContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        physics_.pairEnded(phys::colliderOf(a), phys::colliderOf(b));
    }

  private:
    Physics& physics_;
};

} // namespace seven
