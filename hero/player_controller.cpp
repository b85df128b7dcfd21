// The hero's records, start-up, statistics, bars, loading and saving.
#include "hero/player_controller.h"
#include "hero/player_input_actions.h"

#include <algorithm>

#include "appearance/combined_skin.h"
#include "combat/weapon_manager.h"
#include "data/save_defaults.h"
#include "data/save_files.h"
#include "data/skin_list.h"
#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/serial/record_file.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(PlayerController);

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

void PlayerController::start() {
    LoadFromJson();
    WeaponDataSend();
    CurrentStatsUpdate();

    // Backpacks never carry over from one start to the next.
    statsROD.backpack1.fill({});
    statsROD.backpack2.assign(9, {});
    statsROD.backpack3.assign(6, {});

    if (isBattleScene) {
        SetHealingIcon();
        statsROD.currentStamina = statsROD.maxStamina;
        HPnumsUpdate();
        StaminaNumsUpdate();
    }

    startSequence(RefreshEquipmentSkin());

    if (auto* p = portal.get()) gameObject().setPosition(p->position());
    else log::warning("The hero has no portal to start at; it stays where the scene put it");

    if (auto* s = sliderHPover.get()) s->setValue(s->maxValue());
    if (auto* s = sliderStaOver.get()) s->setValue(s->maxValue());
}

// ---------------------------------------------------------------- statistics and bars

void PlayerController::CurrentStatsUpdate() {
    // The scene gives seven entries; a longer list only takes what the statistic arrays have.
    std::size_t n = std::min<std::size_t>(combStats.size(), heroStats.basicHeroStats.size());
    for (std::size_t i = 0; i < n; ++i) combStats[i] = heroStats.basicHeroStats[i] + statsROD.bonusHeroStats[i];
}

void PlayerController::WeaponDataSend() {
    for (std::size_t i = 0; i < 2 && i < weaponManager.size(); ++i)
        if (auto* w = weaponManager[i].get()) w->GetData();
}

void PlayerController::HPnumsUpdate() {
    auto& r = statsROD;
    if (r.currentHealth > r.maxHealth) r.currentHealth = r.maxHealth;
    if (auto* s = sliderHP.get()) {
        s->setValue(r.currentHealth);
        s->setMaxValue(r.maxHealth);
    }
    if (auto* s = sliderHPover.get()) {
        s->setMaxValue(r.maxHealth);
        s->setValue(s->maxValue());
    }
    if (auto* t = HPtext.get()) t->text = shortestNumber(r.currentHealth) + "/ " + shortestNumber(r.maxHealth);
}

void PlayerController::StaminaNumsUpdate() {
    auto& r = statsROD;
    if (r.currentStamina > r.maxStamina) r.currentStamina = r.maxStamina;
    if (auto* s = sliderSta.get()) {
        s->setValue(r.currentStamina);
        s->setMaxValue(r.maxStamina);
    }
    if (auto* s = sliderStaOver.get()) s->setMaxValue(r.maxStamina);
    if (auto* t = staminaText.get()) t->text = shortestNumber(r.currentStamina) + "/ " + shortestNumber(r.maxStamina);
}

void PlayerController::SetHealingIcon() {
    if (honeyJars.empty()) return;
    for (auto& j : honeyJars)
        if (auto* o = j.get()) o->setActive(false);
    // A hand-edited jar count outside the pictures shows the nearest picture.
    int last = static_cast<int>(honeyJars.size()) - 1;
    int shown = std::clamp(statsROD.honeyJarStatus, 0, last);
    if (auto* o = honeyJars[static_cast<std::size_t>(shown)].get()) o->setActive(true);
}

// ---------------------------------------------------------------- saving

bool PlayerController::writeFile(const char* fileName, const std::string& text) {
    std::string path = files::dataPath(fileName);
    std::string error;
    if (files::writeAllText(path, text, &error)) return true;
    log::warning("Could not save " + path + ": " + error);
    return false;
}

void PlayerController::SaveToJson() {
    heroStats.isJsonSaved = true;
    bool ok = writeFile(kHeroDataFile, serial::toJson(heroStats));
    ok = writeFile(kHeroStatsRodFile, serial::toJson(statsROD)) && ok;
    if (auto* cs = combinedSkin.get()) joined = joinSkinList(*cs->skinsToCombine);
    ok = writeFile(kSkinDataFile, joined) && ok;
    ok = writeFile(kCraftingDataFile, serial::toJson(heroCrafting)) && ok;
    log::info(files::dataPath(kHeroDataFile));
    if (ok) log::info("game is saved");
}

void PlayerController::SaveToJsonSkinResetData() {
    if (auto* cs = combinedSkin.get()) joined = joinSkinList(*cs->skinsToCombine);
    if (!writeFile(kSkinResetDataFile, joined)) return;
    if (auto* cs = combinedSkin.get()) cs->RefreshSkeleton();
    log::info("SkinResetData saved");
}

void PlayerController::SaveToJsonLeaderboard() {
    writeFile(kLeaderboardDataFile, serial::toJson(leaderboard));
}

// ---------------------------------------------------------------- loading

void PlayerController::applySkinList(const std::string& text) {
    joined = text;
    auto* cs = combinedSkin.get();
    if (!cs) return;
    *cs->skinsToCombine = splitSkinList(joined);
    cs->RefreshSkeleton();
}

void PlayerController::LoadFromJson() {
    // All or a prefix: stop at the first file that fails; earlier files keep their effect.
    if (!serial::readRecordFile(files::dataPath(kHeroDataFile), heroStats)) {
        log::info("No Json to load");
        return;
    }
    log::info("Json heroData is loaded");
    if (!serial::readRecordFile(files::dataPath(kHeroStatsRodFile), statsROD)) {
        log::info("No Json to load");
        return;
    }
    log::info("Json heroStatsROD is loaded");
    std::string text;
    if (!files::readAllText(files::dataPath(kSkinDataFile), text)) {
        log::info("No Json to load");
        return;
    }
    applySkinList(text);
    log::info("Json skins is loaded");
    if (!serial::readRecordFile(files::dataPath(kCraftingDataFile), heroCrafting)) {
        log::info("No Json to load");
        return;
    }
    log::info("Json heroCrafting is loaded");
}

void PlayerController::LoadFromJsonReset() {
    const std::string path = files::dataPath(kHeroStatsRodResetFile);
    if (serial::readRecordFile(path, statsROD)) {
        log::info("Json ROD reset");
        return;
    }
    log::info("No Json_reset to load");
    log::info("Create /heroStatsROD_reset.json");
    writeFile(kHeroStatsRodResetFile, kResetTemplateText);
    // Read back once; if the folder will not hold the file, play on with the template in memory.
    std::string error;
    if (serial::readRecordFile(path, statsROD, &error)) {
        log::info("Json ROD reset");
        return;
    }
    log::warning("The reset template could not be read back (" + error + "); using the built-in one");
    statsROD = makeResetTemplate();
}

void PlayerController::LoadFromJsonSkinReset() {
    if (auto* cs = combinedSkin.get()) cs->ResetSkinsToCombine();
    std::string text, error;
    if (!files::readAllText(files::dataPath(kSkinResetDataFile), text, &error)) {
        log::warning("No SkinResetData to load (" + error + "); using the default look");
        text = kDefaultSkinList;
    }
    applySkinList(text);
}

void PlayerController::LoadFromJsonRoadmap() {
    if (serial::readRecordFile(files::dataPath(kRoadmapDataFile), roadmap)) log::info("Json roadmapData is loaded");
    else log::info("No Json to load");
}

Seq PlayerController::RefreshEquipmentSkin() {
    co_await wait(0.1f);
    auto* cs = combinedSkin.get();
    if (!cs) co_return;
    for (const auto& item : statsROD.equipment)
        if (item) cs->PutOn(item->skinPhrase);
    cs->RefreshSkeleton();
}

bool PlayerController::invoke(std::string_view op, const OpArg& arg) {
    static const OpTable<PlayerController> table{
        {"HPnumsUpdate", &PlayerController::HPnumsUpdate},
        {"StaminaNumsUpdate", &PlayerController::StaminaNumsUpdate},
        {"CurrentStatsUpdate", &PlayerController::CurrentStatsUpdate},
        {"WeaponDataSend", &PlayerController::WeaponDataSend},
        {"SaveToJson", &PlayerController::SaveToJson},
        {"LoadFromJson", &PlayerController::LoadFromJson},
        {"LoadFromJsonReset", &PlayerController::LoadFromJsonReset},
        {"LoadFromJsonSkinReset", &PlayerController::LoadFromJsonSkinReset},
        {"SaveToJsonSkinResetData", &PlayerController::SaveToJsonSkinResetData},
        {"LoadFromJsonRoadmap", &PlayerController::LoadFromJsonRoadmap},
        {"SaveToJsonLeaderboard", &PlayerController::SaveToJsonLeaderboard},
        {"SetHealingIcon", &PlayerController::SetHealingIcon},
        {"TakeDamage", &PlayerController::TakeDamage},
        {"KillMe", &PlayerController::KillMe},
        {"FullHeal", &PlayerController::FullHeal},
        {"Fire", &PlayerController::Fire},
        {"Dash", &PlayerController::Dash},
        {"Heal", &PlayerController::Heal},
        {"ActionButtonChange", &PlayerController::ActionButtonChange},
        {"PickupItem", &PlayerController::PickupItem},
        {"EquipItem", &PlayerController::EquipItem},
        {"EquipWeapon", &PlayerController::EquipWeapon},
        {"OpenChest", &PlayerController::OpenChest},
        {"GetExp", &PlayerController::GetExp},
        {"PutOnPerun", &PlayerController::PutOnPerun},
        {"PutOnVeles", &PlayerController::PutOnVeles},
        {"GoldPickup", &PlayerController::GoldPickup},
        {"AlatyrPickup", &PlayerController::AlatyrPickup},
    };
    return table.call(*this, op, arg);
}
