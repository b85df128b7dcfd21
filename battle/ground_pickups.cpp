/*
 * Turns a touch on a trigger area into an effect on the hero: each handler asks
 * PlayerController::entering for the hero behind the collider and ignores a touch that yields
 * none. Gold and alatyr are credited before their object is destroyed, while the rock stays and
 * heals again. The perk is set up over awake and start, and its touch hands the removal to a timed
 * sequence.
 */
#include "battle/ground_pickups.h"

#include "engine/core/describe.h"
#include "engine/core/format.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(GoldPickUp) {
    d.field("amount", &GoldPickUp::amount, "Gold given.");
}

SEVEN_REGISTER_COMPONENT(GoldPickUp);

SEVEN_DESCRIBE(AlatyrPickUp) {
    d.field("amount", &AlatyrPickUp::amount, "Alatyr given; shown as \"<amount> Alatyr\".");
    d.field("amountText", &AlatyrPickUp::amountText, "Shows the amount (a WorldLabel hangs over the stone).");
    d.field("dropSpeed", &AlatyrPickUp::dropSpeed, "Carried.");
}

SEVEN_REGISTER_COMPONENT(AlatyrPickUp);

SEVEN_DESCRIBE(HealingRock) {}

SEVEN_REGISTER_COMPONENT(HealingRock);

SEVEN_DESCRIBE(PerkPickup) {
    d.field("target", &PerkPickup::target, "The hero's object, stored on touch; unread.");
    d.field("animator", &PerkPickup::animator,
            "The perk's animation; empty: the one on this object or below.");
    d.field("perkID", &PerkPickup::perkID, "Unread.");
}

SEVEN_REGISTER_COMPONENT(PerkPickup);

void GoldPickUp::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero->GoldPickup(amount);
    // Removed at once: a second notification in this step finds it gone.
    world().destroy(&gameObject());
}

void AlatyrPickUp::start() {
    // Written once, so an amount changed later is still what the touch credits but not what the
    // label shows.
    if (Label* l = amountText.get()) l->text = shortestNumber(amount) + " Alatyr";
}

void AlatyrPickUp::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero->AlatyrPickup(amount);
    world().destroy(&gameObject());
}

void HealingRock::onTriggerEnter(Collider2D& other) {
    if (PlayerController* hero = PlayerController::entering(other)) hero->FullHeal();
}

void PerkPickup::awake() {
    // An animator set in the scene wins. The search runs here so that start() already has one to
    // set hovering.
    if (!animator) animator.reset(gameObject().getComponentInChildren<Animator>());
}

void PerkPickup::start() {
    if (Animator* a = animator.get()) a->setBool("isHover", true);
}

void PerkPickup::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    target.reset(&hero->gameObject());
    if (Animator* a = animator.get()) a->setBool("isBoon", true);
    startSequence(Vanish());
}

Seq PerkPickup::Vanish() {
    // Destroying the perk in the touch handler, as the gold does, would cut off the animation just
    // started.
    co_await wait(kVanishAfter);
    world().destroy(&gameObject());
}
