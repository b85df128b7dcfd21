// A full-screen cover for scene transitions, driven like a material: its number property
// "_MaskAmount" runs from 0 (the scene fully visible) to 1 (fully covered).
//
// The picture is worked out per frame as coloured triangles, so the windowed and the
// off-screen renderer draw exactly the same thing:
//   "dissolve"  the screen is tiled with hexagonal cells; each cell has its own threshold
//               (lower near the screen's edges, plus a little noise), and grows from a point
//               to a whole cell while the amount passes its threshold, glowing `edgeColor`
//               as it grows and settling to `color` when whole. The cover thus eats in from
//               the edges with a ragged, glowing front;
//   "iris"      a circle around `center` closes; the cover's inner rim fades over `softness`.
// At an amount of 0 nothing is drawn; at 1 the whole screen is `color`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"

namespace seven {

class ScreenMask : public Component, public Drawable {
    SEVEN_COMPONENT(ScreenMask)
  public:
    static constexpr const char* kMaskAmount = "_MaskAmount";

    std::string style = "dissolve";         ///< "dissolve" or "iris".
    Color color = Color::hex(0x0d1210);     ///< The cover.
    Color edgeColor = Color::hex(0xc9a24a); ///< The growing front (dissolve) or the rim (iris).
    float cellSize = 38.0f;                 ///< Dissolve cell radius, screen pixels.
    Vec2 center{0.5f, 0.5f};                ///< Where the cover closes last, in screen fractions.
    float softness = 0.14f; ///< Share of the amount a cell takes to grow; iris rim width as a share of the
                            ///< screen's half diagonal.
    bool enabled = true;    ///< Drawn only when set.
    int order = 10000;      ///< Sorting order among interface drawables (above the interface).

    /// Sets a number property; "_MaskAmount" is clamped to 0..1, other names are kept unused.
    void setFloat(const std::string& name, float value);
    /// A number property, or `fallback` when it was never set ("_MaskAmount" is always set).
    float getFloat(const std::string& name, float fallback = 0.0f) const;
    /// The current "_MaskAmount".
    float maskAmount() const { return amount_; }

    /// How much of the dissolve cell centred at `cellCenter` (screen pixels) is grown at an
    /// amount: 0 none, 1 whole. Every cell is whole at an amount of 1 and empty at 0.
    float cellCoverage(Vec2 cellCenter, float amount) const;
    /// Whether the mask as drawn now hides a screen of `screenSize` pixels wholly: enabled, an
    /// opaque `color`, and the amount at 1 or (dissolve) every cell whole. What lies under such a
    /// mask need not be drawn (render_pass.h).
    bool coversScreen(Vec2 screenSize) const;

    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

  private:
    float coverage(Vec2 cellCenter, float amount, Vec2 size) const;
    void drawDissolve(Canvas& canvas);
    void drawIris(Canvas& canvas);

    float amount_ = 0.0f;
    struct Named {
        std::string name;
        float value;
    };
    std::vector<Named> others_;
    std::vector<Vertex> verts_;
    Vec2 size_{float(kScreenWidth), float(kScreenHeight)}; // the logical screen at the last draw
};

} // namespace seven
