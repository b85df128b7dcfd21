// The enemy's chase, facing, waking and attack cycle.
#include "combat/enemy_controller.h"

#include "data/tags.h"
#include "engine/core/describe.h"

#include <cmath>

#include "battle/level_manager.h"
#include "combat/overcolor_effector.h"
#include "engine/anim/animator.h"
#include "engine/core/context.h"
#include "engine/core/find_component.h"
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

SEVEN_DESCRIBE(EnemyController) {
    d.field("creature", &EnemyController::creature,
            "The enemy's kind (health, damage, timings, experience).");
    d.field("pathAgent", &EnemyController::pathAgent,
            "Steers the enemy; its desired velocity gives the facing.");
    d.field("direction", &EnemyController::direction, "The agent's desired velocity as last read.");
    d.field("isDrawRight", &EnemyController::isDrawRight, "Artwork facing: 1 faces left, -1 faces right.");
    d.field("shrinkMod", &EnemyController::shrinkMod, "Uniform size factor of the enemy's object.");
    d.field("distanceToPlayer", &EnemyController::distanceToPlayer,
            "Distance to the hero, world units (x and y).");
    d.field("inRangeDistance", &EnemyController::inRangeDistance, "Reach of the attack, world units.");
    d.field("playerGO", &EnemyController::playerGO, "The hero's object (found on creation).");
    d.field("numOfAttacks", &EnemyController::numOfAttacks, "Attack variants of the animation.");
    d.field("attackID", &EnemyController::attackID, "Kept with the enemy.");
    d.field("CurrentHealth", &EnemyController::CurrentHealth,
            "Remaining health; the kind's maxHealth at the start.");
    d.field("attackCooldown", &EnemyController::attackCooldown, "Kept (the kind's attackCooldown is used).");
    d.field("SliderHP", &EnemyController::SliderHP, "Kept with the enemy.");
    d.field("healthbar", &EnemyController::healthbar, "Kept with the enemy.");
    d.field("animator", &EnemyController::animator, "The enemy's animation (found on the first frame).");
    d.field("damageEffect", &EnemyController::damageEffect, "The hit flash (found on the first frame).");
    d.field("isAttacking", &EnemyController::isAttacking, "An attack sequence is under way.");
    d.field("target", &EnemyController::target, "Kept: the hero's collider that entered last.");
    d.field("colorCooldown", &EnemyController::colorCooldown, "Kept with the enemy.");
    d.field("inRange", &EnemyController::inRange, "The hero is within reach and alive.");
    d.field("isActivated", &EnemyController::isActivated,
            "Woken by the hero; templates clear it to start asleep.");
    d.field("isDead", &EnemyController::isDead, "Set once, by the blow that takes health below 1.");
    d.field("dmgNums", &EnemyController::dmgNums, "The damage number panel.");
    d.field("damageTaken", &EnemyController::damageTaken, "Kept with the enemy.");
    d.field("dmgTakenText", &EnemyController::dmgTakenText, "Shows the last damage taken.");
    d.field("dmgNumsShowDelay", &EnemyController::dmgNumsShowDelay, "Seconds before the panel shows.");
    d.field("dmgNumsShowTime", &EnemyController::dmgNumsShowTime, "Seconds the panel stays.");
    d.field("isPoisoned", &EnemyController::isPoisoned);
    d.field("numOfPoisonStacks", &EnemyController::numOfPoisonStacks,
            "Ticks per poisoning (every poisoning sets 5).");
    d.field("poisonGO", &EnemyController::poisonGO, "Shown while poisoned.");
    d.field("poisonDamage", &EnemyController::poisonDamage, "Damage of one poison tick.");
    d.field("poisonTickDelay", &EnemyController::poisonTickDelay, "Seconds between ticks.");
    d.field("isElectrified", &EnemyController::isElectrified);
    d.field("electrifiedGO", &EnemyController::electrifiedGO, "Shown while electrified.");
    d.field("electrifiedDelay", &EnemyController::electrifiedDelay, "Seconds an electrification lasts.");
    d.field("audioElectrified", &EnemyController::audioElectrified, "Carries the AudioManager of the buzz.");
    d.field("thundeStrike", &EnemyController::thundeStrike,
            "The thunder strike effect, made where it strikes.");
    d.field("thunderStrikeDamage", &EnemyController::thunderStrikeDamage);
    d.field("dieAudio", &EnemyController::dieAudio, "Death cry (AudioManager).");
    d.field("getHitAudio", &EnemyController::getHitAudio, "Hurt cry (AudioManager).");
    d.field("attackAudio", &EnemyController::attackAudio, "Attack sound (AudioManager).");
    d.field("expGive", &EnemyController::expGive, "Kept (the kind's expGive is used).");
    d.field("canMove", &EnemyController::canMove, "Cleared at death.");
    d.field("m_SpriteRenderer", &EnemyController::m_SpriteRenderer, "Found on the first frame.");
    d.field("m_NewColor", &EnemyController::m_NewColor, "Kept with the enemy.");
    d.field("attackGO", &EnemyController::attackGO, "Kept with the enemy.");
    d.field("appearVFX", &EnemyController::appearVFX, "Kept with the enemy.");
    d.field("deathVFX", &EnemyController::deathVFX, "Shown at death.");
    d.field("body", &EnemyController::body, "The visible body, hidden until Appear shows it.");
    d.field("collider2d", &EnemyController::collider2d, "Kept with the enemy.");
    d.field("dmgNumVFX", &EnemyController::dmgNumVFX, "Damage number effects.");
    d.field("dmgNumVFXgrp", &EnemyController::dmgNumVFXgrp, "Group of those effects; turned with the enemy.");
    d.field("levelManager", &EnemyController::levelManager,
            "the battle director; empty: the one in the scene")
        .byType();
    d.op("HitTarget", &EnemyController::HitTarget);
    d.op("Hit", &EnemyController::Hit);
    d.op("TakeDamage", &EnemyController::TakeDamage);
    d.op("GetPoisoned", &EnemyController::GetPoisoned);
    d.op("GetElectrified", &EnemyController::GetElectrified);
}

SEVEN_REGISTER_COMPONENT(EnemyController);

// References that are already set win; the searches only fill empty ones. The hero may still be
// missing here, which is why update repeats that search.
void EnemyController::awake() {
    if (!levelManager) levelManager.reset(findComponent<LevelManager>(world()));
    if (!playerGO) playerGO.reset(world().findWithTag(tags::kPlayer));
}

void EnemyController::start() {
    // These three differ from pathAgent: a component found on this object replaces a reference set
    // earlier, and the earlier one stays only if nothing is found.
    if (auto* a = gameObject().getComponent<Animator>()) animator.reset(a);
    if (auto* o = gameObject().getComponent<OvercolorEffector>()) damageEffect.reset(o);
    if (auto* s = gameObject().getComponent<SpriteRenderer>()) m_SpriteRenderer.reset(s);
    if (!pathAgent) pathAgent.reset(gameObject().getComponent<NavAgent>());
    if (creature) {
        // Overwrites whatever CurrentHealth held before, so the creature record decides the
        // starting health.
        CurrentHealth = static_cast<float>(creature->maxHealth);
    } else {
        // A template without its kind: a creature that falls to the first blow and never strikes.
        log::warning("EnemyController on " + gameObject().name + ": no creature record; health 1");
        CurrentHealth = 1.0f;
    }
    startSequence(Appear());
}

// A missing hero, or one without a PlayerController, counts as not dead, so callers must test
// separately that the hero exists, as update does.
bool EnemyController::heroIsDead() const {
    GameObject* h = playerGO.get();
    auto* pc = h ? h->getComponent<PlayerController>() : nullptr;
    return pc && pc->isDead;
}

void EnemyController::update() {
    // An enemy made before the hero (scene order) finds it once the hero is there.
    if (!playerGO) playerGO.reset(world().findWithTag(tags::kPlayer));
    GameObject* hero = playerGO.get();
    if (hero) {
        Vec2 d = hero->position() - gameObject().position();
        distanceToPlayer = std::sqrt(d.x * d.x + d.y * d.y);
    }
    // The distance is taken between the two objects' positions, and exactly inRangeDistance is
    // already out of reach. A dead hero also counts as out of range, which ends further attacks
    // and stops Hit from landing.
    if (hero && distanceToPlayer < inRangeDistance && !heroIsDead()) {
        inRange = true;
        // One attack at a time: the handle runs through the cooldown as well, so the next begins
        // only after that. A hero who leaves does not stop an attack under way; it plays out, but
        // its blow misses because inRange is false by then.
        if (!isDead && !attack_.running()) attack_ = startSequence(Attack());
    } else {
        inRange = false;
    }
    faceVelocity();
}

void EnemyController::faceVelocity() {
    if (NavAgent* a = pathAgent.get()) direction = a->desiredVelocity();
    // With no sideways motion the last facing is kept, so a creature that stops or walks straight
    // up does not flip.
    if (direction.x == 0.0f) return;
    // Moving right mirrors artwork that faces left (isDrawRight 1); the number group and the
    // label are mirrored back so that their text reads the right way.
    float s = direction.x > 0.0f ? -1.0f : 1.0f;
    // The product is the sign of the x scale. Moving right with artwork that faces left gives -1 *
    // 1 = -1, mirrored; with artwork that faces right it gives -1 * -1 = 1, as drawn.
    float side = s * static_cast<float>(isDrawRight);
    gameObject().transform.localScale = {side * shrinkMod, shrinkMod};
    // The group takes the same sign as the creature: under a mirrored parent -1 * -1 = 1, so the
    // numbers are not reversed. The 0.25 is the group's own size, on top of shrinkMod.
    if (GameObject* g = dmgNumVFXgrp.get())
        g->transform.localScale = {0.25f * side * shrinkMod, 0.25f * shrinkMod};
    if (Label* l = dmgTakenText.get()) l->gameObject().transform.localScale = {side, 1.0f};
}

void EnemyController::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != tags::kPlayer) return;
    // Recorded on each entry of the hero, even when the creature is already awake or dead; only
    // the waking below happens once.
    target.reset(&other);
    // Nothing in this method puts the creature back to sleep, so when the hero leaves and returns,
    // the animation is not triggered again.
    if (!isActivated && !isDead) {
        isActivated = true;
        setAnimBool("activate", true);
    }
}

Seq EnemyController::Appear() {
    // Hidden before the half second is up, the body is shown with the creature when it returns.
    Cleanup shown([this] {
        // This is the only place the sequence shows the body, and it runs when the sequence's
        // frame is torn down. A normal finish and an early stop therefore share one path.
        if (GameObject* b = body.get()) b->setActive(true);
    });
    // Nothing follows the wait: its end lets the Cleanup above do the work.
    co_await wait(0.5f);
}

// Times and animates one attack but deals no damage itself; that comes through Hit and HitTarget.
// With an attackSpeed of 1 and an attackCooldown of 2, the swing begins after 1 s and the next
// attack can start after 3 s at the earliest.
Seq EnemyController::Attack() {
    isAttacking = true;
    // Cut short (the creature hidden or removed), the attack still ends, so the next can begin.
    Cleanup ended([this] {
        isAttacking = false;
        setAnimBool("attack", false);
    });
    // The variant is set before "attack" is raised, so the animator already knows which swing to
    // play when that flag turns true.
    setAnimInt("attackID", world().context().random().fork().range(0, numOfAttacks));
    // The delay before the swing. Without a creature record both waits are 0.
    co_await wait(creature ? static_cast<float>(creature->attackSpeed) : 0.0f);
    setAnimBool("attack", true);
    // "attack" stays true for the whole cooldown and is lowered by the Cleanup when the sequence
    // ends.
    co_await wait(creature ? static_cast<float>(creature->attackCooldown) : 0.0f);
}

// Uses inRange as update last left it, so the reach is judged when the blow lands and not when the
// attack began: a hero who has stepped away by then takes nothing. The creature test guards the
// read of its damage.
void EnemyController::Hit() {
    if (!inRange || !creature) return;
    GameObject* h = playerGO.get();
    if (auto* pc = h ? h->getComponent<PlayerController>() : nullptr)
        pc->TakeDamage(static_cast<float>(creature->damage));
}

// The blow together with its sound. Hit does not report whether it went ahead, so its test is
// repeated here; without it a miss would still play the attack sound.
void EnemyController::HitTarget() {
    if (!inRange || !creature) return;
    Hit();
    playSound(attackAudio.get());
}

// Falls back to a search on this object, so it also works before start has filled pathAgent. The
// result is not stored and can be null.
NavAgent* EnemyController::agent() {
    if (NavAgent* a = pathAgent.get()) return a;
    return gameObject().getComponent<NavAgent>();
}

// Does nothing without an animator, which is also the case before start has found one, so callers
// need no test of their own.
void EnemyController::setAnimBool(const char* name, bool value) {
    if (Animator* a = animator.get()) a->setBool(name, value);
}

void EnemyController::setAnimInt(const char* name, int value) {
    if (Animator* a = animator.get()) a->setInteger(name, value);
}

// The sequence is started on the AudioManager and not on this enemy, so the sound is not one of
// the enemy's own sequences and does not end with them. An empty carrier, or one without an
// AudioManager, stays silent.
void EnemyController::playSound(GameObject* carrier) {
    if (!carrier) return;
    if (auto* am = carrier->getComponent<AudioManager>()) am->startSequence(am->PlayMe());
}
