// The hero: the one behaviour on the object tagged "Player" in every scene that shows it.
//
// One class whose code is split by concern across files:
//   player_controller.cpp  records, start-up, statistics, bars, loading and saving
//   player_movement.cpp    input, movement, dash and stamina
//   player_attack.cpp      the action button and the combo
//   player_damage.cpp      wounds, honey, death and the end of a run
//   player_blessings.cpp   Perun and Veles
//   player_pickups.cpp     what is in reach: items, consumables, chests, portal, digging; experience
//   player_equipment.cpp   equipping, the weapons' looks and the equipment skins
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

namespace seven {
class Collider2D;
namespace input {
class InputAction;
}
} // namespace seven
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
    seven::Ref<seven::GameObject> itemToPickup; ///< The item or consumable pickup in reach (its ItemOffer).
    seven::Ref<seven::GameObject> itemToUse;    ///< The chest in reach (its ChestOffer).
    seven::Ref<seven::GameObject>
        digSpot; ///< The dig spot stood on (its DigOffer); set and cleared by the spot.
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

    seven::Seq RefreshEquipmentSkin(); ///< 0.1 s later, puts on the equipped items' skins the look lacks.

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

    // Pickups, equipment and experience (player_pickups.cpp, player_equipment.cpp).
    /// Shows action-button picture `idNumber` (0 swing, 1 take, 2 portal, 3 dig) and hides the
    /// others. A number with no picture logs one line and changes nothing.
    void ActionButtonChange(int idNumber);
    /// Takes the item in reach: into the empty slot of its type, else into the first free
    /// backpack position; with the backpack full it stays. Nothing in reach does nothing.
    void PickupItem();
    /// With an item in reach whose slot is empty: wears it. Otherwise wears the item at backpack
    /// position `slotID` (0..11) in the slot of its own type, and the item worn there before
    /// goes to that position. An empty position or a type outside 0..5 logs and does nothing.
    void EquipItem(int slotID);
    /// Wears the item at backpack position `pos` (0..11) in the slot of its own type, whatever
    /// lies in reach (the inventory screen equips from the backpack only); the item worn there
    /// before goes to that position. An empty position or a type outside 0..5 logs and does
    /// nothing; returns whether the item was worn.
    bool EquipFromBackpack(int pos);
    /// Shows weapon look `wpnID` of weaponsPath; a number outside the list logs and does nothing.
    void EquipWeapon(int wpnID);
    /// Opens the chest in reach; nothing in reach does nothing.
    void OpenChest();
    /// Digs the spot stood on, if any.
    void Dig();
    /// `gone` is being removed or switched off, so no leave will come from it: when the hero's
    /// itemToPickup, itemToUse or useItem points at it, that reference is cleared, fireID goes
    /// to 0 and the swing picture shows; a digSpot pointing at it is cleared.
    void ForgetOffer(const seven::GameObject& gone);
    /// The hero on the object of `other` (or on its parent) when that object is tagged
    /// "Player"; nullptr otherwise. For the trigger areas that react to the hero.
    static PlayerController* entering(const seven::Collider2D& other);
    /// Whether the first frame has read the hero files and emptied the backpacks: screens that
    /// show the hero wait for it, whatever the order of objects in their scene.
    bool filesRead() const { return filesRead_; }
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
    /// The death's bookkeeping, also done when a completed route ends the run: the run record
    /// and the look from their reset files, saved; the run map step into the leaderboard; the
    /// run map reset.
    void EndRun();
    /// The item offered by the pickup in itemToPickup, or nullptr.
    const Item* offeredItem() const;
    /// Wears `item` in the slot of its type; what was worn there goes to backpack position `freed`.
    void wear(const Item& item, int freed);
    /// Adds (sign 1) or removes (sign -1) an item's statistics and damage range.
    void applyItemStats(const Item& item, int sign);
    /// Puts a skin name on unless the look already holds it.
    void putOnOnce(const std::string& skin);
    /// Takes every copy of a skin name off the look.
    void takeOffAll(const std::string& skin);
    seven::SeqHandle teleport_; // the way out, once under way; a second press does not start another
    bool actedOnPress_ = false; // the fire press acted on something in reach; its release does nothing
    bool filesRead_ = false;    // see filesRead()
    /// Replaces the look with a skin list text and redraws the figure.
    void applySkinList(const std::string& text);
};
