// Battles back to back in one process (--soak N, with --autoplay): each battle runs until
// the fight is over and saved, or the hero has died and the leaderboard opened, then the next
// one starts at the next run step. Prints what it saw, memory included, and checks that
// every save file still reads.
#pragma once

#include <string>

namespace seven {
class EngineContext;
class World;
} // namespace seven

class Soak {
  public:
    explicit Soak(int battles, std::string scene) : battles_(battles), scene_(std::move(scene)) {}

    /// Looks at the world after a frame; starts the next battle when one is over.
    /// Returns false once every battle has been played.
    bool afterFrame(seven::World& world);
    /// The closing report (one line, plus a line about the save files in the context's folder).
    std::string report(seven::EngineContext& context) const;

  private:
    void startBattle(seven::World& world);
    static double residentMegabytes();

    int battles_;
    std::string scene_;
    int played_ = 0;
    int cleared_ = 0;
    int died_ = 0;
    int timedOut_ = 0;
    double battleStart_ = 0.0;
    double finishedAt_ = -1.0;
    bool started_ = false;
    double rssEarly_ = 0.0; // mean over battles 11 to 20
    double rssLate_ = 0.0;  // mean over the last ten
    int earlyCount_ = 0, lateCount_ = 0;
};
