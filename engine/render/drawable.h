// Things that draw. A visual component inherits Component and Drawable; the render pass
// (render_pass.h) finds them on active objects and calls draw once per rendered frame.
#pragma once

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

} // namespace seven
