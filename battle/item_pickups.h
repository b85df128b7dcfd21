// Things lying in a level that the hero takes with the action button: an item (equipment)
// or a consumable. Stepping near one offers it (the pick-up picture shows); the hero's own
// PickupItem / PickupConsumable take it and remove the object; stepping away clears the offer.
#pragma once

#include <string>

#include "data/content_records.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "hero/item_offer.h"

class PlayerController;

/// Shared by both pickups: the offer to the hero while it stands in the trigger area, and
/// the picture of what lies here, refreshed whenever the pickup is shown (a chest sets the
/// item of a hidden pickup and then shows it).
class ItemPickupBase : public seven::Behaviour, public ItemOffer {
  public:
    /// What lies here.
    seven::ContentRef<Item> item;
    /// Handed to the hero as the thing to pick up; must carry this component. Empty: this object.
    seven::Ref<seven::GameObject> itemGO;

    const Item* offeredItem() const override { return item.get(); }

  protected:
    /// fireID the hero gets while this is in reach (1 item, 3 consumable).
    virtual int fireIdOffered() const = 0;
    /// Puts the item's picture on the pickup's figure or sprite.
    virtual void showItem() = 0;
    /// Shows skin `name` (else `fallback`) on the figure of `o`, or the PNG `name` on its sprite.
    static void showOn(seven::GameObject* o, const std::string& name, const std::string& fallback);
    void awake() override;
    void onEnable() override;
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;
};

/// Equipment lying on the ground: the hero equips it or puts it in the backpack (fireID 1).
/// Scene keys: "item" (an Item by path or identity number), "itemGO", "skeleton" (an object
/// whose figure shows the item by its skinPhrase, or by its icon when the figure has no such
/// skin; optional).
class PickupItem : public ItemPickupBase {
    SEVEN_COMPONENT(PickupItem)
  public:
    seven::Ref<seven::GameObject> skeleton; ///< Shows the item on that figure's skeleton.

  protected:
    int fireIdOffered() const override { return 1; }
    void showItem() override;
};

/// A consumable lying on the ground: the hero drinks it (fireID 3), which raises its maximum
/// health and heals by the item's health. Scene keys: "item", "itemGO", "image" (an object
/// whose figure shows the item's icon skin, or whose sprite shows it as a PNG; optional).
class pickupConsumable : public ItemPickupBase {
    SEVEN_COMPONENT(pickupConsumable)
  public:
    seven::Ref<seven::GameObject> image; ///< Shows the item's icon.

  protected:
    int fireIdOffered() const override { return 3; }
    void showItem() override;
};
