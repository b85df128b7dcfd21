/*
 * Takes a chest from the hero's approach to its single drop. The trigger offers the chest to the
 * hero, OpenChest starts the FirstOpening sequence, and after dropDelay that sequence lights the
 * portal, loads the saved counter, drops the reward the counter calls for, switches the trigger
 * area off and saves the raised counter. dropReward chooses between the fixed list and a random
 * draw, then leaves the placing to dropItem or dropAsConsumable. A missing portal, reward or drop
 * spot is logged and does not stop the sequence.
 */
#include "hub/chest_manager.h"

#include <algorithm>

#include "data/save_files.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(ChestManager) {
    d.field("drop", &ChestManager::drop, "The random item rewards.");
    d.field("dropConsumable", &ChestManager::dropConsumable, "The random consumable rewards.");
    d.field("spawnPoints", &ChestManager::spawnPoints, "Hidden item pickups, one per drop spot.");
    d.field("spawnPointsConsumable", &ChestManager::spawnPointsConsumable,
            "Hidden consumable objects, one per spot.");
    d.field("dataConsumable", &ChestManager::dataConsumable, "Their pickups, parallel to the list above.");
    d.field("item", &ChestManager::item, "Carried.");
    d.field("dropDelay", &ChestManager::dropDelay,
            "Seconds from the opening to the drop and the lit portal.");
    d.field("animator", &ChestManager::animator,
            "Gets \"chest_first_opening\"; empty: the one on this object or below.");
    d.field("hasbeenOpened", &ChestManager::hasbeenOpened, "Set by the first opening.");
    d.field("portal", &ChestManager::portal, "The level's portal, found by the tag \"Portal\" at the drop.");
    d.field("numOfItemDrops", &ChestManager::numOfItemDrops, "Carried.");
    d.field("randomID", &ChestManager::randomID, "Index of the last random reward drawn.");
    d.field("isDropItem", &ChestManager::isDropItem, "Whether the last random draw chose an item.");
    d.field("chestGO", &ChestManager::chestGO,
            "The chest's own object with its trigger area; empty: this one.");
    d.field("chest", &ChestManager::chest, "The opening counter, read from and written to the file.");
    d.field("dropDefined", &ChestManager::dropDefined, "The fixed rewards of the first seven openings.");
    d.op("OpenChest", &ChestManager::OpenChest);
    d.op("LoadFromJson", &ChestManager::LoadFromJson);
    d.op("SaveToJson", &ChestManager::SaveToJson);
    d.op("RandomReward", &ChestManager::RandomReward);
    d.op("RandomType", &ChestManager::RandomType);
}

SEVEN_REGISTER_COMPONENT(ChestManager);

namespace {
// Counted from 0, like the saved counter: a counter of 2 means two chests are already open and
// this is the third.
constexpr int kConsumableOpening = 2; // the third opening gives its reward as a consumable
} // namespace

void ChestManager::awake() {
    // Settled on waking, because the trigger hands chestGO to the hero and switchOff later looks
    // for the trigger area on it.
    if (!chestGO) chestGO.reset(&gameObject());
    if (!animator) animator.reset(gameObject().getComponentInChildren<Animator>());
}

void ChestManager::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    // Remembered so that switchOff can withdraw the offer if the hero is still standing here at
    // the drop.
    hero_.reset(hero);
    // The object to use, fireID and the button state make up one offer; onTriggerExit puts all
    // three back, so a change to one side needs its match on the other.
    hero->itemToUse = chestGO;
    hero->fireID = 4;
    hero->ActionButtonChange(1);
}

void ChestManager::onTriggerExit(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero_.reset();
    hero->itemToUse.reset();
    hero->fireID = 0;
    hero->ActionButtonChange(0);
}

void ChestManager::OpenChest() {
    if (hasbeenOpened) return;
    // Set before the sequence starts, so a second call during dropDelay ends at the check above
    // instead of starting a second drop.
    hasbeenOpened = true;
    startSequence(FirstOpening());
}

Seq ChestManager::FirstOpening() {
    if (Animator* a = animator.get()) a->setBool("chest_first_opening", true);
    co_await wait(dropDelay);

    // Looked up only now, after the delay. A tagged object without a Spawn ends in the same
    // warning as no object at all, and the reward still drops.
    GameObject* p = world().findWithTag("Portal");
    portal.reset(p ? p->getComponent<Spawn>() : nullptr);
    if (Spawn* s = portal.get())
        s->Activate();
    else
        log::warning("ChestManager on '" + gameObject().name + "': no portal tagged \"Portal\" to light");

    // The counter is read at the moment of the drop, so two chests opened close together
    // still count two openings.
    LoadFromJson();
    // One spot number serves both kinds of drop. It is drawn from the length of spawnPoints, so
    // three spots give 0, 1 or 2, and each drop method checks it against its own lists before
    // using it.
    int spot = world().context().random().fork().range(0, static_cast<int>(spawnPoints.size()));
    // A hand-edited counter counts as the nearest opening there is.
    int n = std::clamp(chest.numOfCollected, 0, kDefinedOpenings);
    // A counter of 2 gives dropDefined[2] as a consumable and is saved as 3. A counter of 7 gives
    // a random reward and stays 7. A stored -4 is treated as 0, and a stored 12 as 7.
    dropReward(n, spot);
    // Says that the drop has been reached, even if dropReward found nothing to give; lastDrop()
    // tells whether there was a reward.
    dropped_ = true;
    switchOff();
    // The counter stops at 7: every opening from the eighth on is random.
    chest.numOfCollected = std::min(n + 1, kDefinedOpenings);
    // There is no wait between the load and this save, so the sequence does not pause while it
    // holds a counter it has yet to write back.
    SaveToJson();
}

void ChestManager::dropReward(int opening, int spot) {
    // Cleared first, so each early return below leaves lastDrop() at nullptr.
    lastDrop_ = {};
    lastDropConsumable_ = false;
    if (opening < kDefinedOpenings) {
        // A list shorter than seven or an empty entry drops nothing, yet FirstOpening still raises
        // the counter, so that opening is used up.
        if (opening >= static_cast<int>(dropDefined.size()) ||
            !dropDefined[static_cast<std::size_t>(opening)]) {
            log::warning("ChestManager on '" + gameObject().name + "' has no fixed reward for opening " +
                         std::to_string(opening + 1) + "; nothing drops");
            return;
        }
        const Item* reward = dropDefined[static_cast<std::size_t>(opening)].get();
        if (opening == kConsumableOpening)
            dropAsConsumable(reward, spot);
        else
            dropItem(reward, spot);
        return;
    }
    Random r = world().context().random().fork();
    // The kind is settled before the list is looked at: if the chosen list is empty, nothing
    // drops, and the other list is not tried.
    isDropItem = r.value() >= 0.5f;
    auto& list = isDropItem ? drop : dropConsumable;
    if (list.empty()) {
        log::warning("ChestManager on '" + gameObject().name + "' has no " +
                     (isDropItem ? "item" : "consumable") + " rewards; nothing drops");
        return;
    }
    // Every entry can be drawn, the last one included.
    randomID = r.range(0, static_cast<int>(list.size()));
    const Item* reward = list[static_cast<std::size_t>(randomID)].get();
    if (isDropItem)
        dropItem(reward, spot);
    else
        dropAsConsumable(reward, spot);
}

void ChestManager::dropItem(const Item* reward, int spot) {
    if (spot < 0 || spot >= static_cast<int>(spawnPoints.size()) ||
        !spawnPoints[static_cast<std::size_t>(spot)]) {
        log::warning("ChestManager on '" + gameObject().name + "' has no item drop spot left; nothing drops");
        return;
    }
    auto at = spawnPoints.begin() + spot;
    PickupItem* pickup = at->get();
    // The reward goes in before the object is switched on, so anything that runs on activation
    // already finds it.
    pickup->item = reward;
    pickup->gameObject().setActive(true);
    // Takes the spot out of the list so it cannot be used again. The erase invalidates `at`, which
    // is why the pickup was fetched from it beforehand.
    spawnPoints.erase(at);
    lastDrop_ = reward;
}

void ChestManager::dropAsConsumable(const Item* reward, int spot) {
    // A negative spot would turn into a huge index here; the check below tests the signed value
    // first.
    auto i = static_cast<std::size_t>(spot);
    if (spot < 0 || i >= spawnPointsConsumable.size() || i >= dataConsumable.size() ||
        !spawnPointsConsumable[i] || !dataConsumable[i]) {
        log::warning("ChestManager on '" + gameObject().name + "' has no consumable drop spot " +
                     std::to_string(spot) + "; nothing drops");
        return;
    }
    dataConsumable[i]->item = reward;
    spawnPointsConsumable[i]->setActive(true);
    spawnPointsConsumable.erase(spawnPointsConsumable.begin() + spot);
    lastDrop_ = reward;
    lastDropConsumable_ = true;
}

void ChestManager::switchOff() {
    GameObject* go = chestGO.get();
    if (!go) return;
    // Only trigger colliders on the chest's own object are switched off; its other colliders stay
    // as they are.
    for (auto& c : go->components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->isTrigger) col->setEnabled(false);
    // Switching the area off sends no leave; the chest does what its leave would.
    if (PlayerController* hero = hero_.get()) hero->ForgetOffer(*go);
    hero_.reset();
}

void ChestManager::LoadFromJson() {
    // A folder that will not hold the file is tried once; the opening goes on with the counter
    // in memory.
    kChestDataSave.loadOrCreate(world().context(), chest);
}

void ChestManager::SaveToJson() {
    kChestDataSave.save(world().context(), chest);
}

// Changes only the field. The opening does not depend on it, because dropReward draws its own
// randomID before reading it; the same holds for RandomType and isDropItem.
void ChestManager::RandomReward(int range) {
    randomID = world().context().random().fork().range(0, range);
}

void ChestManager::RandomType() {
    isDropItem = world().context().random().fork().value() >= 0.5f;
}
