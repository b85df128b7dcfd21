// A camera that keeps a painted map's whole width in view: on a screen narrower than the map
// (4:3, a portrait phone) it zooms out evenly until `width` world units fit; on a wider screen it
// keeps its authored height. UI laid over the map shrinks with it through UiRect::fitWidth.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

namespace seven {

class FitViewWidth : public Behaviour {
    SEVEN_COMPONENT(FitViewWidth)
  public:
    float width = 32.0f; ///< World units that must fit across the view (the map's width).

    /// The camera's orthographic height that fits `width` across a screen `screenWidth` logical
    /// pixels wide, never less than `authoredHeight`.
    static float fittedHeight(float authoredHeight, float width, float screenWidth);

  protected:
    void start() override;
    void lateUpdate() override;

  private:
    void fit();
    float authored_ = -1.0f;
};

} // namespace seven
