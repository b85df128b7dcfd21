#include "engine/ui/label.h"

#include "engine/render/canvas.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_REGISTER_COMPONENT(Label);

void Label::draw(Canvas& canvas) {
    if (!enabled || text.empty() || fontSize <= 0.0f) return;
    Rect r = UiRect::rectOf(gameObject());
    TextAlign a = align == 1 ? TextAlign::Center : align == 2 ? TextAlign::Right : TextAlign::Left;
    float x = a == TextAlign::Center ? r.center().x : a == TextAlign::Right ? r.max().x : r.min.x;
    Vec2 pos{x, r.center().y - fontSize * 0.5f};
    if (outline) {
        // Eight dark copies one to two pixels around read as an outline at any size.
        float d = fontSize >= 32.0f ? 2.0f : 1.0f;
        const Vec2 around[8] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
        Color oc = outlineColor;
        oc.a *= color.a;
        for (Vec2 o : around)
            canvas.screenText(text, pos + o, fontSize, oc, a);
    }
    canvas.screenText(text, pos, fontSize, color, a);
}

} // namespace seven
