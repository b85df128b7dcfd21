// A world-space picture: a plain shape or a PNG, at its object's position.
#pragma once

#include <string>
#include <vector>

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace seven {

/// One named material property (colour or number).
struct ColorProperty {
    std::string name;
    Color value;
    template <class V> void reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};
struct FloatProperty {
    std::string name;
    float value = 0.0f;
    template <class V> void reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};

/// Draws `sprite` (tinted by `color`) or, without one, `shape` in `color`, centred on its
/// object, `size` world units scaled by the object's lossy scale and turned by its rotation.
///
/// Material properties: the colour property "_Overcolor" blends the picture toward its colour
/// by its alpha (hit flashes); other properties are kept for the code that reads them.
class SpriteRenderer : public Component, public Drawable {
    SEVEN_COMPONENT(SpriteRenderer)
  public:
    bool enabled = true;        ///< Drawn only when set.
    Color color;                ///< Tint (white keeps the picture's colours).
    std::string sprite;         ///< Content path of a PNG ("art/grass_1.png"); empty for a shape.
    std::string shape = "rect"; ///< "rect", "ellipse" or "roundrect" (used without a sprite).
    Vec2 size{1.0f, 1.0f};      ///< World units before the object's scale.
    int order = 0;              ///< Sorting order; scene key "sortingOrder" (see sortingOrder()).
    bool flipX = false;         ///< Mirrors the picture left to right.

    void draw(Canvas& canvas) override;
    int sortingOrder() const override { return order; }

    /// Sets a named colour property of the material.
    void setColorProperty(const std::string& name, Color value);
    /// The named colour property, or `fallback` when it was never set.
    Color getColorProperty(const std::string& name, Color fallback = {}) const;
    /// Sets a named number property of the material.
    void setFloatProperty(const std::string& name, float value);
    /// The named number property, or `fallback` when it was never set.
    float getFloatProperty(const std::string& name, float fallback = 0.0f) const;
    /// True when a colour or number property of that name was set.
    bool hasProperty(const std::string& name) const;

    /// The colour the picture is drawn with this frame (tint with the overcolour applied).
    Color drawColor() const;

  private:
    std::vector<ColorProperty> colorProps_;
    std::vector<FloatProperty> floatProps_;
};

} // namespace seven
