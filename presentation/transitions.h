// The two full-screen mask transitions and the curtain that plays them around a scene change.
//
// `Transition_in` uncovers the screen and `Transition_out` covers it, by driving the
// "_MaskAmount" of their mask material (engine/render/screen_mask.h) every frame:
//   1. on activation `Transition_in` sets maskAmount 1 and targetValue 0, `Transition_out`
//      maskAmount 0 and targetValue 1;
//   2. every frame the amount steps toward the target by frame time x 0.6 (a whole
//      transition takes about 1.67 s of game time), is clamped to 0..1 and written to the
//      material. At the target it keeps stepping one frame's worth away and back (invisible,
//      the clamp holds the far end); with a frame time of 0 (a paused game) it stands still.
// Neither stops by itself nor hides its object.
//
// `SceneCurtain` ties them to scene changes: it is a scene exit gate (engine/core/scene_exit.h),
// so when the scene is asked to change it switches the uncovering transition off and the
// covering one on, and lets the load happen once the screen is fully covered. The next scene's
// own curtain starts uncovered-from-covered, so every change reads: cover, load, uncover.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/scene_exit.h"
#include "engine/render/screen_mask.h"

/// Speed of both transitions: mask amount per second (0.1 x 6); the opening counts unscaled
/// seconds, so it uncovers a scene paused from its first frame, the closing game seconds.
inline constexpr float kTransitionSpeed = 0.1f * 6.0f;

class Transition_in : public seven::Behaviour {
    SEVEN_COMPONENT(Transition_in)
  public:
    seven::Ref<seven::ScreenMask> material; ///< The mask it drives.
    float maskAmount = 1.0f;
    float targetValue = 0.0f;

  protected:
    void onEnable() override;
    void update() override;
};

class Transition_out : public seven::Behaviour {
    SEVEN_COMPONENT(Transition_out)
  public:
    seven::Ref<seven::ScreenMask> material; ///< The mask it drives.
    float maskAmount = 0.0f;
    float targetValue = 1.0f;

  protected:
    void onEnable() override;
    void update() override;
};

/// Holds a scene change until its `Transition_out` has covered the screen.
class SceneCurtain : public seven::Behaviour, public seven::SceneExitGate {
    SEVEN_COMPONENT(SceneCurtain)
  public:
    seven::Ref<Transition_in> transitionIn;   ///< Uncovers the scene when it starts (active in the scene).
    seven::Ref<Transition_out> transitionOut; ///< Covers it before a change (hidden in the scene).

    /// Hides the uncovering transition and shows the covering one, which goes on from the
    /// amount the screen is covered by now (a change asked for while the scene is still
    /// uncovering does not flash the scene).
    void beginExit(const std::string& nextScene) override;
    /// True once the covering transition has reached the whole screen (at once without one).
    bool exitReady() const override;
    /// The scene the curtain is closing for; empty while none.
    const std::string& closingFor() const { return closingFor_; }

  protected:
    void awake() override;

  private:
    std::string closingFor_;
};
