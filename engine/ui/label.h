// Text in a user-interface rectangle.
#pragma once

#include <string>
#include <vector>

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace seven {

/// Draws `text` in its object's UiRect (the whole screen without one), the block of lines
/// centred vertically and each line aligned by `align`: 0 left, 1 centre, 2 right. "\n"
/// starts a new line; with `wrap` lines also break between words to fit the width. With
/// `outline` a thin dark outline keeps it readable over the world.
class Label : public Component, public Drawable {
    SEVEN_COMPONENT(Label)
  public:
    std::string text;
    float fontSize = 24.0f; ///< Line height in pixels.
    Color color;
    int align = 0;
    bool outline = false;
    bool wrap = true;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    bool enabled = true; ///< Drawn only when set.
    int order = 0;       ///< Sorting order among user-interface drawables (scene key "sortingOrder").

    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

  private:
    // Lines of the last layout, redone only when the text, size or width changes.
    std::vector<std::string> lines_;
    std::string laidText_;
    float laidSize_ = -1.0f, laidWidth_ = -1.0f;
    bool laidWrap_ = false;
};

/// Splits `text` into lines at "\n" and, when `maxWidth` > 0, between words so that each line
/// fits `maxWidth` pixels at `size` (a single word wider than that keeps a line of its own).
std::vector<std::string> wrapText(Canvas& canvas, const std::string& text, float size, float maxWidth);

} // namespace seven
