// A text label that hangs at its object's place in the world (damage numbers, name tags).
#pragma once

#include "engine/ui/label.h"

namespace seven {

/// A Label drawn centred on its object's world position, projected through the current camera,
/// plus `screenOffset` pixels (y down). It draws with the user interface, over the world, and
/// ignores any UiRect; `wrap` and `align` do not apply (one centred line per "\n").
/// Each time its object is shown it pops: the text starts `popScale` times its size and settles
/// over `popTime` seconds, then drifts up by `rise` pixels per second (game time).
class WorldLabel : public Label {
  public:
    SEVEN_COMPONENT(WorldLabel)
  public:
    Vec2 screenOffset;     ///< Pixels added after projection (y down).
    float popScale = 1.0f; ///< Size factor at the moment the label is shown (1: no pop).
    float popTime = 0.15f; ///< Seconds the pop takes to settle.
    float rise = 0.0f;     ///< Upward drift after showing, pixels per second.

    void draw(Canvas& canvas) override;
    void onActiveChanged(bool active) override;

  private:
    double shownAt_ = 0.0;
};

} // namespace seven
