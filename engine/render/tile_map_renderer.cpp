/*
 * Turns rows of text into a grid of flat-coloured tiles: draw walks the rows, gathers the
 * rectangles of all '#' cells into one vertex list and hands it to the canvas in a single call.
 * The list is rebuilt on each draw, so a changed field shows the next time.
 */
#include "engine/render/tile_map_renderer.h"

#include "engine/core/describe.h"

#include <algorithm>

#include "engine/render/canvas.h"

namespace seven {

SEVEN_DESCRIBE(TileMapRenderer) {
    d.field("enabled", &TileMapRenderer::enabled, "drawn only when set");
    d.field("rows", &TileMapRenderer::rows, "one text per row, top first; '#' is a filled tile");
    d.field("cellSize", &TileMapRenderer::cellSize, "world units per tile");
    d.field("origin", &TileMapRenderer::origin, "top-left corner of the grid from the object, world units");
    d.field("color", &TileMapRenderer::color);
    d.field("sortingOrder", &TileMapRenderer::order);
}
SEVEN_REGISTER_COMPONENT(TileMapRenderer);

int TileMapRenderer::filledCells() const {
    int n = 0;
    for (const std::string& r : rows)
        n += static_cast<int>(std::count(r.begin(), r.end(), '#'));
    return n;
}

void TileMapRenderer::draw(Canvas& canvas) {
    if (!enabled || cellSize <= 0.0f) return;
    std::vector<Vertex> verts;
    Vec2 top = gameObject().position() + origin;
    // A hair of gap between tiles keeps the grid readable.
    float gap = cellSize * 0.04f;
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] != '#') continue;
            // World y grows upward while rows count downward, so the lower edge uses y + 1. With
            // cellSize 1 and top at (0, 0), column 2 of row 1 spans (2.04, -1.96) to (2.96,
            // -1.04).
            Vec2 min{top.x + static_cast<float>(x) * cellSize + gap,
                     top.y - static_cast<float>(y + 1) * cellSize + gap};
            Vec2 max{min.x + cellSize - 2.0f * gap, min.y + cellSize - 2.0f * gap};
            shapes::rect(verts, min, max, color);
        }
    if (!verts.empty()) canvas.worldTriangles(verts.data(), static_cast<int>(verts.size()));
}

} // namespace seven
