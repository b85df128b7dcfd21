// The enemy's chase, facing, waking and attack cycle.
#include "combat/enemy_controller.h"

#include <cmath>

#include "combat/overcolor_effector.h"
#include "engine/anim/animator.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"
#include "presentation/audio_manager.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(EnemyController);

void EnemyController::awake() {
    levelManager.reset(world().find("LevelManager"));
    if (!playerGO) playerGO.reset(world().findWithTag("Player"));
}

void EnemyController::start() {
    if (auto* a = gameObject().getComponent<Animator>()) animator.reset(a);
    if (auto* o = gameObject().getComponent<OvercolorEffector>()) damageEffect.reset(o);
    if (auto* s = gameObject().getComponent<SpriteRenderer>()) m_SpriteRenderer.reset(s);
    if (!pathAgent) pathAgent.reset(gameObject().getComponent<NavAgent>());
    if (creature) {
        CurrentHealth = static_cast<float>(creature->maxHealth);
    } else {
        // A template without its kind: a creature that falls to the first blow and never strikes.
        log::warning("EnemyController on " + gameObject().name + ": no creature record; health 1");
        CurrentHealth = 1.0f;
    }
    startSequence(Appear());
}

bool EnemyController::heroIsDead() const {
    GameObject* h = playerGO.get();
    auto* pc = h ? h->getComponent<PlayerController>() : nullptr;
    return pc && pc->isDead;
}

void EnemyController::update() {
    // An enemy made before the hero (scene order) finds it once the hero is there.
    if (!playerGO) playerGO.reset(world().findWithTag("Player"));
    GameObject* hero = playerGO.get();
    if (hero) {
        Vec2 d = hero->position() - gameObject().position();
        distanceToPlayer = std::sqrt(d.x * d.x + d.y * d.y);
    }
    if (hero && distanceToPlayer < inRangeDistance && !heroIsDead()) {
        inRange = true;
        if (!isDead && !attack_.running()) attack_ = startSequence(Attack());
    } else {
        inRange = false;
    }
    faceVelocity();
}

void EnemyController::faceVelocity() {
    if (NavAgent* a = pathAgent.get()) direction = a->desiredVelocity();
    if (direction.x == 0.0f) return;
    // Moving right mirrors artwork that faces left (isDrawRight 1); the number group and the
    // label are mirrored back so that their text reads the right way.
    float s = direction.x > 0.0f ? -1.0f : 1.0f;
    float side = s * static_cast<float>(isDrawRight);
    gameObject().transform.localScale = {side * shrinkMod, shrinkMod};
    if (GameObject* g = dmgNumVFXgrp.get())
        g->transform.localScale = {0.25f * side * shrinkMod, 0.25f * shrinkMod};
    if (Label* l = dmgTakenText.get()) l->gameObject().transform.localScale = {side, 1.0f};
}

void EnemyController::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != "Player") return;
    target.reset(&other);
    if (!isActivated && !isDead) {
        isActivated = true;
        setAnimBool("activate", true);
    }
}

Seq EnemyController::Appear() {
    // Hidden before the half second is up, the body is shown with the creature when it returns.
    Cleanup shown([this] {
        if (GameObject* b = body.get()) b->setActive(true);
    });
    co_await wait(0.5f);
}

Seq EnemyController::Attack() {
    isAttacking = true;
    // Cut short (the creature hidden or removed), the attack still ends, so the next can begin.
    Cleanup ended([this] {
        isAttacking = false;
        setAnimBool("attack", false);
    });
    setAnimInt("attackID", world().context().random().fork().range(0, numOfAttacks));
    co_await wait(creature ? static_cast<float>(creature->attackSpeed) : 0.0f);
    setAnimBool("attack", true);
    co_await wait(creature ? static_cast<float>(creature->attackCooldown) : 0.0f);
}

void EnemyController::Hit() {
    if (!inRange || !creature) return;
    GameObject* h = playerGO.get();
    if (auto* pc = h ? h->getComponent<PlayerController>() : nullptr)
        pc->TakeDamage(static_cast<float>(creature->damage));
}

void EnemyController::HitTarget() {
    if (!inRange || !creature) return;
    Hit();
    playSound(attackAudio.get());
}

NavAgent* EnemyController::agent() {
    if (NavAgent* a = pathAgent.get()) return a;
    return gameObject().getComponent<NavAgent>();
}

void EnemyController::setAnimBool(const char* name, bool value) {
    if (Animator* a = animator.get()) a->SetBool(name, value);
}

void EnemyController::setAnimInt(const char* name, int value) {
    if (Animator* a = animator.get()) a->SetInteger(name, value);
}

void EnemyController::playSound(GameObject* carrier) {
    if (!carrier) return;
    if (auto* am = carrier->getComponent<AudioManager>()) am->startSequence(am->PlayMe());
}

bool EnemyController::invoke(std::string_view op, const OpArg& arg) {
    static const OpTable<EnemyController> table{{"HitTarget", &EnemyController::HitTarget},
                                                {"Hit", &EnemyController::Hit},
                                                {"TakeDamage", &EnemyController::TakeDamage},
                                                {"GetPoisoned", &EnemyController::GetPoisoned},
                                                {"GetElectrified", &EnemyController::GetElectrified}};
    return table.call(*this, op, arg);
}
