// One creature of a battle level. Its path-following agent steers it toward the hero; it
// turns to face the way it moves, shows its body half a second after it is made and attacks
// whenever the hero is within reach: a variant is drawn, the wind-up runs, the attack clip
// plays (its "HitTarget" or "Hit" event deals the blow) and a rest follows.
//
// The receiving half (enemy_damage.cpp): wounds with their log line, number and flash; death
// with the kill count, the hero's experience and removal 4 s later; poison ticks; the
// electric slow and thunder strikes.
//
// Code split by concern:
//   enemy_controller.cpp  creation, first frame, reach, facing, waking, the attack cycle
//   enemy_damage.cpp      damage, death, poison, electricity
#pragma once

#include <string>
#include <vector>

#include "combat/overcolor_effector.h"
#include "data/content_records.h"
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

class LevelManager;

class EnemyController : public seven::Behaviour {
    SEVEN_COMPONENT(EnemyController)
  public:
    seven::ContentRef<Creature> creature;       ///< The enemy's kind (health, damage, timings, experience).
    seven::Ref<seven::NavAgent> pathAgent;      ///< Steers the enemy; its desired velocity gives the facing.
    seven::Vec2 direction;                      ///< The agent's desired velocity as last read.
    int isDrawRight = 1;                        ///< Artwork facing: 1 faces left, -1 faces right.
    float shrinkMod = 1.0f;                     ///< Uniform size factor of the enemy's object.
    float distanceToPlayer = 0.0f;              ///< Distance to the hero, world units (x and y).
    float inRangeDistance = 2.0f;               ///< Reach of the attack, world units.
    seven::Ref<seven::GameObject> playerGO;     ///< The hero's object (found on creation).
    int numOfAttacks = 1;                       ///< Attack variants of the animation.
    int attackID = 0;                           ///< Kept with the enemy.
    float CurrentHealth = 0.0f;                 ///< Remaining health; the kind's maxHealth at the start.
    float attackCooldown = 0.0f;                ///< Kept (the kind's attackCooldown is used).
    seven::Ref<seven::Slider> SliderHP;         ///< Kept with the enemy.
    seven::Ref<seven::GameObject> healthbar;    ///< Kept with the enemy.
    seven::Ref<seven::Animator> animator;       ///< The enemy's animation (found on the first frame).
    seven::Ref<OvercolorEffector> damageEffect; ///< The hit flash (found on the first frame).
    bool isAttacking = false;                   ///< An attack sequence is under way (kept true to it).
    seven::Ref<seven::Collider2D> target;       ///< Kept: the hero's collider that entered last.
    float colorCooldown = 1.0f;                 ///< Kept with the enemy.
    bool inRange = false;                       ///< The hero is within reach and alive.
    bool isActivated = true;                    ///< Woken by the hero; templates clear it to start asleep.
    bool isDead = false;                        ///< Set once, by the blow that takes health below 1.
    seven::Ref<seven::GameObject> dmgNums;      ///< The damage number panel.
    float damageTaken = 0.0f;                   ///< Kept with the enemy.
    seven::Ref<seven::Label> dmgTakenText;      ///< Shows the last damage taken.
    float dmgNumsShowDelay = 0.0f;              ///< Seconds before the panel shows.
    float dmgNumsShowTime = 2.0f;               ///< Seconds the panel stays.
    bool isPoisoned = false;
    int numOfPoisonStacks = 0;              ///< Ticks per poisoning (every poisoning sets 5).
    seven::Ref<seven::GameObject> poisonGO; ///< Shown while poisoned.
    int poisonDamage = 10;                  ///< Damage of one poison tick.
    float poisonTickDelay = 2.0f;           ///< Seconds between ticks.
    bool isElectrified = false;
    seven::Ref<seven::GameObject> electrifiedGO;    ///< Shown while electrified.
    float electrifiedDelay = 5.0f;                  ///< Seconds an electrification lasts.
    seven::Ref<seven::GameObject> audioElectrified; ///< Carries the AudioManager of the buzz.
    seven::TemplateRef thundeStrike;                ///< The thunder strike effect, made where it strikes.
    int thunderStrikeDamage = 20;
    seven::Ref<seven::GameObject> dieAudio;               ///< Death cry (AudioManager).
    seven::Ref<seven::GameObject> getHitAudio;            ///< Hurt cry (AudioManager).
    seven::Ref<seven::GameObject> attackAudio;            ///< Attack sound (AudioManager).
    float expGive = 0.0f;                                 ///< Kept (the kind's expGive is used).
    bool canMove = true;                                  ///< Cleared at death.
    seven::Ref<seven::SpriteRenderer> m_SpriteRenderer;   ///< Found on the first frame.
    seven::Color m_NewColor{0.0f, 0.0f, 0.0f, 0.0f};      ///< Kept with the enemy.
    seven::Ref<seven::GameObject> attackGO;               ///< Kept with the enemy.
    seven::Ref<seven::GameObject> appearVFX;              ///< Kept with the enemy.
    seven::Ref<seven::GameObject> deathVFX;               ///< Shown at death.
    seven::Ref<seven::GameObject> body;                   ///< The visible body, hidden until Appear shows it.
    seven::Ref<seven::Collider2D> collider2d;             ///< Kept with the enemy.
    std::vector<seven::Ref<seven::GameObject>> dmgNumVFX; ///< Damage number effects.
    seven::Ref<seven::GameObject> dmgNumVFXgrp;           ///< Group of those effects; turned with the enemy.
    /// The battle director, told of this creature's death; found by type on creation. Empty
    /// outside a battle (the Arena's creatures fight for no director).
    seven::Ref<LevelManager> levelManager;

    // --- the attack (enemy_controller.cpp) ---
    /// The blow of the attack clip's event: the kind's damage to the hero, then the attack
    /// sound; nothing while the hero is out of reach.
    void HitTarget();
    /// The same blow without the sound.
    void Hit();
    /// Variant, wind-up (the kind's attackSpeed), "attack" (for its attackCooldown), rest.
    seven::Seq Attack();
    /// Shows `body` 0.5 s after the first frame.
    seven::Seq Appear();
    /// Turns the object (and the damage number group and label) to face the agent's heading.
    void faceVelocity();

    // --- wounds and effects (enemy_damage.cpp) ---
    /// Takes `amount` off health (no reduction), logs, shows it and flashes; below 1 health
    /// the enemy dies. A dead enemy ignores it entirely.
    void TakeDamage(float amount);
    /// Restyles the number of the blow just taken as a critical one (bigger, hot, "!").
    void ShowCritical();
    /// Five ticks of poisonDamage, poisonTickDelay apart, alongside any earlier poisoning.
    void GetPoisoned();
    /// Slows the agent to 0.5 for electrifiedDelay seconds; an enemy already electrified may
    /// be struck by thunder first (one chance in two).
    void GetElectrified();
    /// Waits dmgNumsShowDelay, shows the damage panel for dmgNumsShowTime.
    seven::Seq DmgNumsShow();
    seven::Seq TakingPoisonDamage();
    seven::Seq TakingElectrifiedSlow();
    /// Shows one damage number effect at random for 1 s (nothing in the game starts it).
    seven::Seq DamageNumbers();
    /// Turns the sprite red for 0.1 s, then white (nothing in the game starts it).
    seven::Seq DamageColor();

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(seven::Collider2D& other) override;

  private:
    int hitsShown_ = 0; // which of the staggered places the next number takes
    bool numberStyleKept_ = false;
    float numberSize_ = 0.0f; // the number's own look, for the next plain blow
    seven::Color numberColor_;
    seven::SeqHandle attack_; // the attack under way, if any; a new one starts when it has ended
    void Killed();
    void GetThunderstriked();
    /// The agent on the enemy's object: the field, else the one found there.
    seven::NavAgent* agent();
    void setAnimBool(const char* name, bool value);
    void setAnimInt(const char* name, int value);
    /// Starts the playback sequence of the sound player on `carrier`, if it has one.
    static void playSound(seven::GameObject* carrier);
    bool heroIsDead() const;
};
