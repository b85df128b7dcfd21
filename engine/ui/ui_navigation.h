// Keyboard and gamepad use of the interface: a focus that moves between buttons, Submit that
// clicks the focused one and Cancel that clicks the screen's back button. It works on every
// Button of a scene without setup, so new screens are reachable with a pad as soon as they
// have buttons.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace seven {

class Button;
class Canvas;
class World;

/// What the player asked of the interface this frame.
struct NavInput {
    Vec2 move;           ///< One step: x -1/0/1 (left/right), y -1/0/1 (up/down on screen), or zero.
    bool submit = false; ///< Enter, the pad's south button.
    bool cancel = false; ///< Escape, the pad's east or Back button: closes the shown panel.
};

/// The focus. Only buttons the player could press with a pointer take it: active,
/// interactable, with their middle not covered by something drawn above them (so a dialog or
/// a pause panel keeps the focus to itself). The first move or Submit shows the focus on the
/// button marked `focusFirst`, else the one nearest the top-left; later moves go to the nearest button in
/// that direction (favouring ones in line with the move), staying put at the edge. Cancel clicks the first
/// candidate whose `cancel` flag is set.
class UiNavigator {
  public:
    /// Applies one frame of input; true when it clicked a button.
    bool frame(World& world, const NavInput& input);
    /// The focused button, or nullptr (nothing focused yet, or it went away).
    Button* focused() const { return focused_.get(); }
    /// Focuses `button` (or nothing) and shows the focus.
    void focus(Button* button);
    /// Hides the focus (a pointer or touch was used); the next move shows it again.
    void hide() { shown_ = false; }
    /// True while the focus is drawn.
    bool shown() const { return shown_ && focused_.get(); }
    /// Draws a ring around the focused button while shown (after the scene, in screen pixels).
    void draw(World& world, Canvas& canvas);

    /// The buttons that can take the focus now, in draw order.
    static std::vector<Button*> candidates(World& world);

  private:
    Ref<Button> focused_;
    bool shown_ = false;
    float pulse_ = 0.0f;
};

} // namespace seven
