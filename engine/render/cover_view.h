// A backdrop painted in the world (the land behind a menu) that must fill the view however wide
// the window is: the logical screen is wider than the art on a 20:9 phone, and the bare edges
// would show. It scales its object up, evenly, until `size` covers the main camera's whole view;
// it never makes the art smaller than it was authored.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"

namespace seven {

class CoverView : public Behaviour {
    SEVEN_COMPONENT(CoverView)
  public:
    /// World units the art covers at its authored scale, centred on the object (typical: the
    /// camera's view at 16:9, {32, 18}).
    Vec2 size{32.0f, 18.0f};

    /// The even scale factor (at least 1) that makes `size` cover the view of `camera` round the
    /// object; 1 without a camera.
    float coverFactor() const;

  protected:
    void start() override;
    void lateUpdate() override;

  private:
    void fit();
    Vec2 authored_{1.0f, 1.0f};
};

} // namespace seven
