// The hero's wounds, honey jars, full heal and death.
#include "battle/level_manager.h"
#include "battle/level_randomizer.h"
#include "data/save_files.h"
#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/player_controller.h"

using namespace seven;

void PlayerController::TakeDamage(float amount) {
    if (isDead || isGodModeOn) return;
    setAnimBool("isDamage", true);
    playSound(getHitAudio.get());
    if (!isDashing) {
        statsROD.currentHealth = std::max(statsROD.currentHealth - amount, 0.0f);
        HPnumsUpdate();
    }
    if (statsROD.currentHealth < 1.0f) startSequence(Die());
    startSequence(DamageNumbers(amount));
}

Seq PlayerController::DamageNumbers(float) {
    if (dmgNumVFX.empty()) co_return;
    Random r = world().context().random().fork();
    auto k = static_cast<std::size_t>(r.range(0, static_cast<int>(dmgNumVFX.size())));
    Ref<GameObject> fx = dmgNumVFX[k];
    if (fx) fx->setActive(true);
    Cleanup hidden([fx] {
        if (fx) fx->setActive(false);
    });
    co_await wait(1.0f);
}

void PlayerController::Heal() {
    if (statsROD.honeyJarStatus < 1) return;
    if (canHeal) {
        setAnimBool("HealTrigger", true);
        playSound(drinkHoneyAudio.get());
        statsROD.honeyJarStatus -= 1;
        SetHealingIcon();
    }
    startSequence(HealMe());
}

Seq PlayerController::HealMe() {
    co_await wait(healDelay);
    statsROD.currentHealth =
        std::min(statsROD.currentHealth + static_cast<float>(healAmount), statsROD.maxHealth);
    HPnumsUpdate();
}

void PlayerController::FullHeal() {
    setAnimBool("HealTrigger", true);
    statsROD.currentHealth = statsROD.maxHealth;
    HPnumsUpdate();
}

void PlayerController::KillMe() {
    // A hero already dying does not start a second death.
    if (isDead) return;
    startSequence(Die());
}

Seq PlayerController::Die() {
    isDead = true;
    setAnimBool("isAlive", false);
    for (GameObject* enemy : world().findAllWithTag(tags::kEnemy))
        if (auto* agent = dynamic_cast<Behaviour*>(enemy->getComponentByName("NavAgent")))
            agent->setEnabled(false);
    canMove = false;
    if (auto* body = rb.get()) {
        body->constraints = RigidbodyConstraints2D::FreezeAll;
        body->setVelocity({});
    }
    setAnimBool("clearBuffs", true);
    setAnimBool("isPoison", false);
    setAnimBool("isThunder", false);
    setAnimBool("isDead", true);
    playSound(deathAudio.get());
    co_await wait(4.5f);
    if (auto* lm = levelManager.get()) lm->PlayTransitionLogo();
    co_await wait(1.6f);

    // Hiding the hero ends its other sequences; this one runs on to its end in this frame.
    if (auto* me = thisGO.get()) me->setActive(false);
    EndRun();
    world().loadScene("Leaderboard");
}

void PlayerController::EndRun() {
    // The death's files (the hero's four, the leaderboard, the run map) are one save.
    auto batch = world().context().saves().batch();
    LoadFromJsonReset();
    LoadFromJsonSkinReset();
    SaveToJson();
    LoadFromJsonRoadmap();
    leaderboard.currentStep = roadmap.currentStep;
    SaveToJsonLeaderboard();
    if (auto* lr = levelRandomizer.get()) {
        lr->ResetRM();
        return;
    }
    // A scene without a level chooser resets the run map file itself, the same way.
    roadmap.currentRoad.fill(0);
    roadmap.isNew = true;
    roadmap.currentStep = 0;
    kRoadmapDataSave.save(world().context(), roadmap);
}
