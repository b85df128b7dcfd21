/*
 * Switches a control between its icon, its text or both as the iconLabels setting changes. start
 * records the text's original layout and the button's label, apply works out each look from those
 * records, and draw paints the icon in the space apply left for it. The proportions in apply and
 * draw therefore have to be changed together.
 */
#include "presentation/icon_label.h"

#include <algorithm>

#include "data/settings.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/on_screen_button.h"
#include "engine/ui/ui_rect.h"
#include "presentation/control_icons.h"

using namespace seven;

SEVEN_DESCRIBE(IconLabel) {
    d.field("icon", &IconLabel::icon, "control icon drawn by it; empty when the picture is another object");
    d.field("plain", &IconLabel::plain, "\"icon\" or \"text\": what shows with the setting off");
    d.field("textParts", &IconLabel::textParts, "objects of its text; the child Text when empty");
    d.field("iconColor", &IconLabel::iconColor);
    d.field("sortingOrder", &IconLabel::order);
}
SEVEN_REGISTER_COMPONENT(IconLabel);

namespace {
// Wide buttons put the icon beside the text; others above it.
bool wide(const Rect& r) {
    // Strictly more than twice as wide as high: 200 by 100 is not wide, 201 by 100 is.
    return r.size.x > r.size.y * 2.0f;
}
} // namespace

void IconLabel::start() {
    if (!icon.empty() && !knownControlIcon(icon))
        log::warning("IconLabel on " + gameObject().name + ": no icon named \"" + icon + "\"");
    if (plain != "icon" && plain != "text") {
        log::warning("IconLabel on " + gameObject().name + ": plain is \"" + plain +
                     "\", not icon or text; text");
        // Without this fallback neither icon nor text would show while the setting is off.
        plain = "text";
    }
    std::vector<Ref<GameObject>> objs = textParts;
    if (objs.empty())
        if (GameObject* t = gameObject().findChild("Text")) objs.push_back(Ref<GameObject>(t));
    for (const Ref<GameObject>& o : objs)
        if (GameObject* g = o.get()) {
            auto* r = g->getComponent<UiRect>();
            // Original offsets and sizes, taken before the first apply moves anything; working
            // from them keeps repeated switching from shifting the text further each time.
            parts_.push_back({o, r ? r->offset : Vec2{}, r ? r->size : Vec2{}});
        }
    if (auto* b = gameObject().getComponent<OnScreenButton>()) buttonLabel_ = b->label;
    update();
}

void IconLabel::update() {
    bool both = activeSettings().iconLabels;
    // applied_ forces the first pass, since appliedBoth_ starts out equal to a setting that is
    // off.
    if (applied_ && both == appliedBoth_) return;
    apply(both);
}

void IconLabel::apply(bool both) {
    applied_ = true;
    appliedBoth_ = both;
    shownIcon_ = both || plain == "icon";
    shownText_ = both || plain == "text";
    Rect own = UiRect::rectOf(gameObject());
    bool besideText = shownIcon_ && shownText_ && !icon.empty() && wide(own);
    // Beside the icon the text takes the rest of the button, centred there.
    float room = besideText ? own.size.y * 1.1f : 0.0f;
    for (TextPart& p : parts_) {
        GameObject* g = p.obj.get();
        if (!g) continue;
        g->setActive(shownText_);
        if (auto* r = g->getComponent<UiRect>()) {
            r->offset = p.offset + Vec2{room * 0.5f, 0.0f};
            r->size = p.size - Vec2{r->stretch ? room : 0.0f, 0.0f};
        }
    }
    // The saved label is put back when the text returns, as hiding it blanks the button's own
    // copy.
    if (auto* b = gameObject().getComponent<OnScreenButton>()) b->label = shownText_ ? buttonLabel_ : "";
}

void IconLabel::draw(Canvas& canvas) {
    if (!shownIcon_ || icon.empty()) return;
    Rect r = UiRect::rectOf(gameObject());
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    Vec2 c = r.center();
    float rad = std::min(r.size.x, r.size.y) * 0.36f;
    if (shownText_ && wide(r)) {
        // In the room kept left of the text.
        rad = r.size.y * 0.3f;
        // On that same 300 by 100 button the icon is centred 60 from the left with radius 30, so
        // it spans 30 to 90, inside the 110 reserved.
        c.x = r.min.x + r.size.y * 0.6f;
    }
    std::vector<Vertex> v;
    drawControlIcon(v, icon, c, rad, iconColor);
    if (!v.empty()) canvas.screenTriangles(v.data(), static_cast<int>(v.size()));
}
