// The hero's records, start-up, statistics, bars, loading and saving.
#include "hero/player_controller.h"
#include "engine/core/context.h"

#include "battle/level_manager.h"
#include "battle/level_randomizer.h"

#include "engine/core/describe.h"
#include "hero/player_input_actions.h"

#include <algorithm>
#include <cctype>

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

// Publishes the hero's fields and operations by name, then brings the hero to life from files on
// the first frame and writes him back. start() loads the records, derives statistics and weapon
// data from them, empties the backpacks and sets the bars and position. Two records feed the
// numbers: heroStats holds the basic statistics, statsROD the bonuses, health, stamina and jars.
// The look travels as a text list, joined, which is kept in step with combinedSkin on load and
// save. The reset loaders serve the end of a run: EndRun calls them, then saves the result as the
// next start.
SEVEN_DESCRIBE(PlayerController) {
    d.field("combStats", &PlayerController::combStats,
            "basicHeroStats[i] + bonusHeroStats[i], set on the first frame.");
    d.field("health", &PlayerController::health);
    d.field("armor", &PlayerController::armor);
    d.field("dodge", &PlayerController::dodge);
    d.field("luck", &PlayerController::luck);
    d.field("criticalDamage", &PlayerController::criticalDamage);
    d.field("haste", &PlayerController::haste);
    d.field("movementSpeed", &PlayerController::movementSpeed);
    // HealMe adds this and cuts the sum at maxHealth: with 80 of 100, a jar worth 50 gives 100.
    d.field("healAmount", &PlayerController::healAmount, "Health restored by one honey jar.");
    d.field("heroStats", &PlayerController::heroStats, "\"/HeroData.json\"");
    d.field("statsROD", &PlayerController::statsROD, "\"/heroStatsROD.json\"");
    d.field("heroCrafting", &PlayerController::heroCrafting, "\"/CraftingData.json\"");
    d.field("talents", &PlayerController::talents, "Not saved.");
    d.field("roadmap", &PlayerController::roadmap,
            "Read from \"/RoadmapData.json\" when the hero leaves a level or dies.");
    d.field("leaderboard", &PlayerController::leaderboard, "Written at the hero's death.");
    d.field("actionButtonID", &PlayerController::actionButtonID);
    d.field("rb", &PlayerController::rb);
    d.field("skeleton", &PlayerController::skeleton, "Its horizontal scale sign shows the facing.");
    d.field("moveSpeed", &PlayerController::moveSpeed, "Units per second at full input.");
    d.field("animator", &PlayerController::animator);
    d.field("moveDirection", &PlayerController::moveDirection);
    d.field("canMove", &PlayerController::canMove);
    d.field("isFacingRight", &PlayerController::isFacingRight);
    d.field("combinedSkin", &PlayerController::combinedSkin);
    d.field("stepsAudio", &PlayerController::stepsAudio);
    d.field("isStepsAudioPlaying", &PlayerController::isStepsAudioPlaying);
    d.field("joined", &PlayerController::joined, "The skin list text last read or written.");
    d.field("dashPower", &PlayerController::dashPower);
    d.field("dashTime", &PlayerController::dashTime);
    d.field("dashCooldown", &PlayerController::dashCooldown);
    d.field("canDash", &PlayerController::canDash);
    // TakeDamage leaves health alone while this is true, though the hit animation, sound and
    // damage number still play.
    d.field("isDashing", &PlayerController::isDashing);
    d.field("dashStaminaCost", &PlayerController::dashStaminaCost);
    d.field("dashVFX", &PlayerController::dashVFX);
    d.field("staminaReagenAmount", &PlayerController::staminaReagenAmount);
    d.field("staminaReagenTempo", &PlayerController::staminaReagenTempo);
    d.field("isStaminaReagenActive", &PlayerController::isStaminaReagenActive);
    d.field("timer", &PlayerController::timer);
    d.field("timerCapValue", &PlayerController::timerCapValue);
    d.field("isTimerActive", &PlayerController::isTimerActive);
    d.field("sliderHP", &PlayerController::sliderHP);
    d.field("sliderHPover", &PlayerController::sliderHPover);
    d.field("HPtext", &PlayerController::HPtext);
    d.field("sliderSta", &PlayerController::sliderSta);
    d.field("sliderStaOver", &PlayerController::sliderStaOver);
    d.field("staminaText", &PlayerController::staminaText);
    d.field("attackL", &PlayerController::attackL);
    d.field("attackR", &PlayerController::attackR);
    d.field("attackCD", &PlayerController::attackCD);
    d.field("comboTimer", &PlayerController::comboTimer);
    d.field("comboTimerCap", &PlayerController::comboTimerCap);
    d.field("attackStaminaCost", &PlayerController::attackStaminaCost);
    d.field("isComboTimerRunning", &PlayerController::isComboTimerRunning);
    d.field("audioPlayer", &PlayerController::audioPlayer);
    d.field("canAttack", &PlayerController::canAttack);
    d.field("isAttacking", &PlayerController::isAttacking);
    d.field("fireID", &PlayerController::fireID, "0 attack, 1 take, 2 portal, 3 consumable, 4 chest.");
    d.field("weaponManager", &PlayerController::weaponManager);
    d.field("comboNum", &PlayerController::comboNum);
    d.field("comboCaps", &PlayerController::comboCaps);
    d.field("canHeal", &PlayerController::canHeal);
    // Heal takes the jar at the key press, but HealMe adds the health this many seconds later.
    d.field("healDelay", &PlayerController::healDelay);
    d.field("honeyJars", &PlayerController::honeyJars, "Pictures for 0..3 jars left.");
    d.field("drinkHoneyAudio", &PlayerController::drinkHoneyAudio);
    d.field("isBattleScene", &PlayerController::isBattleScene);
    // When the scene names none, the reference is found by type. Die uses it to play the closing
    // transition and skips that step if it is still empty.
    d.field("levelManager", &PlayerController::levelManager,
            "the battle director; empty: the one in the scene")
        .byType();
    d.field("isGodModeOn", &PlayerController::isGodModeOn);
    // DamageNumbers picks one at random for a hit, shows it for a second and hides it again; an
    // empty list shows nothing.
    d.field("dmgNumVFX", &PlayerController::dmgNumVFX);
    d.field("getHitAudio", &PlayerController::getHitAudio);
    // Set as soon as Die starts, several seconds before the scene changes. TakeDamage and KillMe
    // return early on it, so further hits cannot start a second death.
    d.field("isDead", &PlayerController::isDead);
    // Die switches this object off just before EndRun, which ends the hero's other sequences
    // before the records are reset and saved.
    d.field("thisGO", &PlayerController::thisGO);
    // EndRun lets this object reset the run map; with none found, the hero resets roadmap and
    // saves the file itself.
    d.field("levelRandomizer", &PlayerController::levelRandomizer,
            "the level choice; empty: the one in the scene")
        .byType();
    d.field("deathAudio", &PlayerController::deathAudio);
    d.field("portal", &PlayerController::portal, "The hero starts at its position.");
    d.field("perunSyncDelay", &PlayerController::perunSyncDelay);
    d.field("velesSyncDelay", &PlayerController::velesSyncDelay);
    d.field("isPerunOn", &PlayerController::isPerunOn);
    d.field("isVelesOn", &PlayerController::isVelesOn);
    d.field("perunCooldown", &PlayerController::perunCooldown);
    d.field("velesCooldown", &PlayerController::velesCooldown);
    d.field("perunCDText", &PlayerController::perunCDText);
    d.field("velesCDText", &PlayerController::velesCDText);
    d.field("itemToPickup", &PlayerController::itemToPickup);
    d.field("itemToUse", &PlayerController::itemToUse, "The chest in reach (its ChestOffer).");
    d.field("digSpot", &PlayerController::digSpot,
            "The dig spot stood on (its DigOffer); set and cleared by the spot.");
    d.field("actionButtons", &PlayerController::actionButtons);
    d.field("IsWeaponEquipedNames", &PlayerController::IsWeaponEquipedNames);
    d.field("weaponsPath", &PlayerController::weaponsPath);
    d.field("levelUpVFX", &PlayerController::levelUpVFX);
    d.field("useItem", &PlayerController::useItem);
    d.field("rewardIdToClaim", &PlayerController::rewardIdToClaim);
    d.field("canTalk", &PlayerController::canTalk);
    d.field("currentStoryJSON", &PlayerController::currentStoryJSON);
    d.field("isTalking", &PlayerController::isTalking);
    d.op("HPnumsUpdate", &PlayerController::HPnumsUpdate);
    d.op("StaminaNumsUpdate", &PlayerController::StaminaNumsUpdate);
    d.op("CurrentStatsUpdate", &PlayerController::CurrentStatsUpdate);
    d.op("WeaponDataSend", &PlayerController::WeaponDataSend);
    d.op("SaveToJson", &PlayerController::SaveToJson);
    d.op("LoadFromJson", &PlayerController::LoadFromJson);
    d.op("LoadFromJsonReset", &PlayerController::LoadFromJsonReset);
    d.op("LoadFromJsonSkinReset", &PlayerController::LoadFromJsonSkinReset);
    d.op("SaveToJsonSkinResetData", &PlayerController::SaveToJsonSkinResetData);
    d.op("LoadFromJsonRoadmap", &PlayerController::LoadFromJsonRoadmap);
    d.op("SaveToJsonLeaderboard", &PlayerController::SaveToJsonLeaderboard);
    d.op("SetHealingIcon", &PlayerController::SetHealingIcon);
    d.op("TakeDamage", &PlayerController::TakeDamage);
    d.op("KillMe", &PlayerController::KillMe);
    d.op("FullHeal", &PlayerController::FullHeal);
    d.op("Fire", &PlayerController::Fire);
    d.op("Dash", &PlayerController::Dash);
    d.op("Heal", &PlayerController::Heal);
    d.op("ActionButtonChange", &PlayerController::ActionButtonChange);
    d.op("PickupItem", &PlayerController::PickupItem);
    d.op("EquipItem", &PlayerController::EquipItem);
    d.op("EquipWeapon", &PlayerController::EquipWeapon);
    d.op("OpenChest", &PlayerController::OpenChest);
    d.op("Dig", &PlayerController::Dig);
    d.op("GetExp", &PlayerController::GetExp);
    d.op("PutOnPerun", &PlayerController::PutOnPerun);
    d.op("PutOnVeles", &PlayerController::PutOnVeles);
    d.op("GoldPickup", &PlayerController::GoldPickup);
    d.op("AlatyrPickup", &PlayerController::AlatyrPickup);
}

SEVEN_REGISTER_COMPONENT(PlayerController);

// Constructor and destructor are defined here because the header only forward-declares
// PlayerInputActions, and the unique_ptr holding it needs the complete type to delete it.
PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

// The order matters: weapon data and combStats are both worked out from the records, so the files
// have to be read first. The bars follow for the same reason.
void PlayerController::start() {
    LoadFromJson();
    WeaponDataSend();
    CurrentStatsUpdate();

    // Backpacks never carry over from one start to the next.
    statsROD.backpack1.fill({});
    // Refilled to a fixed size with blank entries, so code that indexes these lists finds 9 and 6
    // positions even if the file held fewer.
    statsROD.backpack2.assign(9, {});
    statsROD.backpack3.assign(6, {});
    // Raised after both the load and the emptying, so a screen waiting on filesRead() does not
    // show backpack items that are about to vanish.
    filesRead_ = true;

    if (isBattleScene) {
        SetHealingIcon();
        // Stamina starts a battle scene full, while health continues from the value in the run
        // record.
        statsROD.currentStamina = statsROD.maxStamina;
        HPnumsUpdate();
        StaminaNumsUpdate();
    }

    // The skins go on a moment later, on top of the look LoadFromJson has just applied.
    startSequence(RefreshEquipmentSkin());

    if (auto* p = portal.get())
        gameObject().setPosition(p->position());
    else
        log::warning("The hero has no portal to start at; it stays where the scene put it");

    // HPnumsUpdate fills this bar too, but start() calls that in battle scenes alone; this covers
    // the others.
    if (auto* s = sliderHPover.get()) s->setValue(s->maxValue());
    // StaminaNumsUpdate adjusts this bar's maximum and not its value, so the value is filled here,
    // after the maximum is known.
    if (auto* s = sliderStaOver.get()) s->setValue(s->maxValue());
}

// ---------------------------------------------------------------- statistics and bars

void PlayerController::CurrentStatsUpdate() {
    // The scene gives seven entries; a longer list only takes what the statistic arrays have.
    std::size_t n = std::min<std::size_t>(combStats.size(), heroStats.basicHeroStats.size());
    // combStats keeps the length the scene gave it; entries past the basic statistics stay as they
    // were. These are sums taken at this moment, so a later change to either record needs another
    // call.
    for (std::size_t i = 0; i < n; ++i)
        combStats[i] = heroStats.basicHeroStats[i] + statsROD.bonusHeroStats[i];
}

void PlayerController::WeaponDataSend() {
    // At most two weapons are served, and an empty reference or a shorter list is skipped.
    for (std::size_t i = 0; i < 2 && i < weaponManager.size(); ++i)
        if (auto* w = weaponManager[i].get()) w->GetData();
}

void PlayerController::HPnumsUpdate() {
    auto& r = statsROD;
    // Only the upper end is cut here; TakeDamage already stops health at 0.
    if (r.currentHealth > r.maxHealth) r.currentHealth = r.maxHealth;
    if (auto* s = sliderHP.get()) {
        s->setValue(r.currentHealth);
        s->setMaxValue(r.maxHealth);
    }
    // This bar is kept full at the current maximum, whatever the health is.
    if (auto* s = sliderHPover.get()) {
        s->setMaxValue(r.maxHealth);
        s->setValue(s->maxValue());
    }
    if (auto* t = HPtext.get())
        t->text = shortestNumber(r.currentHealth) + "/ " + shortestNumber(r.maxHealth);
}

void PlayerController::StaminaNumsUpdate() {
    auto& r = statsROD;
    // No lower limit is applied: StaminaReduction may take stamina below 0, and the bar and text
    // receive that value as it is.
    if (r.currentStamina > r.maxStamina) r.currentStamina = r.maxStamina;
    if (auto* s = sliderSta.get()) {
        s->setValue(r.currentStamina);
        s->setMaxValue(r.maxStamina);
    }
    if (auto* s = sliderStaOver.get()) s->setMaxValue(r.maxStamina);
    if (auto* t = staminaText.get())
        t->text = shortestNumber(r.currentStamina) + "/ " + shortestNumber(r.maxStamina);
}

void PlayerController::SetHealingIcon() {
    // Besides having nothing to show, an empty list would make the upper bound below -1, and
    // std::clamp requires the lower bound not to exceed the upper.
    if (honeyJars.empty()) return;
    // All pictures go off first, so exactly one can be showing afterwards whichever was on before.
    for (auto& j : honeyJars)
        if (auto* o = j.get()) o->setActive(false);
    // A hand-edited jar count outside the pictures shows the nearest picture.
    int last = static_cast<int>(honeyJars.size()) - 1;
    // The jar count is the index: with four pictures, 2 jars show picture 2, a count of 7 shows
    // picture 3 and -1 shows picture 0. The record itself is not corrected.
    int shown = std::clamp(statsROD.honeyJarStatus, 0, last);
    if (auto* o = honeyJars[static_cast<std::size_t>(shown)].get()) o->setActive(true);
}

// ---------------------------------------------------------------- saving

void PlayerController::SaveToJson() {
    // Set before the write so that the flag is part of the saved file.
    heroStats.isJsonSaved = true;
    // The four files are one save: all new on disk, or all old, even across a crash.
    auto batch = world().context().saves().batch();
    // Each save call stands to the left of "&& ok", so a failure does not short-circuit the ones
    // after it; ok ends true only if all of them and the closing of the batch succeeded. EndRun
    // calls this inside a batch of its own, so batches have to nest.
    bool ok = kHeroDataSave.save(world().context(), heroStats);
    ok = kHeroStatsRodSave.save(world().context(), statsROD) && ok;
    // Skins may have changed since the load, so the text is rebuilt from the live look. Without a
    // combinedSkin, the text last read is written back unchanged.
    if (auto* cs = combinedSkin.get()) joined = joinSkinList(*cs->skinsToCombine);
    ok = kSkinDataSave.save(world().context(), joined) && ok;
    ok = kCraftingDataSave.save(world().context(), heroCrafting) && ok;
    // With a writer thread, "saved" means handed to it whole; it warns if the disk refuses.
    ok = batch.close() && ok;
    log::info(kHeroDataSave.path(world().context()));
    if (ok) log::info("game is saved");
}

void PlayerController::SaveToJsonSkinResetData() {
    if (auto* cs = combinedSkin.get()) joined = joinSkinList(*cs->skinsToCombine);
    // A failed write leaves the figure undrawn anew, but joined already holds the current look.
    if (!kSkinResetDataSave.save(world().context(), joined)) return;
    if (auto* cs = combinedSkin.get()) cs->RefreshSkeleton();
    log::info("SkinResetData saved");
}

// The caller fills the record first: EndRun copies roadmap.currentStep into it before the run map
// goes back to step 0.
void PlayerController::SaveToJsonLeaderboard() {
    kLeaderboardDataSave.save(world().context(), leaderboard);
}

// ---------------------------------------------------------------- loading

void PlayerController::applySkinList(const std::string& text) {
    // Stored even when there is no combinedSkin, so a later SaveToJson still writes this look.
    joined = text;
    auto* cs = combinedSkin.get();
    if (!cs) return;
    std::vector<std::string> names = splitSkinList(joined);
    if (names.size() > kMaxSkinNames) {
        log::warning("The look holds " + std::to_string(names.size()) + " skin names; keeping the first " +
                     std::to_string(kMaxSkinNames));
        // The surplus is cut from the end, and joined is rebuilt from what remains; otherwise the
        // next save would write the overlong list again.
        names.resize(kMaxSkinNames);
        joined = joinSkinList(names);
    }
    *cs->skinsToCombine = std::move(names);
    // Has to follow the replacement of the list, since the figure is redrawn from it.
    cs->RefreshSkeleton();
}

void PlayerController::LoadFromJson() {
    // Each file on its own: one that fails keeps only its own record as it was, so the next
    // save cannot write defaults over files that did read (the broken one is kept aside).
    kHeroDataSave.load(world().context(), heroStats);
    kHeroStatsRodSave.load(world().context(), statsROD);
    // Read into a local text so that a failed load leaves both joined and the current look
    // untouched.
    std::string text;
    // Each file loads on its own: a broken one is set aside and the others still load.
    if (kSkinDataSave.load(world().context(), text)) applySkinList(text);
    // What the scene's hero has unlocked stays unlocked: a file written before the heroes
    // carried the list (or by any scene whose hero lacked an entry) only adds to it, so no
    // save can empty the blacksmith.
    const std::vector<int> carried = heroCrafting.unlockedArmors;
    // The load overwrites the list, hence the copy taken beforehand. Scene entries absent from the
    // file are appended after the file's own: carried {1, 4} and a file with {1, 2} give {1, 2,
    // 4}. If the load fails, the scene's list simply stays.
    if (kCraftingDataSave.load(world().context(), heroCrafting)) {
        auto& unlocked = heroCrafting.unlockedArmors;
        for (int armour : carried)
            if (std::find(unlocked.begin(), unlocked.end(), armour) == unlocked.end())
                unlocked.push_back(armour);
    }
}

// Replaces the whole run record, whether from the file, a newly created one or memory. Bars and
// combStats keep their old values until their own updates run; EndRun loads another scene soon
// after, or its caller does.
void PlayerController::LoadFromJsonReset() {
    if (kHeroStatsRodResetSave.loadOrCreate(world().context(), statsROD, kResetTemplateText)) return;
    // The folder will not hold the file: play on with the same template from memory.
    log::warning("Using the built-in reset template");
    statsROD = makeResetTemplate(world().context().content());
}

void PlayerController::LoadFromJsonSkinReset() {
    if (auto* cs = combinedSkin.get()) cs->ResetSkinsToCombine();
    std::string text, error;
    // The three outcomes meet in applySkinList: a usable text is worn as read, while an unreadable
    // file or a text without names gives way to kDefaultSkinList.
    if (!kSkinResetDataSave.load(world().context(), text, &error)) {
        log::warning("No SkinResetData to load (" + error + "); using the default look");
        // True for an empty text as well as for one like " ; ;", since all_of holds on an empty
        // range. The cast is needed because isspace is undefined for negative char values.
        text = kDefaultSkinList;
    } else if (std::all_of(text.begin(), text.end(),
                           [](char c) { return c == ';' || std::isspace(static_cast<unsigned char>(c)); })) {
        // An emptied file would leave a hero with nothing drawn.
        log::warning("SkinResetData names no skin; using the default look");
        text = kDefaultSkinList;
    }
    // Updates joined along with the look, so the SaveToJson that follows in EndRun stores the
    // reset look as the hero's own.
    applySkinList(text);
}

// The result is not reported: if the file cannot be read, roadmap stays as it was and EndRun takes
// its step from that.
void PlayerController::LoadFromJsonRoadmap() {
    kRoadmapDataSave.load(world().context(), roadmap);
}
