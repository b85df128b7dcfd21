// The built-in player's hands between battles: it waits until a screen has uncovered, reads
// it as a person would (which buttons are shown and lit, which run map points carry the
// arrow, what the leaderboard says) and clicks through the device layer: it moves the mouse
// over a control and presses and lets go of the left button. It never calls the game's
// operations.
//
// What it does on each screen: "MainMenu" Play; "Menu" set out on the road (or the level
// series when asked); "Roadmap" one of the points offered (or a new run at the end of the
// road); "Path" a stone, then play; "Leaderboard" continue (noting the steps shown); "Home"
// back to the hub. The loading and death screens are waited out. Before the first run its
// HubVisit (app/hub_visit.h) comes first: a new hero on a first start, the walk home, the
// blacksmith.
#pragma once

#include <functional>
#include <random>
#include <string>

#include "app/hub_visit.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace seven {
class World;
namespace input {
class InputSystem;
}
} // namespace seven

class MenuPlayer {
  public:
    /// Where the mouse must be, in window pixels, to point at a logical screen point.
    void setScreenToWindow(std::function<seven::Vec2(seven::Vec2)> map) { toWindow_ = std::move(map); }
    /// Seeds the choices (points, stones) so a seeded game plays the same way.
    void seed(unsigned value) {
        rng_.seed(value);
        visit_.seed(value);
    }
    /// In the hub, set out on a level series instead of the run map.
    void preferSeries(bool on) { series_ = on; }
    /// Off, it leaves the screens alone (a soak or a single scene drives the game itself).
    void setEnabled(bool on) {
        enabled_ = on;
        visit_.setEnabled(on);
    }

    /// True for the screens it plays (everything but the battles).
    static bool playsScene(const std::string& scene);
    /// This frame's pointer input for the screen; call before the input system's beginFrame.
    void frame(seven::World& world, seven::input::InputSystem& in, float dt);
    /// True while a click's button is still down (the next frames let it go).
    bool holdingClick() const { return holding_ >= 0.0f; }
    /// The step the leaderboard showed last ("7"), empty before one was seen.
    const std::string& leaderboardStep() const { return shownStep_; }
    /// The visit to the hub before the first run.
    HubVisit& visit() { return visit_; }
    /// Controls clicked so far, by name, in order (tests, the summary).
    const std::vector<std::string>& clicked() const { return clicked_; }

  private:
    /// The control to click on this screen now, or nullptr to wait.
    seven::GameObject* choose(seven::World& world);
    bool uncovered(seven::World& world) const;

    std::function<seven::Vec2(seven::Vec2)> toWindow_;
    std::mt19937 rng_{20260};
    bool series_ = false;
    bool enabled_ = true;
    std::string scene_;
    double sceneAt_ = 0.0;    // unscaled time the screen was first seen
    double visibleAt_ = -1.0; // unscaled time the screen was first uncovered
    double nextAt_ = 0.0;     // no click before this time
    float holding_ = -1.0f;   // seconds the button has been held; negative when up
    std::string shownStep_;
    HubVisit visit_;
    std::vector<std::string> clicked_;
};
