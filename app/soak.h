// Battles back to back in one process (--soak N, with --autoplay): each battle runs until
// the hero has left through the portal (the run map opened) or has died (the leaderboard
// opened), then the next one starts at the next run step (or at the one step --step names). Prints what it
// saw (the chest openings with what each dropped, and what the player took), memory included, and checks that
// every save file still reads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace seven {
class EngineContext;
class World;
} // namespace seven
class AutoPlayer;

class Soak {
  public:
    /// `player` (may be null) is asked what it took, for the report.
    /// `step` 0..6 makes every battle that of run map step `step` (the one after choosing its
    /// point; 6 is the last, Koschei's gate); -1 walks the steps in turn.
    Soak(int battles, std::string scene, const AutoPlayer* player = nullptr, int step = -1)
        : battles_(battles), scene_(std::move(scene)), player_(player), step_(step) {}

    /// Looks at the world after a frame; starts the next battle when one is over.
    /// Returns false once every battle has been played.
    bool afterFrame(seven::World& world);
    /// The closing report: one line of counts, memory and the save files in the context's
    /// folder, then one line with the chest openings and what each dropped, one with the level
    /// of each battle and one with what the player took.
    std::string report(seven::EngineContext& context) const;
    /// What each chest opening dropped, in order ("Iron Sword", "Pot of Linden Honey
    /// (consumable)", "nothing").
    const std::vector<std::string>& drops() const { return drops_; }

  private:
    void startBattle(seven::World& world);
    static double residentMegabytes();

    void watchChests(seven::World& world);

    int battles_;
    std::string scene_;
    const AutoPlayer* player_;
    int step_;
    std::vector<std::string> drops_;
    std::vector<std::string> levels_;                       // the level of each battle, in order
    std::vector<seven::Ref<seven::GameObject>> chestsSeen_; // chests whose drop is noted
    int played_ = 0;
    int cleared_ = 0;
    int died_ = 0;
    int timedOut_ = 0;
    int left_ = 0; // battles left through the portal
    double battleStart_ = 0.0;
    double finishedAt_ = -1.0;
    bool started_ = false;
    double rssEarly_ = 0.0; // mean over battles 11 to 20
    double rssLate_ = 0.0;  // mean over the last ten
    int earlyCount_ = 0, lateCount_ = 0;
};
