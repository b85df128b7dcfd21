// A panel that slides in from off its place and back out, by an animation on the unscaled
// clock (panels open in paused screens too).
#pragma once

#include <functional>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"

namespace seven {

/// Moves its object's UiRect between the offset it has when it enters the scene (shown) and
/// `hiddenOffset` (out), over `duration` seconds along `curve` (time 0..1 to progress 0..1;
/// without keys an ease in and out). "SlideIn" starts the way in (showing the object first),
/// "SlideOut" the way out, "Toggle" turns round whichever way it was last sent; a slide turned
/// round midway goes back from where it is. With `hideWhenOut` the object is hidden once out,
/// so an out panel takes no presses and costs nothing.
///
/// Scene file keys: "hiddenOffset" (pixels), "duration" (seconds), "curve" ({"keys": [...]}),
/// "startShown" (bool), "hideWhenOut" (bool). Operations: "SlideIn", "SlideOut", "Toggle".
class SlidingPanel : public Behaviour {
    SEVEN_COMPONENT(SlidingPanel)
  public:
    Vec2 hiddenOffset{0.0f, 720.0f}; ///< UiRect offset when out (pixels).
    float duration = 0.3f;           ///< Seconds of a whole slide.
    AnimationCurve curve;            ///< Progress over normalised time; empty: ease in and out.
    bool startShown = false;         ///< In at the start of the scene.
    bool hideWhenOut = true;         ///< Hide the object once it is out.

    void slideIn();
    void slideOut();
    void toggle();
    /// Jumps to shown or out with no animation.
    void snap(bool in);

    /// True when it was last sent in (sliding or arrived).
    bool shown() const { return target_ >= 1.0f; }
    /// True while on the way.
    bool moving() const { return progress_ != target_; }
    /// 0 out .. 1 shown, along the time of the slide (before the curve).
    float progress() const { return progress_; }
    /// The offset it has when shown (its scene offset).
    Vec2 shownOffset() const { return shownOffset_; }

    /// Called with `shown()` each time a slide arrives.
    void addArrivedListener(std::function<void(bool shown)> listener);

    void awake() override;
    void update() override;

  private:
    void place();
    void arrive();
    std::vector<std::function<void(bool)>> listeners_;
    Vec2 shownOffset_;
    bool haveShown_ = false;
    float progress_ = 0.0f;
    float target_ = 0.0f;
};

} // namespace seven
