#include "battle/item_pickups.h"

#include "engine/physics/collider2d.h"
#include "engine/skeleton/skeleton_animation.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(PickupItem);
SEVEN_REGISTER_COMPONENT(pickupConsumable);

void ItemPickupBase::awake() {
    // The hero reads the offer off the object it is handed.
    if (!itemGO) itemGO.reset(&gameObject());
}

void ItemPickupBase::onEnable() {
    // A chest sets the item of a hidden pickup and then shows it.
    ShowIcon();
}

void ItemPickupBase::ShowIcon() {
    const Item* it = item.get();
    SpriteRenderer* r = image.get();
    if (!it || !r || it->icon.empty()) return;
    r->sprite = it->icon;
}

void ItemPickupBase::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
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

void PickupItem::start() {
    const Item* it = item.get();
    GameObject* s = skeleton.get();
    if (!it || !s) return;
    if (auto* figure = s->getComponentInChildren<SkeletonFigure>())
        if (Skeleton* sk = figure->skeleton()) {
            sk->setSkin(it->skinPhrase);
            figure->applyState();
        }
}
