// Trigger bookkeeping: touching pairs, the notifications of a step, and their delivery.
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_listener.h"

namespace seven {

void Physics::pairBegan(Collider2D* a, Collider2D* b) {
    if (!a || !b) return;
    auto key = phys::pairKey(a->serial_, b->serial_);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) {
        // A rebuilt shape found its partner again: still touching, nothing to report.
        it->second.recheck = false;
        return;
    }
    // The trigger's side hears first.
    if (!a->built_.trigger && b->built_.trigger) std::swap(a, b);
    pairs_.emplace(key, Pair{a, b});
    events_.push_back({a, b, true});
}

void Physics::pairEnded(Collider2D* a, Collider2D* b) {
    if (!a || !b) return;
    auto it = pairs_.find(phys::pairKey(a->serial_, b->serial_));
    if (it == pairs_.end()) return;
    switch (mode_) {
    case Mode::Stepping:
        events_.push_back({it->second.a, it->second.b, false});
        pairs_.erase(it);
        break;
    case Mode::Rebuilding:
        it->second.recheck = true;
        recheckPending_ = true;
        break;
    default:
        // Hidden, disabled or removed: the pair is gone without a leave.
        pairs_.erase(it);
        break;
    }
}

void Physics::forgetPairs(const Collider2D& c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == c.serial_ || it->first.second == c.serial_)
            it = pairs_.erase(it);
        else
            ++it;
    }
}

void Physics::resolveRechecks() {
    if (!recheckPending_) return;
    recheckPending_ = false;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.recheck) {
            events_.push_back({it->second.a, it->second.b, false});
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

void Physics::deliver(bool enter, const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    Collider2D* s = self.get();
    if (!s) return;
    // The collider's own object hears, and so does its body's object when that is another one.
    std::vector<Ref<GameObject>> targets{&s->gameObject()};
    if (Rigidbody2D* rb = s->attachedRigidbody(); rb && &rb->gameObject() != &s->gameObject())
        targets.emplace_back(&rb->gameObject());

    for (const Ref<GameObject>& target : targets) {
        GameObject* obj = target.get();
        if (!obj) continue;
        // Handlers may add components or remove anything: walk a snapshot of weak references.
        std::vector<Ref<Behaviour>> listeners;
        for (const auto& comp : obj->components())
            if (comp->isBehaviour()) listeners.emplace_back(static_cast<Behaviour*>(comp.get()));
        for (const Ref<Behaviour>& ref : listeners) {
            Behaviour* b = ref.get();
            Collider2D* o = other.get();
            if (!b || !o || !self.get() || !obj->alive() || !obj->activeInHierarchy()) continue;
            if (!self->isActiveInScene() || !o->isActiveInScene()) return;
            if (enter)
                b->onTriggerEnter(*o);
            else
                b->onTriggerExit(*o);
        }
    }
}

void Physics::dispatchTriggers() {
    // Take the batch first: handlers may run queries or change the scene.
    std::vector<TriggerEvent> batch;
    batch.swap(events_);
    for (const TriggerEvent& e : batch) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        if (!a || !b || !a->isActiveInScene() || !b->isActiveInScene()) continue;
        deliver(e.enter, e.a, e.b);
        deliver(e.enter, e.b, e.a);
    }
}

} // namespace seven
