// The hero: the one behaviour on the object tagged "Player" in every scene that shows it.
//
// One class whose code is split by concern across files:
//   player_controller.cpp  records, start-up, statistics, bars, loading and saving
//   (later files add movement and dash, attacks, damage and healing, blessings, pickups).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "appearance/combined_skin.h"
#include "combat/weapon_manager.h"
#include "data/content_records.h"
#include "data/save_records.h"
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace seven::input {
class InputAction;
}
class PlayerInputActions;
class LevelManager;
class LevelRandomizer;

class PlayerController : public seven::Behaviour {
    SEVEN_COMPONENT(PlayerController)
  public:
    PlayerController();
    ~PlayerController() override;

    // --- statistics ---
    std::vector<float> combStats; ///< basicHeroStats[i] + bonusHeroStats[i], set on the first frame.
    int health = 100;
    int armor = 0;
    int dodge = 0;
    int luck = 1;
    float criticalDamage = 1.25f;
    float haste = 0.0f;
    float movementSpeed = 1.0f;
    int healAmount = 50; ///< Health restored by one honey jar.

    // --- records ---
    HeroStats heroStats;          ///< "/HeroData.json"
    StatsROD statsROD;            ///< "/heroStatsROD.json"
    HeroCrafting heroCrafting;    ///< "/CraftingData.json"
    std::vector<Talents> talents; ///< Not saved.
    Roadmap roadmap;              ///< Read from "/RoadmapData.json" when the hero leaves a level or dies.
    Leaderboard leaderboard;      ///< Written at the hero's death.

    // --- input, movement and look ---
    std::unique_ptr<PlayerInputActions> playerControls; ///< Made on creation.
    seven::input::InputAction* move = nullptr;          ///< Taken from playerControls on activation.
    seven::input::InputAction* fire = nullptr;
    seven::input::InputAction* dash = nullptr;
    seven::input::InputAction* heal = nullptr;
    int actionButtonID = 0;
    seven::Ref<seven::Rigidbody2D> rb;
    seven::Ref<seven::GameObject> skeleton; ///< Its horizontal scale sign shows the facing.
    float moveSpeed = 5.0f;                 ///< Units per second at full input.
    seven::Ref<seven::Animator> animator;
    seven::Vec2 moveDirection;
    bool canMove = true;
    bool isFacingRight = true;
    seven::Ref<CombinedSkin> combinedSkin;
    seven::Ref<seven::GameObject> stepsAudio;
    bool isStepsAudioPlaying = false; ///< A footstep is playing (kept true to its sequence).
    std::string joined;               ///< The skin list text last read or written.

    // --- dash and stamina ---
    float dashPower = 25.0f;
    float dashTime = 1.0f;
    float dashCooldown = 1.0f;
    bool canDash = true;
    bool isDashing = false;
    int dashStaminaCost = 15;
    seven::Ref<seven::GameObject> dashVFX;
    int staminaReagenAmount = 3;
    float staminaReagenTempo = 0.1f;
    bool isStaminaReagenActive = true;
    float timer = 0.0f;
    float timerCapValue = 0.3f;
    bool isTimerActive = false;

    // --- bars ---
    seven::Ref<seven::Slider> sliderHP;
    seven::Ref<seven::Slider> sliderHPover;
    seven::Ref<seven::Label> HPtext;
    seven::Ref<seven::Slider> sliderSta;
    seven::Ref<seven::Slider> sliderStaOver;
    seven::Ref<seven::Label> staminaText;

    // --- attack ---
    seven::Ref<seven::GameObject> attackL, attackR;
    float attackCD = 1.0f;
    float comboTimer = 0.0f;
    float comboTimerCap = 3.0f;
    int attackStaminaCost = 25;
    bool isComboTimerRunning = false;
    seven::Ref<seven::GameObject> audioPlayer;
    bool canAttack = true;
    bool isAttacking = false;
    int fireID = 0; ///< 0 attack, 1 take, 2 portal, 3 consumable, 4 chest.
    std::vector<seven::Ref<WeaponManager>> weaponManager;
    int comboNum = 0;
    std::array<float, 3> comboCaps{0.65f, 1.2f, 0.9f};

    // --- healing, damage and death ---
    bool canHeal = true;
    float healDelay = 2.03f;
    std::vector<seven::Ref<seven::GameObject>> honeyJars; ///< Pictures for 0..3 jars left.
    seven::Ref<seven::GameObject> drinkHoneyAudio;
    bool isBattleScene = true;
    seven::Ref<LevelManager> levelManager; ///< The battle director; found by type when not named.
    bool isGodModeOn = false;
    std::vector<seven::Ref<seven::GameObject>> dmgNumVFX;
    seven::Ref<seven::GameObject> getHitAudio;
    bool isDead = false;
    seven::Ref<seven::GameObject> thisGO;
    /// The run map's level choice; found by type when not named.
    seven::Ref<LevelRandomizer> levelRandomizer;
    seven::Ref<seven::GameObject> deathAudio;
    seven::Ref<seven::GameObject> portal; ///< The hero starts at its position.

    // --- blessings ---
    float perunSyncDelay = 0.0f, velesSyncDelay = 0.0f;
    bool isPerunOn = false, isVelesOn = false;
    float perunCooldown = 5.0f, velesCooldown = 5.0f;
    seven::Ref<seven::Label> perunCDText, velesCDText;

    // --- pickups and equipment ---
    seven::Ref<seven::GameObject> itemToPickup;
    seven::Ref<seven::GameObject> itemToUse;
    std::vector<seven::Ref<seven::GameObject>> actionButtons;
    std::vector<std::string> IsWeaponEquipedNames;
    std::vector<std::string> weaponsPath;
    seven::Ref<seven::GameObject> levelUpVFX;

    // --- set by others, read by no operation ---
    seven::Ref<seven::GameObject> useItem;
    int rewardIdToClaim = 0;
    bool canTalk = false;
    std::string currentStoryJSON;
    bool isTalking = false;

    // --- operations ---
    void HPnumsUpdate();            ///< Cuts health to its maximum and refreshes the health bars.
    void StaminaNumsUpdate();       ///< The same for stamina.
    void CurrentStatsUpdate();      ///< combStats = basic + bonus statistics.
    void WeaponDataSend();          ///< Gives both weapons the run record's damage range.
    void SaveToJson();              ///< Writes the four hero files.
    void LoadFromJson();            ///< Reads the four hero files (all or a prefix).
    void LoadFromJsonReset();       ///< Reads the run reset template, creating it when missing.
    void LoadFromJsonSkinReset();   ///< Replaces the look with the reset look.
    void SaveToJsonSkinResetData(); ///< Makes the current look the look of every new run.
    void LoadFromJsonRoadmap();     ///< Reads the run map progress.
    void SaveToJsonLeaderboard();   ///< Writes the death record.
    void SetHealingIcon();          ///< Shows the honey jar picture for the jars left.

    seven::Seq RefreshEquipmentSkin(); ///< 0.1 s later, puts on the skins of the equipped items.

    // Movement, dash and stamina (player_movement.cpp).
    void Dash();                       ///< "Dash" handler: dashes when stamina is strictly above the cost.
    void StaminaReduction(int amount); ///< Spends stamina (not stopping at 0) and refreshes the bar.
    void customTimer(float timerCap);  ///< One tick of the generic timer.
    void PlayStep();                   ///< Plays a footstep.
    seven::Seq PlayStepsSeq();
    seven::Seq StaminaReagen();
    seven::Seq DashSeq(); ///< The dash itself.

    // Attacks and combos (player_attack.cpp).
    void Fire();       ///< "Fire" handler: dispatches on fireID.
    void ComboTimer(); ///< One tick of the combo window.
    seven::Seq Attack();

    // Damage, healing and death (player_damage.cpp).
    void TakeDamage(float amount);
    void KillMe();
    void Heal(); ///< "Heal" handler: drinks a jar.
    void FullHeal();
    seven::Seq HealMe();
    seven::Seq DamageNumbers(float amount);
    seven::Seq Die();

    // Blessings (player_blessings.cpp).
    void PutOnPerun();
    void PutOnVeles();
    seven::Seq PutOnPerunSync();
    seven::Seq PerunTimer();
    seven::Seq TakeOffPerun(float delay);
    seven::Seq PutOnVelesSync();
    seven::Seq VelesTimer();
    seven::Seq TakeOffVeles(float delay);
    void TakeOffPerunNow(); ///< Perun's blessing ends: animation, flag and weapons.
    void TakeOffVelesNow(); ///< Veles's blessing ends: animation, flag and weapons.

    // Pickups, equipment and experience (player_pickups.cpp).
    void ActionButtonChange(int idNumber);
    void PickupItem();
    void EquipItem(int slotID);
    void EquipWeapon(int wpnID);
    void OpenChest();
    void GetExp(float amount);
    void GoldPickup(float amount);
    void AlatyrPickup(float amount);
    seven::Seq PickupConsumable();
    seven::Seq TeleportSeq();
    seven::Seq LevelUp();

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

  private:
    int fireToken_ = -1, dashToken_ = -1, healToken_ = -1; // handler registrations on the actions
    seven::SeqHandle steps_; // the footstep playing, if any; the next starts when it has ended
    /// Plays the sound player on an object, if it has one.
    static void playSound(seven::GameObject* carrier);
    void setAnimBool(const char* name, bool value);
    void setAnimFloat(const char* name, float value);
    void setAnimInt(const char* name, int value);
    /// Replaces the look with a skin list text and redraws the figure.
    void applySkinList(const std::string& text);
};
