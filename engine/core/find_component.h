// Finding a component by its type in a world, for code that needs "the" one of a kind (the
// battle director, the main camera's manager) without knowing its object's name.
#pragma once

#include "engine/core/world.h"

namespace seven {

/// The first component of type T (or derived) on a live object of the world, entered or not;
/// nullptr when there is none. Walks every object: call it at set-up, not every frame.
template <class T> T* findComponent(const World& world) {
    for (const auto& o : world.objects())
        if (!o->removed())
            if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
}

} // namespace seven
