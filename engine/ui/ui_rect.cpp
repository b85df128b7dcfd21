/*
 * Works out where interface elements lie on the screen. A rectangle is computed on request by
 * climbing to the nearest ancestor with a UiRect, whose own rectangle is found the same way, until
 * the screen or its safe area ends the chain. Nothing is cached, so a changed field or screen size
 * shows at the next call.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/describe.h"

#include "engine/core/context.h"
#include "engine/core/world.h"

namespace seven {

SEVEN_DESCRIBE(UiRect) {
    d.field("anchor", &UiRect::anchor);
    d.field("pivot", &UiRect::pivot);
    d.field("offset", &UiRect::offset);
    d.field("size", &UiRect::size, "Width and height.");
    d.field("stretch", &UiRect::stretch);
    d.field("fullScreen", &UiRect::fullScreen,
            "At the top level, lays out on the whole screen rather than its safe area (backdrops).");
    d.field("portraitScale", &UiRect::portraitScale, "Size and offset factor on a portrait screen.");
    d.field("fitWidth", &UiRect::fitWidth,
            "screen width laid out for: a narrower screen shrinks the element and its children evenly");
    d.field("portraitPlace", &UiRect::portraitPlace,
            "a portrait screen places the element by portraitAnchor, portraitPivot and portraitOffset");
    d.field("portraitAnchor", &UiRect::portraitAnchor);
    d.field("portraitPivot", &UiRect::portraitPivot);
    d.field("portraitOffset", &UiRect::portraitOffset);
}

SEVEN_REGISTER_COMPONENT(UiRect);

Rect UiRect::screen(const World& world) {
    return {{0.0f, 0.0f}, world.context().screen.size};
}

Rect UiRect::safeScreen(const World& world) {
    const ScreenLayout& s = world.context().screen;
    return {s.safeMin(), s.safeSize()};
}

// Ancestors without a UiRect are skipped, and fullScreen matters only when none has one.
Rect UiRect::parentRect() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* r = p->getComponent<UiRect>()) return r->screenRect();
    return fullScreen ? screen(world()) : safeScreen(world());
}

// The nearest positive fitWidth is used alone, not multiplied with those further up. Laid out for
// 1280, a 960-wide screen gives 0.75; a wider screen gives 1, never an enlargement.
float UiRect::fitScale() const {
    float fit = fitWidth;
    for (GameObject* p = gameObject().parent(); fit <= 0.0f && p; p = p->parent())
        if (auto* r = p->getComponent<UiRect>()) fit = r->fitWidth;
    float w = world().context().screen.size.x;
    return fit > 0.0f && w > 0.0f && w < fit ? w / fit : 1.0f;
}

Rect UiRect::screenRect() const {
    Rect parent = parentRect();
    float k = portraitScale != 1.0f && world().context().screen.portrait() ? portraitScale : 1.0f;
    k *= fitScale();
    bool moved = portraitPlace && world().context().screen.portrait();
    Vec2 an = moved ? portraitAnchor : anchor;
    Vec2 pv = moved ? portraitPivot : pivot;
    Vec2 off = moved ? portraitOffset : offset;
    // Only the added size is scaled, as the parent's rectangle already carries its own scaling.
    Vec2 sz = stretch ? parent.size + size * k : size * k;
    // In an 800x600 parent at the origin, anchor and pivot (1,1), offset (-20,-10) and size 200x50
    // put this point at (780,590) and the top-left corner at (580,540).
    Vec2 at = parent.min + Vec2{parent.size.x * an.x, parent.size.y * an.y} + off * k;
    return {at - Vec2{sz.x * pv.x, sz.y * pv.y}, sz};
}

Rect UiRect::rectOf(const GameObject& obj) {
    if (auto* r = obj.getComponent<UiRect>()) return r->screenRect();
    return screen(obj.world());
}

} // namespace seven
