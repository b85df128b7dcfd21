/*
 * Draws a weighted colour wash with a vignette over it, as one batch of triangles in logical
 * screen pixels. The clamped weight scales both alphas and also pulls the vignette's clear middle
 * inward. The vertex buffer is a member, cleared and refilled on each draw that shows something.
 */
#include "engine/render/screen_volume.h"

#include <cmath>

#include "engine/core/describe.h"
namespace seven {

SEVEN_DESCRIBE(ScreenVolume) {
    d.field("weight", &ScreenVolume::weight);
    d.field("tint", &ScreenVolume::tint);
    d.field("vignette", &ScreenVolume::vignette);
    d.field("innerRadius", &ScreenVolume::innerRadius);
    d.field("enabled", &ScreenVolume::enabled);
    d.field("sortingOrder", &ScreenVolume::order);
}
SEVEN_REGISTER_COMPONENT(ScreenVolume);

void ScreenVolume::draw(Canvas& canvas) {
    float w = clamp01(weight);
    if (!enabled || w <= 0.0f) return;
    verts_.clear();
    Vec2 size = canvas.screenSize;
    Vec2 c = size * 0.5f;
    Color wash = tint;
    wash.a *= w;
    shapes::rect(verts_, {0.0f, 0.0f}, size, wash);

    // The clear middle shrinks from the corners toward innerRadius as the weight grows.
    float reach = (size * 0.5f).length();
    // With innerRadius 0.3, a weight of 0.5 leaves 0.65 of the half diagonal clear.
    float inner = lerp(1.0f, innerRadius, w) * reach;
    Color edge = vignette;
    edge.a *= w;
    // Same colour as the edge with zero alpha, so only the opacity changes across the gradient.
    Color clear = vignette;
    clear.a = 0.0f;
    constexpr int kSegments = 64;
    constexpr float kPi = 3.14159265358979f;
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2.0f * kPi * i / kSegments, a1 = 2.0f * kPi * (i + 1) / kSegments;
        Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        Vec2 i0 = c + d0 * inner, i1 = c + d1 * inner;
        // A 64-sided ring dips to about 0.9988 of its radius mid-side; the extra 2% keeps the
        // screen's corners inside it.
        Vec2 o0 = c + d0 * reach * 1.02f, o1 = c + d1 * reach * 1.02f;
        verts_.insert(verts_.end(), {{i0, clear, {}}, {i1, clear, {}}, {o1, edge, {}}});
        verts_.insert(verts_.end(), {{i0, clear, {}}, {o1, edge, {}}, {o0, edge, {}}});
    }
    canvas.screenTriangles(verts_.data(), static_cast<int>(verts_.size()));
}

} // namespace seven
