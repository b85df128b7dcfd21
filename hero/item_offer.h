// What the hero can take from an object in its reach: the item pickups and consumable pickups
// of a battle level implement this, and the hero reads the offered item through it.
#pragma once

#include "data/content_records.h"

class ItemOffer {
  public:
    virtual ~ItemOffer() = default;
    /// The item lying here, or nullptr when the pickup holds none.
    virtual const Item* offeredItem() const = 0;
};
