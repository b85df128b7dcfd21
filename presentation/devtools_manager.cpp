/*
 * Carries out the developer panel's buttons by editing the hero and the level directly. Weapon
 * buttons go through equip, which starts from ClearWeapons, so skins, animator flags and damage
 * from an earlier choice don't pile up. Health and stamina buttons write the hero's statsROD, then
 * move the matching sliders, then have the player controller refresh its numbers. The width
 * buttons touch only the interface rectangles. References are checked before use, so a missing
 * slider or animator skips its own step while the rest goes on.
 */
#include "presentation/devtools_manager.h"

#include "engine/core/describe.h"

#include "appearance/combined_skin.h"
#include "battle/level_manager.h"
#include "combat/enemy_controller.h"
#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/core/context.h"
#include "engine/core/find_component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(DevtoolsManager) {
    d.field("player", &DevtoolsManager::player, "the hero").fromTag(tags::kPlayer);
    d.field("devTools", &DevtoolsManager::devTools, "the panel the toggle shows and hides").required();
    d.field("toggle", &DevtoolsManager::toggle,
            "the control that shows the panel; hidden outside developer mode");
    d.field("animator", &DevtoolsManager::animator, "the hero's animation controller");
    d.field("hpSlider", &DevtoolsManager::hpSlider, "the hero's health bar");
    d.field("hpSliderOver", &DevtoolsManager::hpSliderOver, "the health bar's overlay");
    d.field("hpSliderRT", &DevtoolsManager::hpSliderRT);
    d.field("hpSliderOverRT", &DevtoolsManager::hpSliderOverRT);
    d.field("staSlider", &DevtoolsManager::staSlider, "the hero's stamina bar");
    d.field("staSliderOver", &DevtoolsManager::staSliderOver, "the stamina bar's overlay");
    d.field("staSliderRT", &DevtoolsManager::staSliderRT);
    d.field("staSliderOverRT", &DevtoolsManager::staSliderOverRT);
    d.field("isReleaseBuild", &DevtoolsManager::isReleaseBuild,
            "the toggle works only while set; developer builds and --dev set it at load");
    d.field("isGodModeOn", &DevtoolsManager::isGodModeOn);
    d.op("ToggleDevTools", &DevtoolsManager::ToggleDevTools,
         "shows or hides the panel (developer mode only)");
    d.op("RemoveAllCreatures", &DevtoolsManager::RemoveAllCreatures,
         "takes every creature out, counting its kill");
    d.op("ClearWeapons", &DevtoolsManager::ClearWeapons);
    d.op("EquipSword", &DevtoolsManager::EquipSword, "sword, damage 15-25");
    d.op("EquipScythe", &DevtoolsManager::EquipScythe, "scythe, damage 20-35");
    d.op("EquipShield", &DevtoolsManager::EquipShield, "shield, damage 10-30");
    d.op("EquipStick", &DevtoolsManager::EquipStick, "stick, damage 10-15");
    d.op("AddMaxHP", &DevtoolsManager::AddMaxHP, "whole health points added to the maximum");
    d.op("AddHPwidth", &DevtoolsManager::AddHPwidth, "widens the health bars by this many pixels");
    d.op("AddHP", &DevtoolsManager::AddHP, "whole health points added");
    d.op("AddMaxStamina", &DevtoolsManager::AddMaxStamina, "whole stamina points added to the maximum");
    d.op("AddStaminaWidth", &DevtoolsManager::AddStaminaWidth, "widens the stamina bars by this many pixels");
    d.op("AddStamina", &DevtoolsManager::AddStamina, "whole stamina points added");
    d.op("GodModeToggle", &DevtoolsManager::GodModeToggle, "flips the hero's invulnerability");
}
SEVEN_REGISTER_COMPONENT(DevtoolsManager);

namespace {
// ClearWeapons takes off exactly these four skins. A weapon added here has to join its list too,
// or its skin would stay on under the next one equipped.
constexpr const char* kSword = "equipment/weapons/sword";
constexpr const char* kScythe = "equipment/weapons/scythe";
constexpr const char* kShield = "equipment/shields/shield_set_1";
constexpr const char* kStick = "equipment/weapons/stick";
} // namespace

// Developer mode can only switch isReleaseBuild on; a value already set in the scene survives
// without it. The flag is settled before the toggle's visibility is taken from it. An animator
// assigned in the scene wins, and the hero's own is used only when none is.
void DevtoolsManager::awake() {
    if (world().context().developerMode) isReleaseBuild = true;
    if (GameObject* t = toggle.get()) t->setActive(isReleaseBuild);
    if (!animator)
        if (PlayerController* pc = player.get()) animator = pc->animator;
}

void DevtoolsManager::ToggleDevTools() {
    if (!isReleaseBuild) return;
    if (GameObject* panel = devTools.get()) panel->setActive(!panel->activeSelf());
    areDevToolsActive_ = !areDevToolsActive_;
}

// Works through the tagged objects in one pass: count the kill where it is still owed, then hide
// the object. With three active creatures, one of them already dead, CreatureKilled runs twice and
// all three are hidden.
void DevtoolsManager::RemoveAllCreatures() {
    // Switching a creature off would leave its wave waiting for a kill that never comes, so
    // each living one is counted as killed first; the dying ones were counted already.
    for (GameObject* o : world().findAllWithTag(tags::kEnemy)) {
        // Hidden creatures are passed over, so a second press doesn't count the ones this method
        // has already switched off.
        if (!o->activeInHierarchy()) continue;
        auto* e = o->getComponent<EnemyController>();
        // A tagged object without an EnemyController has no isDead to consult, so it counts as a
        // living one.
        if (!e || !e->isDead) {
            // Marked dead before the level manager hears of it, so whatever the kill sets off
            // already sees this creature as dead.
            if (e) e->isDead = true;
            LevelManager* lm = e ? e->levelManager.get() : nullptr;
            // The creature's own level manager comes first; the search through the world is only
            // for creatures that have none assigned.
            if (!lm) lm = findComponent<LevelManager>(world());
            if (lm) lm->CreatureKilled();
        }
        o->setActive(false);
    }
}

// Leaves the hero unarmed: known weapon skins off, weapon flags down, damage range 0 to 0. Three
// flags cover four weapons because the stick shares the sword's.
void DevtoolsManager::ClearWeapons() {
    PlayerController* pc = player.get();
    if (!pc) return;
    if (CombinedSkin* skin = pc->combinedSkin.get())
        for (const char* s : {kSword, kScythe, kShield, kStick})
            skin->TakeOff(s);
    if (Animator* a = animator.get())
        for (const char* b : {"isSwordEquiped", "isScytheEquiped", "isShieldEquiped"})
            a->setBool(b, false);
    pc->statsROD.damageMin = 0;
    pc->statsROD.damageMax = 0;
}

// ClearWeapons must run first, since it zeroes the damage and lowers the very flags set below.
// Going from sword to scythe, the range passes from 15-25 through 0-0 to 20-35, and only
// isScytheEquiped ends up raised.
void DevtoolsManager::equip(const char* skinName, const char* animBool, int damageMin, int damageMax) {
    ClearWeapons();
    PlayerController* pc = player.get();
    if (!pc) return;
    if (CombinedSkin* skin = pc->combinedSkin.get()) {
        skin->PutOn(skinName);
        // The skeleton is refreshed once the new skin is on, so the removals made by ClearWeapons
        // and this addition show together.
        skin->RefreshSkeleton();
    }
    if (Animator* a = animator.get()) a->setBool(animBool, true);
    pc->statsROD.damageMin = damageMin;
    pc->statsROD.damageMax = damageMax;
}

void DevtoolsManager::EquipSword() {
    equip(kSword, "isSwordEquiped", 15, 25);
}
void DevtoolsManager::EquipScythe() {
    equip(kScythe, "isScytheEquiped", 20, 35);
}
void DevtoolsManager::EquipShield() {
    equip(kShield, "isShieldEquiped", 10, 30);
}
void DevtoolsManager::EquipStick() {
    log::info("test 1");
    equip(kStick, "isSwordEquiped", 10, 15); // the stick swings with the sword's clips
    log::info("test 2");
}

namespace {
// Raises both maximums, but fills only the overlay. With both bars at 100 of 100 and an amount of
// 20, the main bar ends at 100 of 120 and the overlay at 120 of 120. Maximums move before the
// value so that a full bar has room to grow. An amount of 0 or less leaves the overlay's value
// alone.
void raiseMax(Slider* bar, Slider* over, int amount) {
    if (bar) bar->setMaxValue(bar->maxValue() + static_cast<float>(amount));
    if (over) {
        over->setMaxValue(over->maxValue() + static_cast<float>(amount));
        if (amount >= 1) over->setValue(over->value() + static_cast<float>(amount));
    }
}
// Widths add up over repeated calls, and a negative amount narrows the bars. Either rectangle may
// be missing.
void widen(UiRect* a, UiRect* b, float by) {
    for (UiRect* r : {a, b})
        if (r) r->size.x += by;
}
} // namespace

// Raises the ceiling only; currentHealth stays as it was, and AddHP is the separate step that
// fills it. The hero's numbers are refreshed last, after maxHealth has changed.
void DevtoolsManager::AddMaxHP(int HP) {
    PlayerController* pc = player.get();
    if (!pc) return;
    pc->statsROD.maxHealth += static_cast<float>(HP);
    raiseMax(hpSlider.get(), hpSliderOver.get(), HP);
    pc->HPnumsUpdate();
}

void DevtoolsManager::AddHPwidth(float HPwidth) {
    widen(hpSliderRT.get(), hpSliderOverRT.get(), HPwidth);
}

// The stat and the main bar move by the same amount; the overlay isn't touched here.
void DevtoolsManager::AddHP(int HP) {
    PlayerController* pc = player.get();
    if (!pc) return;
    pc->statsROD.currentHealth += static_cast<float>(HP);
    if (Slider* s = hpSlider.get()) s->setValue(s->value() + static_cast<float>(HP));
    pc->HPnumsUpdate();
}

// The stamina twin of AddMaxHP: currentStamina stays put while the maximum and both bars' ranges
// grow.
void DevtoolsManager::AddMaxStamina(int stamina) {
    PlayerController* pc = player.get();
    if (!pc) return;
    pc->statsROD.maxStamina += static_cast<float>(stamina);
    raiseMax(staSlider.get(), staSliderOver.get(), stamina);
    pc->StaminaNumsUpdate();
}

void DevtoolsManager::AddStaminaWidth(float staWidth) {
    widen(staSliderRT.get(), staSliderOverRT.get(), staWidth);
}

void DevtoolsManager::AddStamina(int stamina) {
    PlayerController* pc = player.get();
    if (!pc) return;
    pc->statsROD.currentStamina += static_cast<float>(stamina);
    if (Slider* s = staSlider.get()) s->setValue(s->value() + static_cast<float>(stamina));
    pc->StaminaNumsUpdate();
}

// The panel's flag is the master copy: it flips first and is then written over the hero's, so the
// two agree after a press even if they differed before.
void DevtoolsManager::GodModeToggle() {
    isGodModeOn = !isGodModeOn;
    if (PlayerController* pc = player.get()) pc->isGodModeOn = isGodModeOn;
}
