// What objects in the hero's reach offer it. The item and consumable pickups, the chests and
// the alatyr dig spots of a battle level implement these; the hero finds them on the object
// its reference holds (itemToPickup, itemToUse, digSpot) and never needs their classes.
#pragma once

#include "data/content_records.h"

class ItemOffer {
  public:
    virtual ~ItemOffer() = default;
    /// The item lying here, or nullptr when the pickup holds none.
    virtual const Item* offeredItem() const = 0;
};

/// A chest the hero can open with the action button.
class ChestOffer {
  public:
    virtual ~ChestOffer() = default;
    /// Opens the chest the first time; does nothing after.
    virtual void OpenChest() = 0;
};

/// A place the hero can dig with the action button.
class DigOffer {
  public:
    virtual ~DigOffer() = default;
    /// One dig; does nothing once the place is dug out.
    virtual void Dig() = 0;
};
