// A reward chest: the hero opens it once with the action button; the opening plays its
// animation and, `dropDelay` seconds later, lights the level's portal and drops one reward
// (an item or a consumable) at one of its hidden drop spots.
//
// Which reward drops depends on how many chests the player has opened since the game was
// installed, a counter kept in "/ChestData.json": openings 1 to 7 give dropDefined[0] to [6]
// in order (the third as a consumable, the others as items); from the eighth on the reward is
// drawn at random, an item or a consumable with even odds, from `drop` or `dropConsumable`.
#pragma once

#include <string_view>
#include <vector>

#include "battle/item_pickups.h"
#include "battle/spawn.h"
#include "data/content_records.h"
#include "data/save_records.h"
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "hero/chest_offer.h"

class PlayerController;

class ChestManager : public seven::Behaviour, public ChestOffer {
    SEVEN_COMPONENT(ChestManager)
  public:
    std::vector<seven::ContentRef<Item>> drop;           ///< The random item rewards.
    std::vector<seven::ContentRef<Item>> dropConsumable; ///< The random consumable rewards.
    std::vector<seven::Ref<PickupItem>> spawnPoints;     ///< Hidden item pickups, one per drop spot.
    std::vector<seven::Ref<seven::GameObject>>
        spawnPointsConsumable;                                ///< Hidden consumable objects, one per spot.
    std::vector<seven::Ref<pickupConsumable>> dataConsumable; ///< Their pickups, parallel to the list above.
    seven::Ref<seven::GameObject> item;                       ///< Carried.
    float dropDelay = 0.0f; ///< Seconds from the opening to the drop and the lit portal.
    seven::Ref<seven::Animator>
        animator;               ///< Gets "chest_first_opening"; empty: the one on this object or below.
    bool hasbeenOpened = false; ///< Set by the first opening.
    seven::Ref<Spawn> portal;   ///< The level's portal, found by the tag "Portal" at the drop.
    int numOfItemDrops = 1;     ///< Carried.
    int randomID = 0;           ///< Index of the last random reward drawn.
    bool isDropItem = true;     ///< Whether the last random draw chose an item.
    seven::Ref<seven::GameObject> chestGO; ///< The chest's own object with its trigger area; empty: this one.
    Chest chest;                           ///< The opening counter, read from and written to the file.
    std::vector<seven::ContentRef<Item>> dropDefined; ///< The fixed rewards of the first seven openings.

    // Scene keys: the field names above.

    /// Opens the chest the first time (starts FirstOpening); does nothing after.
    void OpenChest() override;
    /// Reads the counter file into `chest`, logging "Json ChestData is loaded". A missing or
    /// broken file logs "No Json to load", is written once from the record in memory ("Json
    /// ChestData is created") and read again; if that fails too the record in memory stays.
    void LoadFromJson();
    /// Writes `chest` over "/ChestData.json"; a failure logs a warning.
    void SaveToJson();
    /// randomID = a uniform integer in [0, range) (for controls; the opening draws inline).
    void RandomReward(int range);
    /// isDropItem = a random fraction in [0, 1] is at least 0.5 (for controls).
    void RandomType();

    /// Whether the opening has come to its drop (the reward, if any, lies on the ground).
    bool hasDropped() const { return dropped_; }
    /// The reward of the last opening, and whether it dropped as a consumable (nullptr: none).
    const Item* lastDrop() const { return lastDrop_.get(); }
    bool lastDropWasConsumable() const { return lastDropConsumable_; }

    static constexpr int kDefinedOpenings = 7; ///< Openings with a fixed reward; the counter stops here.

  protected:
    void awake() override;
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;

  private:
    seven::Seq FirstOpening();
    void dropReward(int opening, int spot);
    void dropItem(const Item* reward, int spot);
    void dropAsConsumable(const Item* reward, int spot);
    void switchOff();

    seven::Ref<PlayerController> hero_; // the hero standing at the chest, if any
    seven::ContentRef<Item> lastDrop_;
    bool lastDropConsumable_ = false;
    bool dropped_ = false;
};
