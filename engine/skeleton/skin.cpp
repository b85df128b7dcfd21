/*
 * Turns an attachment's shapes into triangles in build(), and keeps attachments by slot and name
 * in a skin. Ellipses, rectangles and regions are laid out around the origin, then turned and
 * moved to their centre; polygons are already in bone space. Neighbouring untextured shapes share
 * one piece and each region gets its own, which keeps the list's draw order.
 */
#include "engine/skeleton/skin.h"

#include <cmath>

namespace seven {
namespace {

constexpr float kPi = 3.14159265358979f;

// Twice the signed area of the triangle o, a, b: positive when it runs counter-clockwise with y
// up. (0, 0), (1, 0), (0, 1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a counter-clockwise triangle. Points on an edge count as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// Ear clipping, so authors may draw concave outlines (a hair fringe, a scythe blade).
// A polygon that cannot be clipped (self-crossing) falls back to a fan.
void triangulate(std::vector<Vertex>& out, const std::vector<Vec2>& pts, Color c) {
    const std::size_t n = pts.size();
    if (n < 3) return;
    // Twice the signed area; only its sign matters. The unit square (0, 0), (1, 0), (1, 1), (0, 1)
    // sums to 2, so it keeps its order.
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<std::size_t> idx(n);
    for (std::size_t i = 0; i < n; ++i)
        idx[i] = area >= 0.0f ? i : n - 1 - i; // counter-clockwise
    // Collected apart from out, so a failed clipping leaves no stray triangles under the fan.
    std::vector<Vertex> tris;
    std::size_t guard = 0;
    // Each pass cuts off one corner or gives up: five corners take two cuts, and the last three
    // form the third triangle.
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            std::size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i],
                        in = idx[(i + 1) % idx.size()];
            Vec2 a = pts[ip], b = pts[ic], d = pts[in];
            // Zero is refused too, as a flat corner would give a triangle without area.
            if (cross(a, b, d) <= 0.0f) continue; // reflex corner
            bool blocked = false;
            for (std::size_t k : idx) {
                if (k == ip || k == ic || k == in) continue;
                // Another corner inside would mean the cut crosses the outline.
                if (insideTriangle(pts[k], a, b, d)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            tris.push_back({a, c, {}});
            tris.push_back({b, c, {}});
            tris.push_back({d, c, {}});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            shapes::polygon(out, pts, c);
            return;
        }
    }
    if (idx.size() == 3) {
        tris.push_back({pts[idx[0]], c, {}});
        tris.push_back({pts[idx[1]], c, {}});
        tris.push_back({pts[idx[2]], c, {}});
    }
    out.insert(out.end(), tris.begin(), tris.end());
}

std::vector<Vec2> roundedRectPoints(Vec2 size, float radius, int cornerSegments) {
    Vec2 h = size * 0.5f;
    // Held to half the shorter side so corners cannot overlap: size 4 by 2 with radius 3 gives 1.
    radius = std::min(radius, std::min(std::fabs(h.x), std::fabs(h.y)));
    std::vector<Vec2> pts;
    if (radius <= 0.0f) return {{h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}, {h.x, -h.y}};
    const Vec2 corners[4] = {{h.x - radius, h.y - radius},
                             {-h.x + radius, h.y - radius},
                             {-h.x + radius, -h.y + radius},
                             {h.x - radius, -h.y + radius}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= cornerSegments; ++i) {
            // Corner k covers the quarter turn from k * 90 degrees: k = 1, i = 2 of 4 gives 135.
            // cornerSegments must be above zero.
            float a = (k * 0.5f + 0.5f * i / cornerSegments) * kPi;
            pts.push_back(corners[k] + Vec2{std::cos(a) * radius, std::sin(a) * radius});
        }
    return pts;
}

std::vector<Vec2> ellipsePoints(Vec2 radii, int segments) {
    std::vector<Vec2> pts;
    // Stops before the full turn, so the first point is not repeated.
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * i / segments;
        pts.push_back({std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
    return pts;
}

// Ellipses get more sides when large, so a big head stays round on a phone screen.
int ellipseSegments(Vec2 radii) {
    float r = std::max(std::fabs(radii.x), std::fabs(radii.y));
    // Clamped as a float: a figure's radius may be as large as a float (1e30), past any int.
    if (!(r * 10.0f > 12.0f)) return 12;
    // Between 12 and 28 sides: radius 2 gives 20, radius 5 gives 28.
    return static_cast<int>(std::min(r * 10.0f, 28.0f));
}

// Starts at from, so shapes already in the same piece stay put. Turning comes before moving, so a
// shape turns about its own centre.
void placeAll(std::vector<Vertex>& v, std::size_t from, Vec2 center, float rotation) {
    for (std::size_t i = from; i < v.size(); ++i)
        v[i].pos = center + v[i].pos.rotated(rotation);
}

void tessellate(const Shape& s, std::vector<Vertex>& out) {
    std::size_t start = out.size();
    std::vector<Vec2> edge;
    switch (s.kind) {
    case ShapeKind::Polygon:
        if (s.filled) triangulate(out, s.points, s.fill);
        if (s.outlineWidth > 0.0f) shapes::outline(out, s.points, s.outlineWidth, s.outline);
        return; // polygon points are already in bone space
    case ShapeKind::Ellipse: {
        Vec2 radii = s.size * 0.5f;
        edge = ellipsePoints(radii, ellipseSegments(radii));
        if (s.filled) shapes::polygon(out, edge, s.fill);
        break;
    }
    case ShapeKind::RoundedRect:
        edge = roundedRectPoints(s.size, s.radius, 4);
        if (s.filled) shapes::polygon(out, edge, s.fill);
        break;
    case ShapeKind::Region:
        return; // handled by the caller: it needs its own textured piece
    }
    // Added after the fill to lie on top, and before placing so both move together.
    if (s.outlineWidth > 0.0f) shapes::outline(out, edge, s.outlineWidth, s.outline);
    placeAll(out, start, s.center, s.rotation);
}

void regionQuad(const Shape& s, std::vector<Vertex>& out) {
    Vec2 h = s.size * 0.5f;
    // uv (0,0) is the image's top-left corner; bone space has y up.
    Vertex tl{{-h.x, h.y}, s.fill, {0, 0}}, tr{{h.x, h.y}, s.fill, {1, 0}};
    Vertex br{{h.x, -h.y}, s.fill, {1, 1}}, bl{{-h.x, -h.y}, s.fill, {0, 1}};
    std::size_t start = out.size();
    out.insert(out.end(), {tl, tr, br, tl, br, bl});
    placeAll(out, start, s.center, s.rotation);
}

} // namespace

void Attachment::build() {
    // Cleared first, so building again does not double the triangles.
    pieces.clear();
    for (const Shape& s : shapes) {
        if (s.kind == ShapeKind::Region) {
            AttachmentPiece p;
            p.texture = s.texture;
            regionQuad(s, p.vertices);
            pieces.push_back(std::move(p));
            continue;
        }
        // A textured piece cannot take plain shapes. Polygon, ellipse, region, polygon gives three
        // pieces.
        if (pieces.empty() || !pieces.back().texture.empty()) pieces.emplace_back();
        tessellate(s, pieces.back().vertices);
    }
}

int Attachment::triangleCount() const {
    std::size_t n = 0;
    for (const auto& p : pieces)
        n += p.vertices.size() / 3;
    return static_cast<int>(n);
}

// An attachment already stored under the same slot and name is replaced.
void Skin::setAttachment(int slotIndex, const std::string& name, std::shared_ptr<const Attachment> a) {
    attachments_[Key{slotIndex, name}] = std::move(a);
}

// The skin keeps ownership; the pointer may dangle once that entry is replaced.
const Attachment* Skin::attachment(int slotIndex, std::string_view name) const {
    auto it = attachments_.find(std::pair<int, std::string_view>{slotIndex, name});
    return it == attachments_.end() ? nullptr : it->second.get();
}

void Skin::addSkin(const Skin& other) {
    if (&other == this) return;
    // Entries of the other skin win over equal keys here, and the attachments are shared, not
    // copied.
    for (const auto& [key, att] : other.attachments_)
        attachments_[key] = att;
}

} // namespace seven
