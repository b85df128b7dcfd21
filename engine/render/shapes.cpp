/*
 * Turns simple shapes into plain triangle lists for the canvas. The shape functions append to the
 * caller's buffer without clearing it, so several shapes can share one draw call, and they leave
 * texture coordinates at their default. Curves are approximated by straight sides, whose number
 * the caller passes in; segmentsFor derives one from the radius on screen. The Canvas helpers at
 * the end are built on the same triangles and on repeated text draws.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace seven::shapes {
namespace {
constexpr float kPi = 3.14159265358979f;
void tri(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color col) {
    out.push_back({a, col, {}});
    out.push_back({b, col, {}});
    out.push_back({c, col, {}});
}
} // namespace

// Takes two opposite corners, not a corner and a size.
void rect(std::vector<Vertex>& out, Vec2 min, Vec2 max, Color c) {
    tri(out, min, {max.x, min.y}, max, c);
    tri(out, min, max, {min.x, max.y}, c);
}

// A fan from the first point, so the outline must be convex, or at least wholly visible from that
// point. Fewer than three points add nothing; `i + 1 < size` avoids the unsigned wrap that `size -
// 1` would have on an empty list.
void polygon(std::vector<Vertex>& out, const std::vector<Vec2>& pts, Color c) {
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
        tri(out, pts[0], pts[i], pts[i + 1], c);
}

// Returns 8 to 64 sides. A radius of 10 gives an angle of about 0.635, hence 10 sides, rounded up
// to 12; a radius of 100 gives 32. The negated tests also send NaN to a fixed answer before the
// cast to int.
int segmentsFor(float screenRadius) {
    if (!(screenRadius > 1.0f)) return 8;
    // A side spanning angle a strays r * (1 - cos(a / 2)) from the circle; keep that under 0.5 px.
    const float a = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.5f / screenRadius));
    // A huge radius gives an angle of 0 and so infinitely many sides: cap them as a float.
    if (!(a > 2.0f * kPi / 64.0f)) return 64;
    const int n = static_cast<int>(std::ceil(2.0f * kPi / a));
    // A multiple of four keeps the points at the ends of both axes, so the shape fills its box.
    return std::clamp((n + 3) / 4 * 4, 8, 64);
}

void ellipse(std::vector<Vertex>& out, Vec2 center, Vec2 radii, Color c, int segments) {
    if (segments < 3) segments = 3;
    // Starts at angle 0; each step reuses the previous rim point, so neighbouring triangles share
    // an edge exactly.
    Vec2 prev = center + Vec2{radii.x, 0.0f};
    for (int i = 1; i <= segments; ++i) {
        float a = 2.0f * kPi * i / segments;
        Vec2 p = center + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y};
        tri(out, center, prev, p, c);
        prev = p;
    }
}

void roundedRect(std::vector<Vertex>& out, Vec2 center, Vec2 size, float radius, Color c,
                 int cornerSegments) {
    Vec2 h = size * 0.5f;
    // Corners cannot be larger than half the shorter side: a 40x10 box with radius 8 gets 5, which
    // makes its short ends half circles.
    radius = std::min(radius, std::min(std::fabs(h.x), std::fabs(h.y)));
    if (radius <= 0.0f) {
        rect(out, center - h, center + h, c);
        return;
    }
    std::vector<Vec2> pts;
    // Arc centres in the order of their quarter turns: arc k starts at k * 90 degrees, so the
    // points run round the outline without crossing. A different order would tangle the fan below.
    const Vec2 corners[4] = {{h.x - radius, h.y - radius},
                             {-h.x + radius, h.y - radius},
                             {-h.x + radius, -h.y + radius},
                             {h.x - radius, -h.y + radius}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= cornerSegments; ++i) {
            // cornerSegments is a divisor here and must be at least 1. Both ends of each arc are
            // included, and the straight sides arise between one arc's last point and the next
            // one's first.
            float a = (k * 0.5f + 0.5f * i / cornerSegments) * kPi;
            pts.push_back(center + corners[k] + Vec2{std::cos(a) * radius, std::sin(a) * radius});
        }
    }
    out.reserve(out.size() + pts.size() * 3);
    for (std::size_t i = 0; i < pts.size(); ++i)
        tri(out, center, pts[i], pts[(i + 1) % pts.size()], c);
}

// Strokes a closed loop, with the last point joined back to the first and the width split evenly
// between both sides of the path.
void outline(std::vector<Vertex>& out, const std::vector<Vec2>& pts, float width, Color c) {
    std::size_t n = pts.size();
    if (n < 2) return;
    float hw = width * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 d = (b - a).normalized();
        Vec2 nrm{-d.y * hw, d.x * hw};
        // Extend each segment by half a width so corners close.
        a -= d * hw;
        b += d * hw;
        tri(out, a + nrm, b + nrm, b - nrm, c);
        tri(out, a + nrm, b - nrm, a - nrm, c);
    }
}

void ring(std::vector<Vertex>& out, Vec2 center, Vec2 radii, float width, Color c, int segments) {
    if (segments < 3) segments = 3;
    // The band grows inward from `radii`. A width beyond a radius stops at the centre instead of
    // turning the inner rim inside out.
    Vec2 inner{std::max(0.0f, radii.x - width), std::max(0.0f, radii.y - width)};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * kPi * i / segments, a1 = 2.0f * kPi * (i + 1) / segments;
        Vec2 o0 = center + Vec2{std::cos(a0) * radii.x, std::sin(a0) * radii.y};
        Vec2 o1 = center + Vec2{std::cos(a1) * radii.x, std::sin(a1) * radii.y};
        Vec2 i0 = center + Vec2{std::cos(a0) * inner.x, std::sin(a0) * inner.y};
        Vec2 i1 = center + Vec2{std::cos(a1) * inner.x, std::sin(a1) * inner.y};
        tri(out, o0, o1, i1, c);
        tri(out, o0, i1, i0, c);
    }
}

} // namespace seven::shapes

namespace seven {
void Canvas::fillScreen(Color c) {
    std::vector<Vertex> bg;
    shapes::rect(bg, {0.0f, 0.0f}, {float(kScreenWidth), float(kScreenHeight)}, c);
    screenTriangles(bg.data(), static_cast<int>(bg.size()));
}

void Canvas::screenTextOutlined(const std::string& utf8, Vec2 pos, float size, Color color, Color outline,
                                float outlinePx, TextAlign align) {
    // Eight dark copies around read as an outline at any size.
    const float d = outlinePx;
    const Vec2 around[8] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    for (Vec2 o : around)
        screenText(utf8, pos + o, size, outline, align);
    // Drawn last so the text itself lies over its outline copies.
    screenText(utf8, pos, size, color, align);
}
} // namespace seven
