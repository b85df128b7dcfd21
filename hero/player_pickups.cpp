// What the hero takes, opens and equips, and the experience it gains.
#include "appearance/combined_skin.h"
#include "battle/level_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hero/chest_offer.h"
#include "hero/item_offer.h"
#include "hero/player_controller.h"

using namespace seven;

namespace {
const Item* offeredBy(GameObject* o) {
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (auto* offer = dynamic_cast<ItemOffer*>(c.get())) return offer->offeredItem();
    return nullptr;
}
} // namespace

void PlayerController::ActionButtonChange(int idNumber) {
    actionButtonID = idNumber;
    for (auto& b : actionButtons)
        if (auto* o = b.get()) o->setActive(false);
    if (actionButtonID >= 0 && actionButtonID < static_cast<int>(actionButtons.size()))
        if (auto* o = actionButtons[static_cast<std::size_t>(actionButtonID)].get()) o->setActive(true);
}

void PlayerController::PickupItem() {
    const Item* item = offeredBy(itemToPickup.get());
    if (!item) return;
    int s = item->itemType;
    if (s < 0 || s >= static_cast<int>(statsROD.equipment.size())) {
        log::warning("Item " + item->assetPath + " names no equipment slot (" + std::to_string(s) + ")");
        return;
    }
    if (!statsROD.equipment[static_cast<std::size_t>(s)]) {
        EquipItem(s);
    } else {
        auto free =
            std::find_if(statsROD.backpack1.begin(), statsROD.backpack1.end(), [](auto& r) { return !r; });
        if (free == statsROD.backpack1.end()) return; // backpack full: the pickup stays
        *free = item;
    }
    if (auto* p = itemToPickup.get()) world().destroy(p);
}

void PlayerController::EquipItem(int slotID) {
    if (slotID < 0 || slotID >= static_cast<int>(statsROD.equipment.size())) return;
    auto slot = static_cast<std::size_t>(slotID);
    auto* cs = combinedSkin.get();
    if (cs) cs->TakeOff("equipment/weapons/stick");
    const Item* offered = offeredBy(itemToPickup.get());
    if (offered && offered->itemType >= 0 && offered->itemType < 6 &&
        !statsROD.equipment[static_cast<std::size_t>(offered->itemType)]) {
        statsROD.equipment[slot] = offered;
    } else {
        statsROD.equipment[slot] = statsROD.backpack1[slot];
        statsROD.backpack1[slot] = {};
    }
    const Item* item = statsROD.equipment[slot].get();
    if (!item) return; // an empty backpack position equips nothing
    if (cs) cs->PutOn(item->skinPhrase);
    health += item->health;
    armor += item->armor;
    dodge += item->dodge;
    luck += item->luck;
    statsROD.damageMin += item->damageMin;
    statsROD.damageMax += item->damageMax;
    criticalDamage += static_cast<float>(item->criticalDamage);
    haste += item->haste;
    movementSpeed += item->movementSpeed;
}

void PlayerController::EquipWeapon(int wpnID) {
    auto* cs = combinedSkin.get();
    for (std::size_t k = 0; k < weaponsPath.size(); ++k) {
        if (cs) cs->TakeOff(weaponsPath[k]);
        if (k < IsWeaponEquipedNames.size()) setAnimBool(IsWeaponEquipedNames[k].c_str(), false);
    }
    if (wpnID < 0 || wpnID >= static_cast<int>(weaponsPath.size())) return;
    if (cs) cs->PutOn(weaponsPath[static_cast<std::size_t>(wpnID)]);
    if (wpnID < static_cast<int>(IsWeaponEquipedNames.size()))
        setAnimBool(IsWeaponEquipedNames[static_cast<std::size_t>(wpnID)].c_str(), true);
}

void PlayerController::OpenChest() {
    if (auto* o = itemToUse.get())
        if (ChestOffer* chest = findChest(*o)) chest->OpenChest();
}

Seq PlayerController::PickupConsumable() {
    co_await wait(0.0f);
    const Item* item = offeredBy(itemToPickup.get());
    if (!item) co_return;
    statsROD.maxHealth += static_cast<float>(item->health);
    statsROD.currentHealth += static_cast<float>(item->health);
    HPnumsUpdate();
    if (auto* p = itemToPickup.get()) world().destroy(p);
}

Seq PlayerController::TeleportSeq() {
    LoadFromJsonRoadmap();
    if (auto* lm = levelManager.get()) lm->PlayTransitionLogo();
    co_await wait(1.6f);
    world().loadScene(roadmap.currentStep - 1 > 5 ? "Leaderboard" : "Roadmap");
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
