// A camera that keeps a painted map's whole width in view: on a screen narrower than the map
// (4:3, a portrait phone) it zooms out evenly until `width` world units fit; on a wider screen it
// keeps its authored height. UI laid over the map shrinks with it through UiRect::fitWidth.
// On a tall (portrait) screen the map may be raised toward the top, leaving the space below
// for the interface; UI over it follows through UiRect::portraitPlace with the same lift.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"

namespace seven {

class FitViewWidth : public Behaviour {
    SEVEN_COMPONENT(FitViewWidth)
  public:
    float width = 32.0f; ///< World units that must fit across the view (the map's width).
    /// On a portrait screen, where the point the camera was placed on (the map's middle) shows:
    /// this many of the authored screen's pixels (kScreenHeight high) below the top of the
    /// screen, scaled as the view is zoomed out. 0 (the default) keeps it in the middle.
    float portraitCentreY = 0.0f;

    /// How far (world units, up) the camera moves from where it was placed so that the point it
    /// was placed on shows `portraitCentreY` authored pixels (times `authoredHeight` over
    /// `fittedHeight`) below the top of a screen `screenHeight` logical pixels high. 0 for a
    /// `portraitCentreY` of 0.
    static float portraitLift(float portraitCentreY, float authoredHeight, float fittedHeight,
                              float screenHeight);

    /// The camera's orthographic height that fits `width` across a screen `screenWidth` logical
    /// pixels wide, never less than `authoredHeight`.
    static float fittedHeight(float authoredHeight, float width, float screenWidth);

  protected:
    void start() override;
    void lateUpdate() override;

  private:
    void fit();
    float authored_ = -1.0f;
    Vec2 placed_; ///< Where the scene put the camera.
};

} // namespace seven
