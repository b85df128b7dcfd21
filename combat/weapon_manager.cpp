/*
 * Turns an object tagged as an enemy entering the weapon's trigger into one complete blow.
 * onTriggerEnter stores the collider in `target` and starts Attack, which refreshes the damage
 * range from the hero, rolls damage, rolls for a critical and then wounds, sounds, shakes and
 * applies the blessing. The steps pass their results through the fields `damageMin`, `damageMax`,
 * `damage` and `isCriticalStrike`, so their order matters. Dig works on the same `target`, while
 * Pickup only hides the weapon after a delay.
 */
#include "combat/weapon_manager.h"

#include "data/tags.h"
#include "engine/core/describe.h"

#include <string>
#include <utility>

#include "combat/camera_manager.h"
#include "combat/dig_spot.h"
#include "combat/enemy_controller.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "hero/player_controller.h"
#include "presentation/audio_manager.h"

using namespace seven;

SEVEN_DESCRIBE(WeaponManager) {
    d.field("itemStats", &WeaponManager::itemStats, "Kept with the weapon.");
    d.field("itemSlotID", &WeaponManager::itemSlotID, "Kept with the weapon.");
    d.field("itemCollider", &WeaponManager::itemCollider, "The weapon's own collider; Pickup disables it.");
    d.field("wpnID", &WeaponManager::wpnID, "Kept with the weapon.");
    d.field("wpnDamage", &WeaponManager::wpnDamage, "Kept; read by weapon pickups.");
    d.field("damageMin", &WeaponManager::damageMin, "Lower bound of the damage roll, included.");
    d.field("damageMax", &WeaponManager::damageMax, "Upper bound of the damage roll, excluded.");
    d.field("damage", &WeaponManager::damage, "Damage of the last blow, after a critical doubling.");
    d.field("wpnSpeed", &WeaponManager::wpnSpeed, "Kept; read by weapon pickups.");
    d.field("target", &WeaponManager::target, "Collider of the enemy that entered last.");
    d.field("isAttacking", &WeaponManager::isAttacking, "Kept with the weapon.");
    d.field("attackCooldown", &WeaponManager::attackCooldown, "Kept; read by weapon pickups.");
    d.field("path", &WeaponManager::path, "Skin name of the weapon's look (kept).");
    d.field("spriteRenderer", &WeaponManager::spriteRenderer, "The weapon's picture; Pickup hides it.");
    d.field("playerController", &WeaponManager::playerController);
    d.field("itemIcon", &WeaponManager::itemIcon, "Kept with the weapon (content path of a picture).");
    d.field("isPoison", &WeaponManager::isPoison, "Veles's blessing: every blow poisons.");
    d.field("isElectrified", &WeaponManager::isElectrified, "Perun's blessing: every blow electrifies.");
    d.field("cameraManager", &WeaponManager::cameraManager,
            "the camera's hit feedback; empty: the one tagged \"MainCamera\"")
        .fromTag(tags::kMainCamera)
        .required();
    d.field("shakeIntensity", &WeaponManager::shakeIntensity,
            "Shake amplitude of an ordinary blow, world units.");
    d.field("shakeIntensityCritical", &WeaponManager::shakeIntensityCritical,
            "Shake amplitude of a critical strike.");
    d.field("shakeTime", &WeaponManager::shakeTime, "Shake duration of either, seconds.");
    d.field("isCriticalStrike", &WeaponManager::isCriticalStrike, "Whether the last blow was critical.");
    d.field("audioPlayer_hit", &WeaponManager::audioPlayer_hit,
            "Carries the AudioManager of the impact sound.");
    d.op("GetData", &WeaponManager::GetData);
    d.op("GetPoison", &WeaponManager::GetPoison);
    d.op("GetElectrified", &WeaponManager::GetElectrified);
    d.op("CriticalRoll", &WeaponManager::CriticalRoll);
    d.op("Dig", &WeaponManager::Dig);
    d.op("Pickup", &WeaponManager::Pickup);
}

SEVEN_REGISTER_COMPONENT(WeaponManager);

// Prefers the linked object and falls back to the player tag. The found object is not stored, so
// the search repeats on each call while the link is empty. Null when there is no such object or it
// has no PlayerController.
PlayerController* WeaponManager::hero() {
    GameObject* h = playerController.get();
    if (!h) h = world().findWithTag(tags::kPlayer);
    return h ? h->getComponent<PlayerController>() : nullptr;
}

void WeaponManager::start() {
    // Content links it at load; objects made by code find it here.
    if (!cameraManager)
        if (GameObject* c = world().findWithTag(tags::kMainCamera))
            cameraManager.reset(c->getComponent<CameraManager>());
}

// Without a hero both bounds keep their earlier values, so the weapon still rolls with what it
// had. With one, they are overwritten at every blow.
void WeaponManager::GetData() {
    PlayerController* pc = hero();
    if (!pc) return;
    damageMin = pc->statsROD.damageMin;
    damageMax = pc->statsROD.damageMax;
}

// Works on local copies, so a swap leaves the fields as they were. Bounds 10 and 15 give 10 to 14,
// and so do 15 and 10.
void WeaponManager::RandomDamage() {
    int lo = damageMin, hi = damageMax;
    // A range written upside down (a broken item or save) still rolls inside its two bounds.
    if (lo > hi) std::swap(lo, hi);
    damage = world().context().random().fork().range(lo, hi);
}

// Doubles `damage` in place, so it must follow RandomDamage: a roll of 12 becomes 24, and a second
// call without a new roll could double it again. The draw is one of 0 to 4, and only 0 is
// critical.
void WeaponManager::CriticalRoll() {
    if (world().context().random().fork().range(0, 5) == 0) {
        isCriticalStrike = true;
        damage *= 2;
        log::info("this is " + std::to_string(damage) + "critical strike!");
    } else {
        // Cleared explicitly, because Attack reads the flag for the critical display and the shake
        // strength, and an earlier critical would otherwise carry over.
        isCriticalStrike = false;
    }
}

// Each blessing clears the other, so a weapon charged through these two methods carries one at a
// time; the latest wins.
void WeaponManager::GetPoison() {
    isPoison = true;
    isElectrified = false;
}

void WeaponManager::GetElectrified() {
    isElectrified = true;
    isPoison = false;
}

void WeaponManager::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != tags::kEnemy) return;
    // Must be set before the sequence starts, since Attack takes its victim from this field.
    target.reset(&other);
    startSequence(Attack());
}

Seq WeaponManager::Attack() {
    // Everything up to the wait runs inside the trigger notification, so each enemy that
    // enters is struck with rolls of its own even when several enter in one step.
    Ref<GameObject> struck(target ? &target->gameObject() : nullptr);
    GetData();
    RandomDamage();
    CriticalRoll();
    if (GameObject* e = struck.get())
        if (auto* enemy = e->getComponent<EnemyController>()) {
            // The wound comes before the critical display and uses the damage already doubled.
            enemy->TakeDamage(static_cast<float>(damage));
            if (isCriticalStrike) enemy->ShowCritical();
        }
    if (GameObject* a = audioPlayer_hit.get())
        if (auto* am = a->getComponent<AudioManager>()) am->Play();
    if (CameraManager* cm = cameraManager.get())
        cm->Shake(isCriticalStrike ? shakeIntensityCritical : shakeIntensity, shakeTime);
    // The object is looked up again through the reference instead of reusing the earlier pointer,
    // so an enemy that is gone after its wound is skipped.
    if (GameObject* e = struck.get())
        if (auto* enemy = e->getComponent<EnemyController>()) {
            if (isPoison) enemy->GetPoisoned();
            if (isElectrified) enemy->GetElectrified();
        }
    // Nothing follows this wait, and it does not hold back the next blow: onTriggerEnter starts a
    // new sequence without checking for a running one.
    co_await wait(1.0f);
}

// The digging happens before the wait. With no target, or no dig spot found for it, only the
// second passes.
Seq WeaponManager::Dig() {
    if (Collider2D* t = target.get())
        if (DigSpot* spot = findDigSpot(t->gameObject())) spot->Dig();
    co_await wait(1.0f);
}

Seq WeaponManager::Pickup() {
    // Both references are resolved after the wait, so a component that disappears meanwhile is
    // simply passed over.
    co_await wait(1.0f);
    if (auto* s = spriteRenderer.get()) s->enabled = false;
    if (auto* c = itemCollider.get()) c->setEnabled(false);
}
