// A screen-effect volume: a look laid over the whole picture in proportion to its `weight`
// (0 no effect, 1 full). The look is a colour wash over everything plus a vignette that
// closes in from the screen's edges as the weight grows; both are gradients of coloured
// triangles, so every renderer draws the same picture.
#pragma once

#include <vector>

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"

namespace seven {

class ScreenVolume : public Component, public Drawable {
    SEVEN_COMPONENT(ScreenVolume)
  public:
    float weight = 0.0f;                          ///< Blend weight, 0..1 (clamped when drawn).
    Color tint = Color::hex(0x3a0d10, 0.45f);     ///< Wash at full weight; its alpha is the strength.
    Color vignette = Color::hex(0x050203, 0.96f); ///< Colour at the screen's edges at full weight.
    float innerRadius = 0.3f; ///< Share of the half diagonal left clear of the vignette at full weight.
    bool enabled = true;      ///< Drawn only when set.
    int order = 5000;         ///< Sorting order among interface drawables.

    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

  private:
    std::vector<Vertex> verts_;
};

} // namespace seven
