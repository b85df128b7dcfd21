/*
 * Draws text at an object's projected world position, with a pop and an upward drift. Both effects
 * follow from the time since the object was last activated, so draw() keeps no animation state.
 */
#include "engine/ui/world_label.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/render/canvas.h"

namespace seven {

SEVEN_DESCRIBE(WorldLabel) {
    d.inherit<Label>();
    d.field("screenOffset", &WorldLabel::screenOffset, "pixels added after projection (y down)");
    d.field("popScale", &WorldLabel::popScale, "size factor at the moment the label is shown (1: no pop)");
    d.field("popTime", &WorldLabel::popTime, "seconds the pop takes to settle");
    d.field("rise", &WorldLabel::rise, "upward drift after showing, pixels per second");
}
SEVEN_REGISTER_COMPONENT(WorldLabel);

// Hiding leaves the start time alone; showing again restarts pop and drift.
void WorldLabel::onActiveChanged(bool active) {
    if (active) shownAt_ = gameObject().world().time.time;
}

void WorldLabel::draw(Canvas& canvas) {
    if (!enabled || text.empty() || fontSize <= 0.0f) return;
    float age = static_cast<float>(gameObject().world().time.time - shownAt_);
    // A popTime of zero counts as settled and avoids the division. With popScale 2, halfway
    // through gives 1.25 times the font size.
    float settle = popTime > 0.0f ? std::clamp(age / popTime, 0.0f, 1.0f) : 1.0f;
    // Eases out: most of the shrink happens at once, which reads as a pop.
    float size = fontSize * (popScale + (1.0f - popScale) * (1.0f - (1.0f - settle) * (1.0f - settle)));
    Vec2 anchor = canvas.worldToScreen(gameObject().position()) + screenOffset + Vec2{0.0f, -rise * age};
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The bound includes text.size(), so a trailing newline yields a last empty line.
    while (from <= text.size()) {
        std::size_t nl = text.find('\n', from);
        lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    // Centres the block vertically: two lines at size 20 start 20 pixels above the anchor.
    float top = anchor.y - size * static_cast<float>(lines.size()) * 0.5f;
    float d = size >= 32.0f ? 2.0f : 1.0f;
    const Vec2 around[8] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    Color oc = outlineColor;
    // Fading the text colour fades its outline too.
    oc.a *= color.a;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but keeps its height.
        if (lines[i].empty()) continue;
        Vec2 pos{anchor.x, top + size * static_cast<float>(i)};
        if (outline)
            for (Vec2 o : around)
                canvas.screenText(lines[i], pos + o, size, oc, TextAlign::Center);
        canvas.screenText(lines[i], pos, size, color, TextAlign::Center);
    }
}

} // namespace seven
