/*
 * Runs one battle from the entrance to the reward. start() holds the hero and launches the banner,
 * the logo and the countdown side by side; the countdown frees the hero and releases wave 1. From
 * then on kills drive the flow: CreatureKilled lowers numOfCreatures, and when none is left
 * waveNum decides between the next wave and FightFinished, which starts the reward and the save.
 * Those two counters tie the steps together, and the waves come from the Level behind the chosen
 * layout.
 */
#include "battle/level_manager.h"

#include "data/tags.h"
#include "engine/core/describe.h"
#include <algorithm>

#include "battle/level_info.h"
#include "battle/level_randomizer.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "hero/player_controller.h"
#include "presentation/audio_manager.h"
#include "presentation/pause_menu.h"

using namespace seven;

SEVEN_DESCRIBE(LevelManager) {
    d.field("level", &LevelManager::level,
            "The chosen layout; taken from the randomizer at the first release if empty.");
    d.field("waveNum", &LevelManager::waveNum, "Waves released so far (0, 1 or 2).");
    d.field("numOfCreatures", &LevelManager::numOfCreatures, "Creatures released and not yet killed.");
    d.field("isFriendly", &LevelManager::isFriendly, "Carried.");
    d.field("showLevelInfoDelay", &LevelManager::showLevelInfoDelay);
    d.field("showLevelInfoTime", &LevelManager::showLevelInfoTime);
    d.field("showWaveInfoDelay", &LevelManager::showWaveInfoDelay);
    d.field("showWaveInfoTime", &LevelManager::showWaveInfoTime);
    d.field("showFinishedInfoDelay", &LevelManager::showFinishedInfoDelay, "Carried.");
    d.field("showFinishedInfoTime", &LevelManager::showFinishedInfoTime, "Carried.");
    d.field("isPlayerIn", &LevelManager::isPlayerIn, "Set when the battle starts.");
    d.field("isFightOn", &LevelManager::isFightOn, "Set when the battle starts, cleared when it ends.");
    d.field("isFightFinished", &LevelManager::isFightFinished);
    d.field("gate", &LevelManager::gate, "Carried.");
    d.field("levelTextObject", &LevelManager::levelTextObject, "Carried.");
    d.field("levelText", &LevelManager::levelText, "Carried.");
    d.field("waveText", &LevelManager::waveText, "Carried.");
    d.field("nextLevel", &LevelManager::nextLevel, "Carried.");
    d.field("levelRandomizer", &LevelManager::levelRandomizer, "Carries the LevelRandomizer.");
    d.field("player", &LevelManager::player, "The hero, found by the tag \"Player\" on creation.");
    d.field("animator", &LevelManager::animator, "Gets the bool \"appear\" on the first frame.");
    d.field("isRewardCollected", &LevelManager::isRewardCollected, "Carried.");
    d.field("reward", &LevelManager::reward, "What the reward drop makes.");
    d.field("rewardOffsetX", &LevelManager::rewardOffsetX, "Where the last reward was made (world units).");
    d.field("rewardOffsetY", &LevelManager::rewardOffsetY, "Where the last reward was made (world units).");
    d.field("spawn", &LevelManager::spawn, "Carried.");
    d.field("textLevelStartGO", &LevelManager::textLevelStartGO, "The start banner.");
    d.field("textLevelStart", &LevelManager::textLevelStart, "Its first line.");
    d.field("textLevelOwner", &LevelManager::textLevelOwner, "Its second line.");
    d.field("textLevelClearGO", &LevelManager::textLevelClearGO, "The \"cleared\" banner.");
    d.field("totems", &LevelManager::totems, "Blessing totems, shown with a chance of 1 in 4 each.");
    d.field("tempTotemRoll", &LevelManager::tempTotemRoll, "The last totem roll.");
    d.field("audioPlayer_gong", &LevelManager::audioPlayer_gong, "Carries the gong's AudioManager.");
    d.field("musicConflict", &LevelManager::musicConflict, "Battle music, shown while the fight is on.");
    d.field("musicOldDays", &LevelManager::musicOldDays, "Music for after the fight.");
    d.field("transitionLogo", &LevelManager::transitionLogo);
    d.field("transitionLogoAnimator", &LevelManager::transitionLogoAnimator,
            "Gets \"transition_in\" / \"transition_out\".");
    d.field("playerInfoCanvas", &LevelManager::playerInfoCanvas, "The hero's info panel.");
    d.field("isPlayerInfoOn", &LevelManager::isPlayerInfoOn, "Whether the panel was last switched on.");
    d.op("CreatureKilled", &LevelManager::CreatureKilled);
    d.op("PlayTransitionLogo", &LevelManager::PlayTransitionLogo);
    d.op("TogglePlayerInfo", &LevelManager::TogglePlayerInfo);
}

SEVEN_REGISTER_COMPONENT(LevelManager);

namespace {
constexpr float kBannerAt = 1.0f; // the start banner and the gong, after the first frame
constexpr float kBannerFor = 4.0f;
constexpr float kHoldFor = 4.0f; // the hero is held still this long, then wave 1 comes
constexpr float kLogoFor = 1.7f;
constexpr float kRewardAfter = 2.0f; // after the last kill
constexpr float kSaveAfterReward = 5.0f;
constexpr int kSpawnMin = -4, kSpawnMax = 4;   // creature spots: whole numbers in [-4, 4)
constexpr int kRewardMin = -3, kRewardMax = 3; // reward offset draw in [-3, 3); the sum is clamped to [-3, 3]

void show(const Ref<GameObject>& o, bool on) {
    if (auto* obj = o.get()) obj->setActive(on);
}
} // namespace

void LevelManager::awake() {
    // A tagged object replaces a hero set in the scene; if none is found, the scene's reference
    // stays.
    if (GameObject* p = world().findWithTag(tags::kPlayer)) player = p;
}

void LevelManager::start() {
    // A hero listed after the director in the scene enters it after the director's creation.
    if (!player)
        if (GameObject* p = world().findWithTag(tags::kPlayer)) player = p;
    if (auto* a = animator.get()) a->setBool("appear", true);
    // Only BattleStart lifts this hold, so the two belong together: without that sequence the hero
    // would stay held.
    if (auto* h = hero()) h->canMove = false;
    startSequence(ToggleTextLevelStart());
    TotemRandomDrop();
    startSequence(TransitionLogo(true));
    startSequence(BattleStart());
}

// Null both when no object is set and when the object lacks the component, so callers test one
// pointer.
LevelRandomizer* LevelManager::randomizer() const {
    auto* o = levelRandomizer.get();
    return o ? o->getComponent<LevelRandomizer>() : nullptr;
}

PlayerController* LevelManager::hero() const {
    auto* o = player.get();
    return o ? o->getComponent<PlayerController>() : nullptr;
}

// Resolves the Level anew on each call: through `level` first, then through the randomizer if that
// path is empty or leads to no Level. The banner and the waves may both ask, so the flag keeps a
// failure from being logged more than once. Callers must handle nullptr.
const Level* LevelManager::currentLevel() {
    const Level* l = !level.path.empty() ? levelOfLayout(world().context(), level.path) : nullptr;
    if (!l)
        if (auto* r = randomizer()) l = r->chosenLevel();
    if (!l && !warnedNoLevel_) {
        warnedNoLevel_ = true;
        log::warning("LevelManager: the chosen layout \"" + level.path +
                     "\" has no LevelInfo with a Level; the battle has no title and no waves");
    }
    return l;
}

Seq LevelManager::TransitionLogo(bool isTransitionIn) {
    show(transitionLogo, true);
    // Bound to the sequence's lifetime, so the logo is hidden at the normal end and also if the
    // sequence is torn down during the wait.
    Cleanup gone([this] { show(transitionLogo, false); });
    if (auto* a = transitionLogoAnimator.get()) {
        a->setBool("transition_in", isTransitionIn);
        a->setBool("transition_out", !isTransitionIn);
    }
    co_await wait(kLogoFor);
}

Seq LevelManager::ToggleTextLevelStart() {
    Cleanup gone([this] { show(textLevelStartGO, false); });
    co_await wait(kBannerAt);
    // The banner reads the randomizer's choice as it stands now, not the director's `level`.
    auto* r = randomizer();
    const Level* l = r ? r->chosenLevel() : nullptr;
    if (!l) l = currentLevel();
    // With no Level found the lines still appear, as "Hay " and "by " without a name.
    if (auto* t = textLevelStart.get()) t->text = "Hay " + (l ? l->levelName : std::string());
    if (auto* t = textLevelOwner.get()) t->text = "by " + (l ? l->levelOwner : std::string());
    show(textLevelStartGO, true);
    if (auto* g = audioPlayer_gong.get())
        if (auto* am = g->getComponent<AudioManager>()) am->Play();
    // The banner stands from about 1 s to 5 s after the start, so it is still up when wave 1 comes
    // at about 4 s.
    co_await wait(kBannerFor);
}

Seq LevelManager::BattleStart() {
    show(musicConflict, true);
    isPlayerIn = true;
    isFightOn = true;
    {
        // The hero, held still since the first frame, is let go even if the director is hidden
        // or removed before the first wave.
        Cleanup released([this] {
            if (auto* h = hero()) h->canMove = true;
        });
        co_await wait(kHoldFor);
    }
    // The inner scope has closed, so the hero can already move when the first creature is made.
    SpawnCreatures();
}

void LevelManager::TotemRandomDrop() {
    for (auto& t : totems) {
        // Each totem rolls 0 to 3 on its own, so none or several may appear. A losing roll does
        // not hide a totem; it stays as the scene set it.
        tempTotemRoll = world().context().random().range(0, 4);
        if (tempTotemRoll == 0) show(t, true);
    }
}

// Releases the next wave and advances waveNum. The first call sees oldWave 0, sets waveNum to 1
// and uses wave1; the second sees 1, sets 2 and uses wave2. A further call would raise the number
// but return before making anything.
void LevelManager::SpawnCreatures() {
    // Once a path is taken it is kept, so wave 2 comes from the same layout even if the
    // randomizer's choice has changed.
    if (level.path.empty())
        if (auto* r = randomizer()) level = r->levelChosen;
    int oldWave = waveNum;
    waveNum += 1;
    const Level* l = currentLevel();
    if (!l || oldWave > 1) return;
    const auto& wave = oldWave == 0 ? l->wave1 : l->wave2;
    int made = 0;
    for (const auto& t : wave) {
        // Each axis gets a whole number from -4 to 3. The draws come before the template is tried,
        // so an unknown one uses up two random numbers as well.
        float x = static_cast<float>(world().context().random().range(kSpawnMin, kSpawnMax));
        float y = static_cast<float>(world().context().random().range(kSpawnMin, kSpawnMax));
        // An unknown template makes nothing (the world logs it) and so counts no creature.
        if (!world().instantiate(t.path, {x, y}, 0.0f)) continue;
        numOfCreatures += 1;
        ++made;
    }
    // A wave that releases nothing would never see the kill that moves the battle on; when no
    // creature is left standing it counts as wiped out at once.
    if (made == 0 && numOfCreatures < 1) {
        log::warning("LevelManager: wave " + std::to_string(oldWave + 1) + " of " + l->assetPath +
                     " has no creatures; it counts as cleared");
        // waveNum is already raised here: an empty wave 1 leaves it at 1 and wave 2 follows at
        // once, while an empty wave 2 leaves it at 2 and ends the fight. The call to itself
        // therefore goes no deeper than one level.
        if (waveNum < 2)
            SpawnCreatures();
        else
            FightFinished();
    }
}

// Expects one call for each counted creature. With three released, the first two calls leave 2 and
// 1 and return; the third leaves 0 and moves the battle on.
void LevelManager::CreatureKilled() {
    numOfCreatures -= 1;
    if (numOfCreatures >= 1) return;
    if (waveNum == 0 || waveNum == 1)
        SpawnCreatures();
    else if (waveNum == 2)
        FightFinished();
}

// Reached from the last kill, or straight from SpawnCreatures when wave 2 makes nothing. Music,
// banner and flags change at once; only the reward waits, in its own sequence.
void LevelManager::FightFinished() {
    log::info("Level cleared");
    show(musicConflict, false);
    show(musicOldDays, true);
    show(textLevelClearGO, true);
    isFightOn = false;
    isFightFinished = true;
    startSequence(DropReward());
}

Seq LevelManager::DropReward() {
    co_await wait(kRewardAfter);
    // Read after the wait, so the reward lands near where the hero stands now, not where the last
    // kill happened. Without a hero the offset counts from the origin.
    Vec2 heroAt = player ? player->position() : Vec2{};
    float dx = static_cast<float>(world().context().random().range(kRewardMin, kRewardMax));
    // With the hero at x 2.5 a draw of 2 gives 4.5, clamped to 3; at x 1 a draw of -3 gives -2 and
    // stays.
    float x = std::clamp(heroAt.x + dx, static_cast<float>(kRewardMin), static_cast<float>(kRewardMax));
    float dy = static_cast<float>(world().context().random().range(kRewardMin, kRewardMax));
    float y = std::clamp(heroAt.y + dy, static_cast<float>(kRewardMin), static_cast<float>(kRewardMax));
    rewardOffsetX = x;
    rewardOffsetY = y;
    if (!reward.path.empty())
        world().instantiate(reward.path, {x, y}, 0.0f);
    else
        log::warning("LevelManager: no reward template is set; nothing is dropped");
    co_await wait(kSaveAfterReward);
    // About 7 s after the last kill, so the save holds the hero's state after a chance to collect
    // the reward. The hero is looked up again because it may be gone after the wait.
    if (auto* h = hero()) h->SaveToJson();
}

// Returns at once while the logo runs on for 1.7 s, so a caller must not take the return for the
// end of the transition.
void LevelManager::PlayTransitionLogo() {
    startSequence(TransitionLogo(false));
}

void LevelManager::TogglePlayerInfo() {
    // The flag is read before it flips and again after: from off, the panel is shown, the flag
    // turns true and the menu gets Hold; the next call hides the panel and gives Release.
    show(playerInfoCanvas, !isPlayerInfoOn);
    isPlayerInfoOn = !isPlayerInfoOn;
    // The fight waits while the player browses the backpack, as it does in the pause menu.
    if (PauseMenu* menu = PauseMenu::find(world())) isPlayerInfoOn ? menu->Hold() : menu->Release();
}
