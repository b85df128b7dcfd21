// A layer of square tiles drawn in the world: collision layouts and other grid overlays.
#pragma once

#include <string>
#include <vector>

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace seven {

/// Draws one filled square per '#' in `rows` (the first row at the top), `cellSize` world
/// units each, with the top-left cell's corner at the object's position plus `origin`. Any
/// other character is an empty cell. Drawn only when `enabled`.
class TileMapRenderer : public Component, public Drawable {
    SEVEN_COMPONENT(TileMapRenderer)
  public:
    bool enabled = true;
    std::vector<std::string> rows;
    float cellSize = 1.0f;
    Vec2 origin{0.0f, 0.0f};
    Color color{1.0f, 0.2f, 0.2f, 0.35f};
    int order = 50; ///< Sorting order among world drawables (scene key "sortingOrder").

    /// Number of filled cells (tests, the developer view).
    int filledCells() const;

    void draw(Canvas& canvas) override;
    int sortingOrder() const override { return order; }
};

} // namespace seven
