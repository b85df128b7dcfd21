/*
 * Draws a user-interface rectangle as a picture or a plain shape, filled from the left by
 * `fillAmount`. draw() multiplies the colour by the tint of a Button on the same object, lays down
 * the focus ring first and then the control over it. uiShape only appends triangles to a vector,
 * which draw() hands to the canvas.
 */
#include "engine/ui/image.h"

#include "engine/core/describe.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_DESCRIBE(Image) {
    d.field("enabled", &Image::enabled, "Shown flag.");
    d.field("color", &Image::color);
    d.field("sprite", &Image::sprite, "Content path of a PNG; empty for a plain shape.");
    d.field("shape", &Image::shape, "\"rect\", \"roundrect\" or \"ellipse\".");
    d.field("cornerRadius", &Image::cornerRadius,
            "corner radius of a roundrect in pixels; below 0: a quarter of the shorter side");
    d.field("fillAmount", &Image::fillAmount, "Horizontal fill, 0..1.");
    d.field("raycastTarget", &Image::raycastTarget, "Takes pointer presses while shown.");
    d.field("sortingOrder", &Image::order,
            "Sorting order among user-interface drawables (scene key \"sortingOrder\").");
}

SEVEN_REGISTER_COMPONENT(Image);

namespace {
const Color kFocusRing{1.0f, 0.95f, 0.7f, 0.85f};
}

// Appends nothing for a rectangle without area, so callers check for an empty vector. An unknown
// shape name gives a plain rectangle. The radius is capped at half the shorter side: for 100 by 40
// pixels, -1 gives 40 * 0.25 = 10 and 30 is cut to 20.
void uiShape(std::vector<Vertex>& out, const std::string& shape, const Rect& r, Color c, float radius) {
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    if (shape == "ellipse")
        shapes::ellipse(out, r.center(), r.size * 0.5f, c, 32);
    else if (shape == "roundrect")
        shapes::roundedRect(out, r.center(), r.size,
                            std::min(radius < 0.0f ? std::min(r.size.x, r.size.y) * 0.25f : radius,
                                     std::min(r.size.x, r.size.y) * 0.5f),
                            c, 8);
    else
        shapes::rect(out, r.min, r.max(), c);
}

void Image::draw(Canvas& canvas) {
    if (!enabled) return;
    float fill = clamp01(fillAmount);
    // Leaves before the ring is drawn, so a control with no fill shows no focus either.
    if (fill <= 0.0f) return;
    Rect r = UiRect::rectOf(gameObject());
    Color c = color;
    auto* button = gameObject().getComponent<Button>();
    if (button) c = c * button->tint();
    // The keyboard/pad focus shows as a light ring just outside the control.
    auto* field = gameObject().getComponent<TextField>();
    if ((button && button->focused()) || (field && field->focused())) {
        std::vector<Vertex> ring;
        Rect out{r.min - Vec2{5.0f, 5.0f}, r.size + Vec2{10.0f, 10.0f}};
        // The ring is a filled shape 5 pixels larger on each side, and an opaque control drawn
        // over it leaves just the rim. A set corner radius grows by the same 5 pixels to keep the
        // curves parallel, 12 becoming 17; a negative one stays negative and follows the quarter
        // rule.
        uiShape(ring, shape == "rect" && !sprite.empty() ? "roundrect" : shape, out, kFocusRing,
                cornerRadius < 0.0f ? -1.0f : cornerRadius + 5.0f);
        if (!ring.empty()) canvas.screenTriangles(ring.data(), static_cast<int>(ring.size()));
    }

    // Id 0 stands for no picture and falls through to the plain shape.
    TextureId tex = sprite.empty() ? 0 : canvas.texture(sprite);
    if (tex != 0) {
        // The picture is cut, not squeezed, when partly filled.
        Vec2 a = r.min, b{r.min.x + r.size.x * fill, r.max().y};
        // Two triangles whose right edge and right texture coordinate move together: at a fill of
        // 0.25, a 200 pixel wide image shows its left 50 pixels with u from 0 to 0.25.
        Vertex q[6] = {{a, c, {0, 0}}, {{b.x, a.y}, c, {fill, 0}}, {b, c, {fill, 1}},
                       {a, c, {0, 0}}, {b, c, {fill, 1}},          {{a.x, b.y}, c, {0, 1}}};
        canvas.screenTriangles(q, 6, tex);
        return;
    }
    std::vector<Vertex> verts;
    // The whole shape is built in the narrowed rectangle, so a partly filled roundrect still has
    // round corners on its right.
    uiShape(verts, shape, {r.min, {r.size.x * fill, r.size.y}}, c, cornerRadius);
    if (!verts.empty()) canvas.screenTriangles(verts.data(), static_cast<int>(verts.size()));
}

} // namespace seven
