#include "combat/hazards.h"

#include "engine/core/log.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(Spike);
SEVEN_REGISTER_COMPONENT(TrapController);
SEVEN_REGISTER_COMPONENT(EnemyAttackManager);

void Spike::awake() {
    if (!animator) animator.reset(gameObject().getComponentInChildren<Animator>());
}

void Spike::onTriggerEnter(Collider2D& other) {
    if (attacked) return;
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero->TakeDamage(damage);
    if (Animator* a = animator.get()) a->SetBool("isAttacking", true);
    isAttacking = true;
    attacked = false;
}

void TrapController::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero->TakeDamage(damage);
    log::info("oberwalem!!!");
    if (Animator* a = animator.get()) a->SetBool("isAttacking", true);
}

void EnemyAttackManager::onTriggerEnter(Collider2D& other) {
    if (PlayerController::entering(other)) target.reset(&other);
}
