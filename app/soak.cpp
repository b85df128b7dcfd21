/*
 * Plays battles one after another in a single process and gathers figures about them. afterFrame
 * is the driver: its first call starts a battle, and later calls read the scene name and the level
 * manager to decide whether that battle is over, then count the result, sample memory and start
 * the next. Before a battle loads, a run map record is saved that says which step it belongs to.
 * report turns the counters and lists into text and reads the save files back.
 */
#include "app/soak.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "app/autoplay.h"
#include "battle/level_info.h"
#include "battle/level_manager.h"
#include "data/save_files.h"
#include "data/save_records.h"
#include "engine/core/context.h"
#include "engine/core/find_component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/serial/record_file.h"
#include "hub/chest_manager.h"

using namespace seven;

namespace {
constexpr double kBattleLimit = 180.0; // a battle that takes longer is given up
} // namespace

// The second number in statm is the count of resident pages, so 25600 pages of 4096 bytes give 100
// MB. If the file cannot be read, both numbers stay 0 and so does the result.
double Soak::residentMegabytes() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Soak::startBattle(World& world) {
    // Walk the run steps in turn, as a run would, unless one step is being measured: the
    // battle of run map step K is the one after its point was chosen, K + 1 steps chosen.
    Roadmap rm;
    // played_ counts finished battles, so the eighth battle (played_ 7) is back at step 0. With
    // step_ 2 each battle gets currentStep 3, and the loop below fills the roads 1, 2, 1.
    rm.currentStep = step_ >= 0 ? step_ + 1 : played_ % 7;
    rm.isNew = false;
    for (int k = 0; k < rm.currentStep; ++k)
        rm.currentRoad[static_cast<std::size_t>(k)] = 1 + k % 2;
    kRoadmapDataSave.save(world.context(), rm);
    world.loadScene(scene_);
    battleStart_ = world.time.unscaledTime;
    // Forgets the win of the battle before; otherwise a death in this one would be counted as
    // cleared.
    finishedAt_ = -1.0;
    started_ = true;
}

void Soak::watchChests(World& world) {
    for (auto& o : world.objects()) {
        if (o->removed()) continue;
        auto* cm = o->getComponent<ChestManager>();
        if (!cm || !cm->hasDropped()) continue;
        // This runs after each frame, so a chest already noted must be skipped or one opening
        // could be listed many times.
        if (std::any_of(chestsSeen_.begin(), chestsSeen_.end(), [&](auto& r) { return r.get() == o.get(); }))
            continue;
        chestsSeen_.emplace_back(o.get());
        const Item* d = cm->lastDrop();
        drops_.push_back(!d ? "nothing" : d->name + (cm->lastDropWasConsumable() ? " (consumable)" : ""));
    }
}

bool Soak::afterFrame(World& world) {
    if (!started_) {
        startBattle(world);
        return true;
    }
    watchChests(world);
    double now = world.time.unscaledTime;
    bool over = false;
    // The leaderboard opens both after the last win and after a death; a noted win time tells them
    // apart.
    if (world.sceneName() == "Leaderboard" && finishedAt_ >= 0.0) {
        // The portal of the route's last battle leads to the leaderboard.
        ++cleared_;
        ++left_;
        over = true;
    } else if (world.sceneName() == "Leaderboard") {
        ++died_;
        over = true;
    } else if (world.sceneName() == "Roadmap") {
        // Out through the portal: the level was cleared and left.
        ++cleared_;
        ++left_;
        over = true;
    } else if (auto* m = findComponent<LevelManager>(world)) {
        // Only the first frame that sees the fight finished sets the time.
        if (m->isFightFinished && finishedAt_ < 0.0) finishedAt_ = now;
        if (levels_.size() < static_cast<std::size_t>(played_ + 1))
            if (auto* info = findComponent<LevelInfo>(world); info && info->level)
                levels_.push_back(info->level->levelName);
    }
    // Unscaled time is compared, so slowed or paused game time still runs into the limit.
    if (!over && now - battleStart_ > kBattleLimit) {
        // A fight won but a level not left counts as cleared; the exit is what was given up.
        if (finishedAt_ >= 0.0) ++cleared_;
        ++timedOut_;
        over = true;
    }
    if (!over) return true;
    ++played_;
    double rss = residentMegabytes();
    // These are sums, which report divides by their counts. The two windows may overlap: a run of
    // 15 battles puts battles 11 to 15 in both.
    if (played_ > 10 && played_ <= 20) {
        rssEarly_ += rss;
        ++earlyCount_;
    }
    if (played_ > battles_ - 10) {
        rssLate_ += rss;
        ++lateCount_;
    }
    if (played_ >= battles_) return false;
    startBattle(world);
    return true;
}

std::string Soak::report(EngineContext& context) const {
    // Every save file the battles wrote must still read.
    int readable = 0, broken = 0;
    // The record passed in picks the type to read and receives the data. A file that does not
    // exist counts as neither readable nor broken.
    auto check = [&](const char* file, auto record) {
        std::string path = context.dataFolder().path(file);
        if (!files::exists(path)) return;
        (serial::readRecordFile(path, record, context.content()) ? readable : broken)++;
    };
    check(kHeroDataFile, HeroStats{});
    check(kHeroStatsRodFile, StatsROD{});
    check(kHeroStatsRodResetFile, StatsROD{});
    check(kCraftingDataFile, HeroCrafting{});
    check(kRoadmapDataFile, Roadmap{});
    check(kLeaderboardDataFile, Leaderboard{});
    check(kChestDataFile, Chest{});
    char line[400];
    std::snprintf(
        line, sizeof line,
        "soak: battles %d, cleared %d, left through the portal %d, died %d, given up %d; resident memory "
        "%.1f MB over battles 11-20, %.1f MB over the last 10; save files readable %d, unreadable %d",
        played_, cleared_, left_, died_, timedOut_, earlyCount_ ? rssEarly_ / earlyCount_ : 0.0,
        lateCount_ ? rssLate_ / lateCount_ : 0.0, readable, broken);
    std::string out = line;
    out += "\nsoak: chest openings " + std::to_string(drops_.size());
    for (std::size_t i = 0; i < drops_.size(); ++i)
        out += (i ? ", " : ": ") + std::string("#") + std::to_string(i + 1) + " " + drops_[i];
    out += "\nsoak: levels";
    for (std::size_t i = 0; i < levels_.size(); ++i)
        out += (i ? ", " : ": ") + levels_[i];
    // Without a player the rewards line is left out altogether.
    if (player_) {
        const auto& taken = player_->taken();
        out += "\nsoak: rewards taken " + std::to_string(taken.size());
        for (std::size_t i = 0; i < taken.size(); ++i)
            out += (i ? ", " : ": ") + taken[i];
    }
    return out;
}
