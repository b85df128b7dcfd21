// What the hero wears: equipping from the ground or the backpack, the weapons' looks and the
// equipment skins put on at start-up.
#include <algorithm>
#include <cassert>

#include "appearance/combined_skin.h"
#include "engine/core/log.h"
#include "hero/player_controller.h"

using namespace seven;

namespace {
constexpr int kWeaponSlot = 2; // the slot of itemType 2, where the starting stick sits
constexpr const char* kStickSkin = "equipment/weapons/stick";

bool validSlot(int s) {
    return s >= 0 && s < 6;
}
} // namespace

void PlayerController::putOnOnce(const std::string& skin) {
    auto* cs = combinedSkin.get();
    if (!cs || skin.empty()) return;
    const auto& look = *cs->skinsToCombine;
    if (std::find(look.begin(), look.end(), skin) == look.end()) cs->PutOn(skin);
}

void PlayerController::takeOffAll(const std::string& skin) {
    auto* cs = combinedSkin.get();
    if (!cs || skin.empty()) return;
    const auto& look = *cs->skinsToCombine;
    while (std::find(look.begin(), look.end(), skin) != look.end())
        cs->TakeOff(skin);
}

void PlayerController::applyItemStats(const Item& item, int sign) {
    health += sign * item.health;
    armor += sign * item.armor;
    dodge += sign * item.dodge;
    luck += sign * item.luck;
    statsROD.damageMin += sign * item.damageMin;
    statsROD.damageMax += sign * item.damageMax;
    criticalDamage += static_cast<float>(sign * item.criticalDamage);
    haste += static_cast<float>(sign) * item.haste;
    movementSpeed += static_cast<float>(sign) * item.movementSpeed;
    // The upper bound is excluded from the roll; a range turned upside down by odd bonuses
    // collapses to its lower bound instead.
    if (statsROD.damageMin > statsROD.damageMax) statsROD.damageMax = statsROD.damageMin;
}

void PlayerController::wear(const Item& item, int freed) {
    auto slot = static_cast<std::size_t>(item.itemType);
    if (const Item* old = statsROD.equipment[slot].get()) {
        assert(freed >= 0 && "wear: an occupied slot needs the backpack position its new item left");
        statsROD.backpack1[static_cast<std::size_t>(freed)] = old;
        applyItemStats(*old, -1);
        takeOffAll(old->skinPhrase);
    }
    // The starting stick's look goes when another weapon takes its place, even when the
    // look holds it without the stick being worn (the default look does).
    if (item.itemType == kWeaponSlot) takeOffAll(kStickSkin);
    statsROD.equipment[slot] = &item;
    putOnOnce(item.skinPhrase);
    applyItemStats(item, 1);
}

void PlayerController::EquipItem(int slotID) {
    const Item* offered = offeredItem();
    if (offered && validSlot(offered->itemType) &&
        !statsROD.equipment[static_cast<std::size_t>(offered->itemType)]) {
        wear(*offered, -1);
        return;
    }
    EquipFromBackpack(slotID);
}

bool PlayerController::EquipFromBackpack(int pos) {
    if (pos < 0 || pos >= static_cast<int>(statsROD.backpack1.size())) {
        log::info("EquipItem: there is no backpack position " + std::to_string(pos));
        return false;
    }
    auto at = static_cast<std::size_t>(pos);
    const Item* item = statsROD.backpack1[at].get();
    if (!item) {
        log::info("EquipItem: backpack position " + std::to_string(pos) + " is empty");
        return false;
    }
    if (!validSlot(item->itemType)) {
        log::info("EquipItem: " + item->assetPath + " names no equipment slot (" +
                  std::to_string(item->itemType) + ")");
        return false;
    }
    statsROD.backpack1[at] = {};
    wear(*item, pos);
    return true;
}

void PlayerController::EquipWeapon(int wpnID) {
    if (wpnID < 0 || wpnID >= static_cast<int>(weaponsPath.size())) {
        log::info("EquipWeapon: there is no weapon " + std::to_string(wpnID));
        return;
    }
    auto* cs = combinedSkin.get();
    for (std::size_t k = 0; k < weaponsPath.size(); ++k) {
        if (cs) cs->TakeOff(weaponsPath[k]);
        if (k < IsWeaponEquipedNames.size()) setAnimBool(IsWeaponEquipedNames[k].c_str(), false);
    }
    if (cs) cs->PutOn(weaponsPath[static_cast<std::size_t>(wpnID)]);
    if (wpnID < static_cast<int>(IsWeaponEquipedNames.size()))
        setAnimBool(IsWeaponEquipedNames[static_cast<std::size_t>(wpnID)].c_str(), true);
}

Seq PlayerController::RefreshEquipmentSkin() {
    co_await wait(0.1f);
    auto* cs = combinedSkin.get();
    if (!cs) co_return;
    // The saved look already holds what was worn when it was saved; putting names on again
    // would make the look file grow by one copy per start.
    for (const auto& item : statsROD.equipment)
        if (item) putOnOnce(item->skinPhrase);
    cs->RefreshSkeleton();
}
