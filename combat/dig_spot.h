// What a weapon digs: the alatyr dig spots of a battle level implement this (they are not
// built yet), and a blow on an object that carries one digs it.
#pragma once

#include "engine/core/object.h"

class DigSpot {
  public:
    virtual ~DigSpot() = default;
    /// One dig by the hero's weapon.
    virtual void Dig() = 0;
};

/// The first component of `o` that is a dig spot, or nullptr.
inline DigSpot* findDigSpot(seven::GameObject& o) {
    for (const auto& c : o.components())
        if (auto* d = dynamic_cast<DigSpot*>(c.get())) return d;
    return nullptr;
}
