// The built-in player (--autoplay): plays through the same controls a person uses. It reads
// the scene as a player would (where the creatures and the hero are, the hero's health and
// stamina) and answers with stick and key input through the device layer, never by calling
// the game's operations. Soak tests and benchmarks run on it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace seven {
class World;
namespace input {
class InputSystem;
}
} // namespace seven

class AutoPlayer {
  public:
    /// Decides this frame's input from the scene; call before the input system's beginFrame.
    void frame(seven::World& world, seven::input::InputSystem& input, float dt);
    /// Notes a frame's real duration for the summary (milliseconds).
    void recordFrameTime(double ms);
    /// One line: the scene, waves cleared, creatures killed, hero health, frames, mean and worst frame times.
    std::string summary(seven::World& world) const;

  private:
    void press(seven::input::InputSystem& in, const char* path, bool down);
    void releaseAll(seven::input::InputSystem& in);

    long long frames_ = 0;
    double totalMs_ = 0.0, worstMs_ = 0.0;
    int kills_ = 0;
    int wavesCleared_ = 0;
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
    float wander_ = 0.0f;
    seven::Vec2 lastPos_;
    bool fireDown_ = false, dashDown_ = false, healDown_ = false;
    bool resting_ = false;
};
