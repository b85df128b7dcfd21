// What the hero does with what is in its reach (items, consumables, chests, the portal, dig
// spots), the experience it gains and the gold and alatyr it gathers.
#include <algorithm>

#include "battle/level_manager.h"
#include "combat/dig_spot.h"
#include "data/tags.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/chest_offer.h"
#include "hero/item_offer.h"
#include "hero/player_controller.h"

using namespace seven;

namespace {
// The offer is a component of the referenced object itself (a chest's hidden pickups are its
// children and must not answer for it).
template <class Offer> Offer* offerOn(const GameObject* o) {
    return o ? o->getComponent<Offer>() : nullptr;
}
} // namespace

const Item* PlayerController::offeredItem() const {
    auto* offer = offerOn<ItemOffer>(itemToPickup.get());
    return offer ? offer->offeredItem() : nullptr;
}

PlayerController* PlayerController::entering(const Collider2D& other) {
    GameObject& o = other.gameObject();
    if (o.tag != tags::kPlayer) return nullptr;
    // The hero's collider may sit on a child of the hero's object.
    if (auto* pc = o.getComponent<PlayerController>()) return pc;
    return o.parent() ? o.parent()->getComponent<PlayerController>() : nullptr;
}

void PlayerController::ActionButtonChange(int idNumber) {
    // A scene without pictures (a developer scene) has nothing to show.
    if (!actionButtons.empty() && (idNumber < 0 || idNumber >= static_cast<int>(actionButtons.size()))) {
        log::info("ActionButtonChange: there is no action-button picture " + std::to_string(idNumber));
        return;
    }
    actionButtonID = idNumber;
    for (auto& b : actionButtons)
        if (auto* o = b.get()) o->setActive(false);
    if (!actionButtons.empty())
        if (auto* o = actionButtons[static_cast<std::size_t>(actionButtonID)].get()) o->setActive(true);
}

void PlayerController::ForgetOffer(const GameObject& gone) {
    if (digSpot.get() == &gone) digSpot.reset();
    bool offered = false;
    for (auto* ref : {&itemToPickup, &itemToUse, &useItem})
        if (ref->get() == &gone) {
            ref->reset();
            offered = true;
        }
    if (!offered) return;
    fireID = 0;
    ActionButtonChange(0);
}

void PlayerController::PickupItem() {
    GameObject* pickup = itemToPickup.get();
    const Item* item = offeredItem();
    if (!item) return;
    int s = item->itemType;
    if (s < 0 || s >= static_cast<int>(statsROD.equipment.size())) {
        log::info("PickupItem: " + item->assetPath + " names no equipment slot (" + std::to_string(s) + ")");
        return;
    }
    if (!statsROD.equipment[static_cast<std::size_t>(s)]) {
        EquipItem(s);
    } else {
        auto& pack = statsROD.backpack1;
        auto free = std::find_if(pack.begin(), pack.end(), [](auto& r) { return !r; });
        if (free == pack.end()) return; // backpack full: the pickup stays
        *free = item;
    }
    // Removing the pickup sends no leave; the hero does what the leave would.
    ForgetOffer(*pickup);
    world().destroy(pickup);
}

Seq PlayerController::PickupConsumable() {
    co_await wait(0.0f);
    // Read the reference only now: a second press in the meantime finds it already used.
    GameObject* pickup = itemToPickup.get();
    const Item* item = offeredItem();
    if (!item) co_return;
    statsROD.maxHealth += static_cast<float>(item->health);
    statsROD.currentHealth += static_cast<float>(item->health);
    HPnumsUpdate();
    ForgetOffer(*pickup);
    world().destroy(pickup);
}

void PlayerController::OpenChest() {
    if (auto* o = itemToUse.get())
        if (ChestOffer* chest = findChest(*o)) chest->OpenChest();
}

void PlayerController::Dig() {
    if (auto* o = digSpot.get())
        if (DigSpot* spot = findDigSpot(*o)) spot->Dig();
}

Seq PlayerController::TeleportSeq() {
    LoadFromJsonRoadmap();
    if (auto* lm = levelManager.get()) lm->PlayTransitionLogo();
    co_await wait(1.6f);
    if (roadmap.currentStep - 1 > 5) {
        // The whole route is done: the run ends as a death would end it, so that the next
        // run starts from the reset files and a fresh run map.
        EndRun();
        world().loadScene("Leaderboard");
    } else {
        world().loadScene("Roadmap");
    }
}

void PlayerController::GetExp(float amount) {
    heroStats.currentExp += amount;
    if (heroStats.currentExp > heroStats.expToNextLevel) startSequence(LevelUp());
}

Seq PlayerController::LevelUp() {
    if (auto* fx = levelUpVFX.get()) fx->setActive(true);
    heroStats.level += 1.0f;
    {
        // The level is given at once, so even a level-up cut short spends the experience (or
        // the next kill would give the level again); only the full heal needs the whole wait.
        Cleanup spent([this] {
            if (auto* fx = levelUpVFX.get()) fx->setActive(false);
            heroStats.currentExp = 0.0f;
        });
        co_await wait(3.0f);
    }
    statsROD.currentHealth = statsROD.maxHealth;
    HPnumsUpdate();
}

void PlayerController::GoldPickup(float amount) {
    heroStats.numOfGold += amount;
}
void PlayerController::AlatyrPickup(float amount) {
    heroStats.numOfAlatyr += amount;
}
