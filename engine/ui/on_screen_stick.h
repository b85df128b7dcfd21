// The on-screen joystick: a ring with a knob in the bottom corner of a touch screen.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/ui/ui_rect.h"

namespace seven {

/// A stick drawn in its object's UiRect. A finger that lands inside the rectangle takes the
/// stick until it lifts; the knob follows it up to `radius` pixels from the centre and
/// value() is that offset / `radius`, y up, clamped to length 1. It reads the fingers every
/// frame; lifting the finger, hiding the controls or deactivating the object returns it to zero.
/// Nothing feeds input by itself: a JoystickHelper on the same object sends value() to a control.
///
/// A `floating` stick takes a finger that lands anywhere in the half of the screen its
/// rectangle lies in (the left one as the scene puts it; below its top quarter, which the
/// heads-up display keeps) and centres itself where the thumb landed, so the thumb never has to find it; with
/// no finger it rests in its rectangle.
///
/// It is shown (drawn and touchable) only while touch controls are wanted (see
/// on_screen_control.h) or while `alwaysShown` is set.
///
/// Scene file keys: "radius" (pixels of knob travel; 0 uses 40% of the rectangle's smaller
/// side), "knobSize" (pixels across), "baseColor", "ringColor", "knobColor", "activeColor"
/// (the knob while held), "alwaysShown", "floating", "sortingOrder".
class OnScreenStick : public Behaviour, public Drawable {
    SEVEN_COMPONENT(OnScreenStick)
  public:
    float radius = 0.0f;
    float knobSize = 84.0f;
    Color baseColor{0.06f, 0.08f, 0.10f, 0.35f};
    Color ringColor{1.0f, 1.0f, 1.0f, 0.55f};
    Color knobColor{1.0f, 1.0f, 1.0f, 0.70f};
    Color activeColor{1.0f, 0.86f, 0.45f, 0.90f};
    bool alwaysShown = false;
    /// Drawn as if shown but takes no fingers: a layout editor shows where it sits (not saved).
    bool preview = false;
    bool floating = false;
    int order = 50;

    void update() override;
    void onDisable() override;
    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

    /// The stick's direction: x right, y up, length at most 1. Zero while no finger holds it.
    Vec2 value() const { return value_; }
    /// True while shown (drawn and taking fingers).
    bool shown() const;
    /// The finger holding the stick (0..9), or -1.
    int finger() const { return finger_; }
    /// Knob travel in pixels (the field, or the default from the rectangle).
    float travel() const;
    /// Where the stick's centre is now: where the holding finger landed when floating, else
    /// the middle of its rectangle (screen pixels).
    Vec2 centre() const;
    /// Where a landing finger takes the stick: its rectangle, or for a floating stick the lower
    /// three quarters of the half of the safe screen its rectangle lies in.
    Rect touchArea() const;

  private:
    void letGo();

    Vec2 value_;
    Vec2 landedAt_;
    int finger_ = -1;
};

} // namespace seven
