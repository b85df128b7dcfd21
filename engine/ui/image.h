// A plain or pictured rectangle of the user interface (panels, icons, bars).
#pragma once

#include <string>
#include <vector>

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"
#include "engine/ui/ui_rect.h"

namespace seven {

/// Fills its object's UiRect with `sprite` (tinted by `color`) or, without one, with `shape`
/// in `color`. `fillAmount` shows only the left part (0 nothing, 1 all). Only drawn while
/// `enabled`; with `raycastTarget` it also takes pointer presses (blocking what lies under it).
/// A Button on the same object tints it with its pressed/disabled look.
class Image : public Component, public Drawable {
    SEVEN_COMPONENT(Image)
  public:
    Color color;
    std::string sprite;         ///< Content path of a PNG; empty for a plain shape.
    std::string shape = "rect"; ///< "rect", "roundrect" or "ellipse".
    float fillAmount = 1.0f;    ///< Horizontal fill, 0..1.
    bool enabled = true;        ///< Shown flag.
    bool raycastTarget = true;  ///< Takes pointer presses while shown.
    int order = 0;              ///< Sorting order among user-interface drawables (scene key "sortingOrder").

    /// Corner radius of a "roundrect" in pixels; below 0: a quarter of the shorter side.
    float cornerRadius = -1.0f;

    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }
};

/// Appends a filled shape ("rect", "roundrect", "ellipse") covering `r` to `out`; a
/// "roundrect" rounds its corners by `radius` pixels (below 0: a quarter of the shorter side).
void uiShape(std::vector<Vertex>& out, const std::string& shape, const Rect& r, Color c,
             float radius = -1.0f);

} // namespace seven
