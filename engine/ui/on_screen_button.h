// An on-screen button of a touch screen: holds a device control down while a finger is on it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"

namespace seven {

/// A round button drawn in its object's UiRect. A finger that lands inside the circle that
/// fills the rectangle presses `controlPath` on the input system (as an on-screen write, so
/// the last used scheme stays Touch); the control is released when that finger lifts, when
/// the controls hide, or when the object is deactivated. Each button keeps its own finger,
/// so it works while another thumb holds the stick. A press and lift within one frame still
/// gives a press and, a frame later, a release.
///
/// Shown (drawn and touchable) only while touch controls are wanted or `alwaysShown` is set.
///
/// Scene file keys: "controlPath" (e.g. "<Gamepad>/rightTrigger"), "label" (text under the
/// icon, may be empty), "icon" ("sword", "dash", "heal" or "" for none), "fillColor",
/// "ringColor", "iconColor", "pressedColor" (the fill while held), "alwaysShown",
/// "sortingOrder".
class OnScreenButton : public Behaviour, public Drawable {
    SEVEN_COMPONENT(OnScreenButton)
  public:
    std::string controlPath;
    std::string label;
    std::string icon;
    Color fillColor{0.06f, 0.08f, 0.10f, 0.45f};
    Color ringColor{1.0f, 1.0f, 1.0f, 0.60f};
    Color iconColor{1.0f, 1.0f, 1.0f, 0.90f};
    Color pressedColor{1.0f, 0.86f, 0.45f, 0.55f};
    bool alwaysShown = false;
    /// Drawn as if shown but takes no fingers: a layout editor shows where it sits (not saved).
    bool preview = false;
    int order = 50;

    void update() override;
    void onDisable() override;
    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

    /// True while a finger holds the button down (its control is pressed).
    bool held() const { return held_; }
    /// True while shown (drawn and taking fingers).
    bool shown() const;
    /// The finger holding it (0..9), or -1.
    int finger() const { return finger_; }

  private:
    void press();
    void letGo();
    void drawIcon(std::vector<Vertex>& v, Vec2 c, float r) const;

    int finger_ = -1;
    bool held_ = false;
    bool releaseNextFrame_ = false;
};

} // namespace seven
