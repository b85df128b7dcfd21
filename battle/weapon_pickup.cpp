/*
 * Copies a weapon's numbers and sprite to its pickup, then shows or hides a popup as the hero
 * comes and goes. The popup's actions arrive through the registered ClosePopup and PickupItem.
 */
#include "battle/weapon_pickup.h"

#include "combat/weapon_manager.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(WeaponPickup) {
    d.field("item", &WeaponPickup::item, "A weapon object carrying a WeaponManager.");
    d.field("wpnDamage", &WeaponPickup::wpnDamage, "Copied from the weapon on the first frame.");
    d.field("wpnSpeed", &WeaponPickup::wpnSpeed, "Copied from the weapon on the first frame.");
    d.field("wpnCooldown", &WeaponPickup::wpnCooldown,
            "The weapon's attackCooldown, copied on the first frame.");
    d.field("itemGraphic", &WeaponPickup::itemGraphic, "The weapon's picture on the ground.");
    d.field("itemSpriteRenderer", &WeaponPickup::itemSpriteRenderer, "Shows the weapon's sprite.");
    d.field("runes", &WeaponPickup::runes, "Rune decorations; the first two break with it.");
    d.field("logPopup", &WeaponPickup::logPopup, "The popup.");
    d.field("target", &WeaponPickup::target, "The hero's object, stored on touch; unread.");
    d.op("ClosePopup", &WeaponPickup::ClosePopup);
    d.op("PickupItem", &WeaponPickup::PickupItem);
}

SEVEN_REGISTER_COMPONENT(WeaponPickup);

namespace {
constexpr std::size_t kRunesBroken = 2;

// An empty reference is skipped, here and in remove, so a scene may leave out the popup or the
// picture.
void show(const Ref<GameObject>& o, bool on) {
    if (auto* obj = o.get()) obj->setActive(on);
}
void remove(World& w, const Ref<GameObject>& o) {
    if (auto* obj = o.get()) w.destroy(obj);
}
} // namespace

// Copies once, so later changes to the weapon do not reach the pickup. Without a WeaponManager on
// the item or below it, the three numbers and the sprite keep what the scene gave them.
void WeaponPickup::start() {
    GameObject* weapon = item.get();
    auto* wm = weapon ? weapon->getComponentInChildren<WeaponManager>() : nullptr;
    if (!wm) return;
    wpnDamage = wm->wpnDamage;
    wpnSpeed = wm->wpnSpeed;
    wpnCooldown = wm->attackCooldown;
    // Both renderers must be present; otherwise the ground picture keeps its own sprite, though
    // the numbers are already copied.
    if (SpriteRenderer* to = itemSpriteRenderer.get())
        if (SpriteRenderer* from = wm->spriteRenderer.get()) to->sprite = from->sprite;
}

void WeaponPickup::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    // Leaving does not clear this, so it still refers to the hero after the popup is hidden.
    target.reset(&hero->gameObject());
    show(logPopup, true);
}

void WeaponPickup::onTriggerExit(Collider2D& other) {
    if (PlayerController::entering(other)) show(logPopup, false);
}

void WeaponPickup::ClosePopup() {
    show(logPopup, false);
}

void WeaponPickup::PickupItem() {
    remove(world(), logPopup);
    remove(world(), itemGraphic);
    log::info("weapon destroyed");
    if (runes.size() < kRunesBroken)
        log::info("WeaponPickup on '" + gameObject().name + "' has " + std::to_string(runes.size()) +
                  " runes; two break with the weapon");
    // Both bounds are needed: with one rune the loop stops after index 0 instead of reading past
    // the end, and with three it removes 0 and 1 and leaves index 2 standing.
    for (std::size_t i = 0; i < kRunesBroken && i < runes.size(); ++i)
        remove(world(), runes[i]);
}
