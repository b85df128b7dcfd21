// The place where a god's blessing counts down: a badge with the god's sign under the honey
// jars, shown only while that blessing is on.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"

/// On the countdown label's object (its UiRect gives the place). While the hero's blessing of
/// `god` ("Perun" or "Veles") is on it draws a plate with the god's sign at its left and shows
/// the label (the seconds left); otherwise both are hidden.
class BlessingBadge : public seven::Behaviour, public seven::Drawable {
    SEVEN_COMPONENT(BlessingBadge)
  public:
    std::string god = "Perun";
    seven::Color tint{0.62f, 0.85f, 1.0f, 1.0f}; ///< The sign's colour.
    int order = 12;

    void update() override;
    void draw(seven::Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

    /// True while the blessing is on (the badge shows).
    bool on() const { return on_; }

  private:
    bool on_ = false;
};

/// Keeps a piece of the interface (the hero's hurt cries) at the hero: its UiRect's offset is
/// set every frame so that the point it was authored at relative to the screen's middle is taken
/// relative to the hero's place on the screen instead (through the main camera).
class StickToHero : public seven::Behaviour {
    SEVEN_COMPONENT(StickToHero)
  protected:
    void start() override;
    void lateUpdate() override;

  private:
    seven::Vec2 authored_;
    bool known_ = false;
};
