/*
 * Draws an object's picture as a textured quad, or a plain shape when there is no texture, in
 * world units under the object's position, rotation and scale. Named colour and float properties
 * sit in two small lists searched by name. One colour property, "_Overcolor", is read on every
 * visible draw and blended over the tint; the others are only stored for whoever asks.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/describe.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace seven {

SEVEN_DESCRIBE(SpriteRenderer) {
    d.field("enabled", &SpriteRenderer::enabled, "Drawn only when set.");
    d.field("color", &SpriteRenderer::color, "Tint (white keeps the picture's colours).");
    d.field("sprite", &SpriteRenderer::sprite,
            "Content path of a PNG (\"art/grass_1.png\"); empty for a shape.");
    d.field("shape", &SpriteRenderer::shape,
            "\"rect\", \"ellipse\" or \"roundrect\" (used without a sprite).");
    d.field("size", &SpriteRenderer::size, "World units before the object's scale.");
    d.field("sortingOrder", &SpriteRenderer::order,
            "Sorting order; scene key \"sortingOrder\" (see sortingOrder()).");
    d.field("flipX", &SpriteRenderer::flipX, "Mirrors the picture left to right.");
    d.field("colorProperties", &SpriteRenderer::colorProps_);
    d.field("floatProperties", &SpriteRenderer::floatProps_);
}

SEVEN_REGISTER_COMPONENT(SpriteRenderer);

// Overwrites an existing entry in place, so setting the same name repeatedly does not grow the
// list.
void SpriteRenderer::setColorProperty(const std::string& name, Color value) {
    for (auto& p : colorProps_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    colorProps_.push_back({name, value});
}

Color SpriteRenderer::getColorProperty(const std::string& name, Color fallback) const {
    for (const auto& p : colorProps_)
        if (p.name == name) return p.value;
    return fallback;
}

void SpriteRenderer::setFloatProperty(const std::string& name, float value) {
    for (auto& p : floatProps_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    floatProps_.push_back({name, value});
}

float SpriteRenderer::getFloatProperty(const std::string& name, float fallback) const {
    for (const auto& p : floatProps_)
        if (p.name == name) return p.value;
    return fallback;
}

// Colours and floats are separate lists, so one name may exist in both; either is enough here.
bool SpriteRenderer::hasProperty(const std::string& name) const {
    auto named = [&](const auto& p) { return p.name == name; };
    return std::any_of(colorProps_.begin(), colorProps_.end(), named) ||
           std::any_of(floatProps_.begin(), floatProps_.end(), named);
}

Color SpriteRenderer::drawColor() const {
    Color c = color;
    for (const auto& p : colorProps_)
        if (p.name == "_Overcolor") {
            Color over = p.value;
            float t = clamp01(over.a);
            c = {lerp(c.r, over.r, t), lerp(c.g, over.g, t), lerp(c.b, over.b, t), c.a};
        }
    return c;
}

void SpriteRenderer::draw(Canvas& canvas) {
    if (!enabled) return;
    GameObject& obj = gameObject();
    Vec2 scale = obj.lossyScale();
    // Keeps the sign of the scale; the sizes below take absolute values, and the x sign is read
    // separately for mirroring.
    Vec2 half{size.x * scale.x * 0.5f, size.y * scale.y * 0.5f};
    Vec2 center = obj.position();
    float rot = obj.rotation();
    Color c = drawColor();

    std::vector<Vertex> verts;
    // Texture 0 stands for none, so an empty path, or a lookup that returns 0, falls through to
    // the shape.
    TextureId tex = sprite.empty() ? 0 : canvas.texture(sprite);
    if (tex != 0) {
        // A textured quad; negative scale or flipX mirror the u coordinate.
        bool mirror = flipX != (scale.x < 0.0f);
        // The inequality above works as an exclusive or: flipX together with a negative x scale
        // cancel out, and either alone swaps the u ends.
        float u0 = mirror ? 1.0f : 0.0f, u1 = mirror ? 0.0f : 1.0f;
        Vec2 hx{std::abs(half.x), 0.0f}, hy{0.0f, std::abs(half.y)};
        Vec2 corners[4] = {-hx + hy, hx + hy, hx - hy, -hx - hy}; // top-left, clockwise
        // Listed in the same order as the corners. World y points up while v runs down the
        // picture, so the top corners get v 0.
        Vec2 uvs[4] = {{u0, 0.0f}, {u1, 0.0f}, {u1, 1.0f}, {u0, 1.0f}};
        Vertex q[4];
        for (int i = 0; i < 4; ++i)
            q[i] = {center + (rot != 0.0f ? corners[i].rotated(rot) : corners[i]), c, uvs[i]};
        // Two triangles sharing the diagonal from top-left to bottom-right.
        Vertex tris[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
        canvas.worldTriangles(tris, 6, tex);
        return;
    }

    // The shapes are symmetric, so mirroring would change nothing and the signs can be dropped.
    Vec2 absHalf{std::abs(half.x), std::abs(half.y)};
    // An ellipse's side count depends on its size on screen: the larger world radius times screen
    // height over camera height gives pixels, so zooming in adds sides.
    if (shape == "ellipse")
        shapes::ellipse(
            verts, {}, absHalf, c,
            shapes::segmentsFor(std::max(absHalf.x, absHalf.y) * kScreenHeight / canvas.cameraHeight));
    else if (shape == "roundrect")
        shapes::roundedRect(verts, {}, absHalf * 2.0f, std::min(absHalf.x, absHalf.y) * 0.4f, c);
    else
        shapes::rect(verts, -absHalf, absHalf, c);
    // The shapes were built around the origin so that rotation turns them about their own centre;
    // moving them first would swing them around the world's origin.
    for (auto& v : verts)
        v.pos = center + (rot != 0.0f ? v.pos.rotated(rot) : v.pos);
    if (!verts.empty()) canvas.worldTriangles(verts.data(), static_cast<int>(verts.size()));
}

} // namespace seven
