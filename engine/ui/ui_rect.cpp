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
}

SEVEN_REGISTER_COMPONENT(UiRect);

Rect UiRect::screen(const World& world) {
    return {{0.0f, 0.0f}, world.context().screen.size};
}

Rect UiRect::safeScreen(const World& world) {
    const ScreenLayout& s = world.context().screen;
    return {s.safeMin(), s.safeSize()};
}

Rect UiRect::parentRect() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* r = p->getComponent<UiRect>()) return r->screenRect();
    return fullScreen ? screen(world()) : safeScreen(world());
}

Rect UiRect::screenRect() const {
    Rect parent = parentRect();
    float k = portraitScale != 1.0f && world().context().screen.portrait() ? portraitScale : 1.0f;
    Vec2 sz = stretch ? parent.size + size * k : size * k;
    Vec2 at = parent.min + Vec2{parent.size.x * anchor.x, parent.size.y * anchor.y} + offset * k;
    return {at - Vec2{sz.x * pivot.x, sz.y * pivot.y}, sz};
}

Rect UiRect::rectOf(const GameObject& obj) {
    if (auto* r = obj.getComponent<UiRect>()) return r->screenRect();
    return screen(obj.world());
}

} // namespace seven
