#include "engine/ui/ui_rect.h"

#include "engine/core/describe.h"

#include "engine/render/canvas.h"

namespace seven {

SEVEN_DESCRIBE(UiRect) {
    d.field("anchor", &UiRect::anchor);
    d.field("pivot", &UiRect::pivot);
    d.field("offset", &UiRect::offset);
    d.field("size", &UiRect::size, "Width and height.");
    d.field("stretch", &UiRect::stretch);
}

SEVEN_REGISTER_COMPONENT(UiRect);

Rect UiRect::screen() {
    return {{0.0f, 0.0f}, {float(kScreenWidth), float(kScreenHeight)}};
}

Rect UiRect::parentRect() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* r = p->getComponent<UiRect>()) return r->screenRect();
    return screen();
}

Rect UiRect::screenRect() const {
    Rect parent = parentRect();
    Vec2 sz = stretch ? parent.size + size : size;
    Vec2 at = parent.min + Vec2{parent.size.x * anchor.x, parent.size.y * anchor.y} + offset;
    return {at - Vec2{sz.x * pivot.x, sz.y * pivot.y}, sz};
}

Rect UiRect::rectOf(const GameObject& obj) {
    if (auto* r = obj.getComponent<UiRect>()) return r->screenRect();
    return screen();
}

} // namespace seven
