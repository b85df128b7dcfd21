// Things that draw. A visual component inherits Component and Drawable; the render pass
// (render_pass.h) finds them on active objects and calls draw once per rendered frame.
#pragma once

#include "engine/core/math.h"

namespace seven {

class Canvas;

class Drawable {
  public:
    virtual ~Drawable();
    /// Draws this frame's picture of the component onto the canvas.
    virtual void draw(Canvas& canvas) = 0;
    /// True for user-interface drawables (screen pixels, drawn after the world, in hierarchy order).
    virtual bool screenSpace() const { return false; }
    /// Draw order: lower first. World drawables of equal order draw higher ones (larger y) first.
    virtual int sortingOrder() const { return 0; }
};

/// A component whose object's user-interface drawables, and its descendants', are cut to a
/// rectangle (a scrolling list shows only the rows inside it). Nested areas cut to their overlap.
class ClipArea {
  public:
    virtual ~ClipArea() = default;
    /// The rectangle in screen pixels (top-left, size); false while it cuts nothing.
    virtual bool clipRect(Vec2& min, Vec2& size) const = 0;
};

} // namespace seven
