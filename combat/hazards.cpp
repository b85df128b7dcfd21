/*
 * Reacts to the hero walking into a trigger area. Each handler asks PlayerController::entering who
 * came in and does nothing when it gets no hero back; the spike and the trap then wound him and
 * set an animation bool, while the attack area stores the collider. No timer runs here, so damage
 * falls once per entry, not for as long as he stands inside.
 */
#include "combat/hazards.h"

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(Spike) {
    d.field("animator", &Spike::animator, "The spike's animation; empty: the one on this object or below.");
    d.field("isAttacking", &Spike::isAttacking, "Set on the first wound; nothing clears or reads it.");
    d.field("damage", &Spike::damage, "Damage per entry.");
    d.field("attacked", &Spike::attacked, "While set, the spike does nothing.");
}

SEVEN_REGISTER_COMPONENT(Spike);

SEVEN_DESCRIBE(TrapController) {
    d.field("damage", &TrapController::damage, "Damage per entry.");
    d.field("animator", &TrapController::animator, "Optional: the trap's animation.");
}

SEVEN_REGISTER_COMPONENT(TrapController);

SEVEN_DESCRIBE(EnemyAttackManager) {
    d.field("target", &EnemyAttackManager::target, "The hero's collider that entered last; unread.");
}

SEVEN_REGISTER_COMPONENT(EnemyAttackManager);

void Spike::awake() {
    // An animator assigned in the scene wins; the search only fills an empty field.
    if (!animator) animator.reset(gameObject().getComponentInChildren<Animator>());
}

void Spike::onTriggerEnter(Collider2D& other) {
    if (attacked) return;
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero->TakeDamage(damage);
    if (Animator* a = animator.get()) a->setBool("isAttacking", true);
    isAttacking = true;
    attacked = false;
}

void TrapController::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero->TakeDamage(damage);
    log::info("oberwalem!!!");
    // Unlike the spike, the trap does not search for an animator; without one it still wounds.
    if (Animator* a = animator.get()) a->setBool("isAttacking", true);
}

void EnemyAttackManager::onTriggerEnter(Collider2D& other) {
    if (PlayerController::entering(other)) target.reset(&other);
}
