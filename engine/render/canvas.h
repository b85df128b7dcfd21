// The drawing interface the engine's visual components talk to. The platform layer
// implements it on the SDL renderer; tests use a recording canvas.
//
// Coordinates: world space is in world units with y up; the camera maps it to the screen.
// Screen space is in pixels of the logical screen (kScreenWidth x kScreenHeight), y down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace seven {

/// The logical screen the user interface is laid out on (landscape; scaled to the window).
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

/// One corner of a triangle. `uv` is used only with a texture.
struct Vertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

/// A texture known to the canvas; 0 is "none" (plain colour).
using TextureId = int;

enum class TextAlign { Left, Center, Right };

/// Immediate-mode drawing, in the order calls are made.
class Canvas {
  public:
    virtual ~Canvas() = default;

    /// Triangles in world space (three vertices each), through the world camera.
    virtual void worldTriangles(const Vertex* v, int count, TextureId texture = 0) = 0;
    /// Triangles in screen pixels (user interface).
    virtual void screenTriangles(const Vertex* v, int count, TextureId texture = 0) = 0;
    /// A line of text in screen pixels; `pos` is the anchor of the alignment on the top edge of the
    /// line, `size` the pixel height of the line.
    virtual void screenText(const std::string& utf8, Vec2 pos, float size, Color color,
                            TextAlign align = TextAlign::Left) = 0;
    /// Pixel width of a text at a size (layout).
    virtual float textWidth(const std::string& utf8, float size) = 0;
    /// A texture loaded from a PNG under content/ (cached); 0 when it cannot be read.
    virtual TextureId texture(const std::string& contentPath) { return 0; }
    /// Cuts what is drawn next in screen pixels to the rectangle at `min` of `size` (`on`), or
    /// draws everywhere again (`on` false). Canvases that cannot cut draw everything.
    virtual void setClip(bool on, Vec2 min, Vec2 size) {}

    // Camera: world position at the screen centre and world units visible vertically.
    Vec2 cameraCenter{0.0f, 0.0f};
    float cameraHeight = 12.0f;   ///< World units from the bottom to the top of the screen.
    Vec2 cameraShake{0.0f, 0.0f}; ///< Added to the centre this frame (camera shake).

    /// World point to screen pixels with the current camera.
    Vec2 worldToScreen(Vec2 w) const {
        float ppu = kScreenHeight / cameraHeight;
        Vec2 c = cameraCenter + cameraShake;
        return {kScreenWidth * 0.5f + (w.x - c.x) * ppu, kScreenHeight * 0.5f - (w.y - c.y) * ppu};
    }
    /// Screen pixels to world point with the current camera.
    Vec2 screenToWorld(Vec2 s) const {
        float ppu = kScreenHeight / cameraHeight;
        Vec2 c = cameraCenter + cameraShake;
        return {c.x + (s.x - kScreenWidth * 0.5f) / ppu, c.y - (s.y - kScreenHeight * 0.5f) / ppu};
    }
};

// Shape helpers that append triangles to a vertex list (used by sprites, UI and figures).
namespace shapes {
/// Axis-aligned rectangle from min to max.
void rect(std::vector<Vertex>& out, Vec2 min, Vec2 max, Color c);
/// Convex or simple polygon fan from its first point (points in order).
void polygon(std::vector<Vertex>& out, const std::vector<Vec2>& pts, Color c);
/// Ellipse with `segments` sides.
void ellipse(std::vector<Vertex>& out, Vec2 center, Vec2 radii, Color c, int segments = 24);
/// Rounded rectangle centred at `center`.
void roundedRect(std::vector<Vertex>& out, Vec2 center, Vec2 size, float radius, Color c,
                 int cornerSegments = 4);
/// A closed outline of `width` around the points.
void outline(std::vector<Vertex>& out, const std::vector<Vec2>& pts, float width, Color c);
/// Ellipse outline ring.
void ring(std::vector<Vertex>& out, Vec2 center, Vec2 radii, float width, Color c, int segments = 24);
} // namespace shapes

} // namespace seven
