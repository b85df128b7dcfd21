// The built-in player (--autoplay): plays through the same controls a person uses. It reads
// the scene as a player would (where the creatures and the hero are, the hero's health and
// stamina, the picture on the action button, what lies on the ground) and answers with stick
// and key input through the device layer, never by calling the game's operations. Once a
// level is cleared it walks to the chest, opens it, takes the reward when it is better than
// what the hero wears (a consumable it always drinks), walks into the lit portal and leaves.
// Between battles its MenuPlayer clicks through the screens (app/menu_player.h); with a number
// of runs asked for it keeps a line per run (steps reached, battles won, creatures killed,
// fall or completion, time) and says when the last run is over and the main menu is back.
// Soak tests and benchmarks run on it.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/menu_player.h"
#include "engine/core/frame_stats.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace seven {
class World;
class GameObject;
namespace input {
class InputSystem;
}
} // namespace seven
class PlayerController;

class AutoPlayer {
  public:
    /// Decides this frame's input from the scene; call before the input system's beginFrame.
    void frame(seven::World& world, seven::input::InputSystem& input, float dt);
    /// Notes a frame's real duration for the summary (milliseconds); `loadedScene` when a
    /// scene load ran in it (kept out of the frames of play).
    void recordFrameTime(double ms, bool loadedScene = false);
    /// One line: the scene, waves cleared, creatures killed, chests opened, rewards taken,
    /// hero health, frames, mean and worst frame times, the worst frame of play and the
    /// P50 and P99 of the frames of play.
    std::string summary(seven::World& world) const;
    /// Names of the rewards taken (items worn or carried, consumables drunk), in order.
    const std::vector<std::string>& taken() const { return taken_; }
    /// Chests the player has opened.
    int chestsOpened() const { return chestsOpened_; }

    /// Plays `runs` whole runs (0: no counting); each ends at the leaderboard.
    void setRuns(int runs) { runsWanted_ = runs; }
    /// True once the runs asked for are over and the main menu shows again.
    bool runsDone() const { return runsWanted_ > 0 && runsOver_ >= runsWanted_ && scene_ == "MainMenu"; }
    /// The lines of the runs over so far, and a summary line.
    std::string runsReport() const;
    /// Where the mouse must be, in window pixels, for a logical screen point.
    void setScreenToWindow(std::function<seven::Vec2(seven::Vec2)> map) {
        menus_.setScreenToWindow(std::move(map));
    }
    MenuPlayer& menus() { return menus_; }
    /// What the player typed this frame, for the interface's text fields.
    std::vector<seven::TextEdit> takeTyped() { return menus_.visit().takeTyped(); }

  private:
    void press(seven::input::InputSystem& in, const char* path, bool down);
    void releaseAll(seven::input::InputSystem& in);
    /// The stick once the fight is over: to the chest, to a reward worth taking, to the lit
    /// portal; presses the action button when its picture says the thing in reach is the one wanted.
    seven::Vec2 leaveTheLevel(seven::World& world, seven::input::InputSystem& in, PlayerController& hero,
                              seven::Vec2 feet, float dt);
    /// Taps the action button (let go a moment later); false while it is still held from the last tap.
    bool tapFire(seven::input::InputSystem& in);

    /// Run bookkeeping, once per frame: a run starts on the first run map, ends at the leaderboard.
    void followRuns(seven::World& world, PlayerController* hero);

    struct Run {
        std::string steps;
        int battlesWon = 0;
        int kills = 0;
        bool fell = false;
        double seconds = 0.0;
    };
    MenuPlayer menus_;
    bool sawStart_ = false; // the first frame has looked at the data folder
    int runsWanted_ = 0;
    int runsOver_ = 0;
    bool inRun_ = false;
    Run run_;
    double runStart_ = 0.0;
    int killsAtStart_ = 0;
    bool battleCounted_ = false; // this battle's win is in run_
    std::string scene_;
    std::vector<Run> runs_;

    seven::FrameStats frameStats_;
    int kills_ = 0;
    int wavesCleared_ = 0;
    int chestsOpened_ = 0;
    std::vector<std::string> taken_;
    seven::Ref<seven::GameObject> openingChest_; // the chest pressed open, until it opens
    seven::Ref<seven::GameObject> takingPickup_; // the reward being taken, until it is gone
    std::string takingName_;
    std::vector<seven::Ref<seven::GameObject>> passedOver_; // rewards not worth taking
    float sinceAct_ = 10.0f;                                // seconds since the action button acted
    float atGoal_ = 0.0f;                                   // seconds stood at the goal without its offer
    float stepOut_ = 0.0f;                                  // seconds left of stepping out to enter again
    seven::Vec2 stepFrom_;                                  // the goal stepped out of
    int stepOutTries_ = 0;
    float stillFor_ = 0.0f;                              // seconds the hero has not moved
    std::vector<seven::Ref<seven::GameObject>> counted_; // fallen creatures already counted
    std::vector<std::pair<seven::Ref<seven::GameObject>, double>>
        windups_; // creatures winding up, since when
    // Decision state
    float fireHeld_ = 0.0f; // seconds the fire key has been held
    float sinceFire_ = 1.0f;
    float sinceDrink_ = 10.0f;
    float sinceDash_ = 10.0f;
    float stuckTime_ = 0.0f;
    float sidestep_ = 0.0f; // seconds left of a side step around an obstacle
    float sidestepSign_ = 1.0f;
    float wander_ = 0.0f; // seconds left of walking off toward wanderTo_
    seven::Vec2 wanderTo_;
    float noProgress_ = 0.0f;   // seconds without a wound or a kill while creatures stand
    float lastStanding_ = 0.0f; // the creatures' health summed, as last seen
    int lastKills_ = 0;
    std::minstd_rand rng_{7}; // the player's own choices; the game's draws stay untouched
    seven::Vec2 lastPos_;
    bool fireDown_ = false, dashDown_ = false, healDown_ = false;
    bool resting_ = false;
};
