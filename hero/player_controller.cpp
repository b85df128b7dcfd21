// The hero's records, start-up, statistics, bars, loading and saving.
#include "hero/player_controller.h"
#include "engine/core/context.h"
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

void PlayerController::SaveToJson() {
    heroStats.isJsonSaved = true;
    // Every file is attempted even after one fails; only a full save is called saved.
    bool ok = kHeroDataSave.save(world().context(), heroStats);
    ok = kHeroStatsRodSave.save(world().context(), statsROD) && ok;
    if (auto* cs = combinedSkin.get()) joined = joinSkinList(*cs->skinsToCombine);
    ok = kSkinDataSave.save(world().context(), joined) && ok;
    ok = kCraftingDataSave.save(world().context(), heroCrafting) && ok;
    log::info(kHeroDataSave.path(world().context()));
    if (ok) log::info("game is saved");
}

void PlayerController::SaveToJsonSkinResetData() {
    if (auto* cs = combinedSkin.get()) joined = joinSkinList(*cs->skinsToCombine);
    if (!kSkinResetDataSave.save(world().context(), joined)) return;
    if (auto* cs = combinedSkin.get()) cs->RefreshSkeleton();
    log::info("SkinResetData saved");
}

void PlayerController::SaveToJsonLeaderboard() {
    kLeaderboardDataSave.save(world().context(), leaderboard);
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
    if (!kHeroDataSave.load(world().context(), heroStats)) return;
    if (!kHeroStatsRodSave.load(world().context(), statsROD)) return;
    std::string text;
    if (!kSkinDataSave.load(world().context(), text)) return;
    applySkinList(text);
    kCraftingDataSave.load(world().context(), heroCrafting);
}

void PlayerController::LoadFromJsonReset() {
    if (kHeroStatsRodResetSave.loadOrCreate(world().context(), statsROD, kResetTemplateText)) return;
    // The folder will not hold the file: play on with the same template from memory.
    log::warning("Using the built-in reset template");
    statsROD = makeResetTemplate(world().context().content());
}

void PlayerController::LoadFromJsonSkinReset() {
    if (auto* cs = combinedSkin.get()) cs->ResetSkinsToCombine();
    std::string text, error;
    if (!kSkinResetDataSave.load(world().context(), text, &error)) {
        log::warning("No SkinResetData to load (" + error + "); using the default look");
        text = kDefaultSkinList;
    }
    applySkinList(text);
}

void PlayerController::LoadFromJsonRoadmap() {
    kRoadmapDataSave.load(world().context(), roadmap);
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
        {"Dig", &PlayerController::Dig},
        {"GetExp", &PlayerController::GetExp},
        {"PutOnPerun", &PlayerController::PutOnPerun},
        {"PutOnVeles", &PlayerController::PutOnVeles},
        {"GoldPickup", &PlayerController::GoldPickup},
        {"AlatyrPickup", &PlayerController::AlatyrPickup},
    };
    return table.call(*this, op, arg);
}
