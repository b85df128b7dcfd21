/*
 * Runs one battle level as a single sequence, from building its layout to showing the exit. The
 * level number and path kind come from the hero's run record; the fight's progress is read from
 * the LevelManager once per frame. Without a hero or LevelManager at the start, the sequence is
 * not begun and the exit stays hidden.
 */
#include "runmap/series_level.h"

#include <algorithm>
#include <cmath>

#include "battle/level_manager.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(SeriesLevel) {
    d.field("layouts", &SeriesLevel::layouts);
    d.field("hero", &SeriesLevel::hero);
    d.field("levelManager", &SeriesLevel::levelManager);
    d.field("exit", &SeriesLevel::exit);
    d.field("exitBanner", &SeriesLevel::exitBanner);
    d.field("exitDelay", &SeriesLevel::exitDelay);
    d.field("progressLabel", &SeriesLevel::progressLabel);
    d.field("pathLabel", &SeriesLevel::pathLabel);
    d.field("pathNames", &SeriesLevel::pathNames);
}
SEVEN_REGISTER_COMPONENT(SeriesLevel);

void SeriesLevel::awake() {
    if (!hero || !levelManager)
        log::warning("SeriesLevel on \"" + gameObject().name +
                     "\" needs its hero and its LevelManager; it does nothing");
    if (auto* e = exit.get()) e->setActive(false);
    if (auto* b = exitBanner.get()) b->setActive(false);
}

void SeriesLevel::start() {
    if (hero && levelManager) startSequence(Run());
}

Seq SeriesLevel::Run() {
    // The hero reads its files on its first frame; this one may have come first.
    co_await nextFrame();
    PlayerController* h = hero.get();
    if (!h) co_return;
    path_ = h->statsROD.currentPathRewardID;
    int level = static_cast<int>(std::lround(h->statsROD.currentLevelNum));
    if (!layouts.empty()) {
        int n = static_cast<int>(layouts.size());
        // Level 4 with three layouts gives (4 - 1) % 3 = 0, the first layout again. Levels below 1
        // count as level 1, and the empty check above keeps n from being 0 in the modulo.
        const std::string& layout =
            layouts[static_cast<std::size_t>(((std::max(level, 1) - 1) % n + n) % n)].path;
        // The director is given the layout only when it could be made; otherwise it keeps its own
        // level value.
        if (world().instantiate(layout, gameObject().position()))
            if (auto* lm = levelManager.get()) lm->level = {layout};
    }
    if (auto* l = progressLabel.get()) l->text = "Level " + std::to_string(level) + " of 5";
    if (auto* l = pathLabel.get(); l && path_ >= 0 && path_ < static_cast<int>(pathNames.size()))
        l->text = pathNames[static_cast<std::size_t>(path_)];
    if (path_ == kHoney) {
        h->statsROD.honeyJarStatus = 3;
        h->SetHealingIcon();
    }

    // Waves are watched as they come: thunder for each, and the way on after the last.
    int wavesSeen = 0;
    while (true) {
        // Both references are fetched again each frame, because either object may be gone after a
        // wait. In that case the sequence ends and the exit is not shown.
        LevelManager* lm = levelManager.get();
        h = hero.get();
        if (!lm || !h) co_return;
        if (lm->isFightFinished) break;
        // Compares with the last wave seen, so the blessing is given once per rise of waveNum and
        // not on every frame of a wave.
        if (lm->waveNum > wavesSeen) {
            wavesSeen = lm->waveNum;
            if (path_ == kThunder && !h->isDead) h->PutOnPerun();
        }
        co_await nextFrame();
    }
    co_await wait(exitDelay);
    if (auto* e = exit.get()) e->setActive(true);
    if (auto* b = exitBanner.get()) b->setActive(true);
    exitOpen_ = true;
}
