// A line of text in a user-interface rectangle.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/drawable.h"

namespace seven {

/// Draws `text` in its object's UiRect (the whole screen without one), centred vertically
/// and aligned horizontally by `align`: 0 left, 1 centre, 2 right. With `outline` a thin
/// dark outline keeps it readable over the world.
class Label : public Component, public Drawable {
    SEVEN_COMPONENT(Label)
  public:
    std::string text;
    float fontSize = 24.0f; ///< Line height in pixels.
    Color color;
    int align = 0;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    bool enabled = true; ///< Drawn only when set.
    int order = 0;       ///< Sorting order among user-interface drawables (scene key "sortingOrder").

    template <class V> void reflect(V& v) {
        v("text", text);
        v("fontSize", fontSize);
        v("color", color);
        v("align", align);
        v("outline", outline);
        v("outlineColor", outlineColor);
        v("enabled", enabled);
        v("sortingOrder", order);
    }

    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }
};

} // namespace seven
