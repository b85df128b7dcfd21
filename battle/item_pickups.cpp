/*
 * Offers what lies on the ground to the hero without taking it: entering the trigger sets the
 * object, the fireID and the action button, and leaving resets the same three. The picture is a
 * separate path, in which onEnable calls the concrete pickup's showItem, which chooses the names
 * and leaves the display to showOn.
 */
#include "battle/item_pickups.h"

#include "engine/core/describe.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "hero/player_controller.h"

using namespace seven;

namespace {
// The fields both pickups share.
template <class T> void describeOffer(Describer<T>& d) {
    d.field("item", &ItemPickupBase::item, "What lies here (an Item by asset path or identity number).");
    d.field("itemGO", &ItemPickupBase::itemGO,
            "Handed to the hero as the thing to pick up; must carry this component. Empty: this object.");
}
} // namespace

SEVEN_DESCRIBE(PickupItem) {
    describeOffer(d);
    d.field("skeleton", &PickupItem::skeleton, "Shows the item on that figure's skeleton.");
}

SEVEN_REGISTER_COMPONENT(PickupItem);

SEVEN_DESCRIBE(pickupConsumable) {
    describeOffer(d);
    d.field("image", &pickupConsumable::image, "Shows the item's icon.");
}

SEVEN_REGISTER_COMPONENT(pickupConsumable);

void ItemPickupBase::awake() {
    // The hero reads the offer off the object it is handed.
    if (!itemGO) itemGO.reset(&gameObject());
}

void ItemPickupBase::onEnable() {
    showItem();
}

// A figure takes precedence over a sprite: if one is found but has no skeleton, nothing changes
// and the sprite is not tried.
void ItemPickupBase::showOn(GameObject* o, const std::string& name, const std::string& fallback) {
    if (!o) return;
    if (auto* figure = o->getComponentInChildren<SkeletonFigure>()) {
        Skeleton* sk = figure->skeleton();
        if (!sk) return;
        // The fallback is tried only when setSkin returns false for the first name and a second
        // one was given.
        if (!sk->setSkin(name) && !fallback.empty()) sk->setSkin(fallback);
        figure->applyState();
    } else if (auto* sprite = o->getComponentInChildren<SpriteRenderer>()) {
        sprite->sprite = name;
    }
}

void ItemPickupBase::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    // awake() has filled an empty itemGO by now, so this is the scene's choice or the pickup
    // itself.
    hero->itemToPickup = itemGO;
    hero->fireID = fireIdOffered();
    hero->ActionButtonChange(1);
}

void ItemPickupBase::onTriggerExit(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero->itemToPickup.reset();
    hero->fireID = 0;
    hero->ActionButtonChange(0);
}

void PickupItem::showItem() {
    if (const Item* it = item.get()) showOn(skeleton.get(), it->skinPhrase, it->icon);
}

void pickupConsumable::showItem() {
    // The asset path serves only as a figure's second skin name; a sprite gets the icon alone.
    if (const Item* it = item.get()) showOn(image.get(), it->icon, it->assetPath);
}
