// Things lying in a level that the hero takes with the action button: an item (equipment)
// or a consumable. Stepping near one offers it (the pick-up picture shows); the hero's own
// PickupItem / PickupConsumable take it and remove the object; stepping away clears the offer.
#pragma once

#include "data/content_records.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/render/sprite_renderer.h"
#include "hero/item_offer.h"

class PlayerController;

/// Shared by both pickups: the offer to the hero while it stands in the trigger area.
/// Scene keys: "item" (an Item by path or identity number), "itemGO" (the object handed to
/// the hero; it must carry this component; empty: this object), "image" (shows the item's
/// icon when shown; optional).
class ItemPickupBase : public seven::Behaviour, public ItemOffer {
  public:
    seven::ContentRef<Item> item;            ///< What lies here; a chest sets it before showing the pickup.
    seven::Ref<seven::GameObject> itemGO;    ///< Handed to the hero as the thing to pick up.
    seven::Ref<seven::SpriteRenderer> image; ///< Shows the item's icon.

    const Item* offeredItem() const override { return item.get(); }
    /// Shows the item's icon in `image` (the pickup does it whenever it is shown).
    void ShowIcon();

  protected:
    /// fireID the hero gets while this is in reach (1 item, 3 consumable).
    virtual int fireIdOffered() const = 0;
    void awake() override;
    void onEnable() override;
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;
};

/// Equipment lying on the ground: the hero equips it or puts it in the backpack (fireID 1).
/// Extra scene key: "skeleton" (an object whose figure shows the item's skin; optional).
class PickupItem : public ItemPickupBase {
    SEVEN_COMPONENT(PickupItem)
  public:
    seven::Ref<seven::GameObject> skeleton; ///< Shows the item on that figure's skeleton.

    template <class V> void reflect(V& v) {
        v("item", item);
        v("itemGO", itemGO);
        v("skeleton", skeleton);
        v("image", image);
    }

  protected:
    int fireIdOffered() const override { return 1; }
    void start() override;
};

/// A consumable lying on the ground: the hero drinks it (fireID 3), which raises its maximum
/// health and heals by the item's health.
class pickupConsumable : public ItemPickupBase {
    SEVEN_COMPONENT(pickupConsumable)
  public:
    template <class V> void reflect(V& v) {
        v("item", item);
        v("itemGO", itemGO);
        v("image", image);
    }

  protected:
    int fireIdOffered() const override { return 3; }
};
