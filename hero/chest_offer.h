// What the hero opens with the action button: the chests of a battle level implement this
// (they are not built yet), and the hero opens the one it stands by through it.
#pragma once

#include "engine/core/object.h"

class ChestOffer {
  public:
    virtual ~ChestOffer() = default;
    /// Opens the chest (the hero pressed the action button by it).
    virtual void OpenChest() = 0;
};

/// The first component of `o` that is a chest, or nullptr.
inline ChestOffer* findChest(seven::GameObject& o) {
    for (const auto& c : o.components())
        if (auto* ch = dynamic_cast<ChestOffer*>(c.get())) return ch;
    return nullptr;
}
