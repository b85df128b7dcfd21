/*
 * Lays out child controls from two sources: the rectangles recorded from the scene at start, and
 * the player's placements in the active settings, which win where both exist. start records and
 * then calls Apply; update calls it again when the safe screen rectangle differs from the one last
 * laid out for. moveTo and resize write a placement, let place apply it and perhaps push the
 * control back, and then store the position reached. Sizes are derived from the recorded ones each
 * time, so repeated layouts do not add up.
 */
#include "presentation/touch_layout.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace seven;

SEVEN_DESCRIBE(TouchLayout) {
    d.field("controls", &TouchLayout::controls, "children it lays out; empty: every child with a UiRect");
    d.field("titles", &TouchLayout::titles, "what the layout editor calls each control, in order");
    d.op("Apply", &TouchLayout::Apply);
}
SEVEN_REGISTER_COMPONENT(TouchLayout);

namespace {
// The factor a rectangle multiplies its size and offset by on this screen.
float portraitFactor(const UiRect& r) {
    return r.portraitScale != 1.0f && r.world().context().screen.portrait() ? r.portraitScale : 1.0f;
}

// How far `inner` must move to lie inside `outer` (to its top-left when it is larger).
Vec2 pushInside(const Rect& inner, const Rect& outer) {
    Vec2 d;
    // The far edge is corrected first, then the near edge with that shift counted in, so the near
    // edge wins. Inner -10..130 in outer 0..100 first gets -30, then 10, and ends at 0..140.
    if (inner.max().x > outer.max().x) d.x = outer.max().x - inner.max().x;
    if (inner.min.x + d.x < outer.min.x) d.x = outer.min.x - inner.min.x;
    if (inner.max().y > outer.max().y) d.y = outer.max().y - inner.max().y;
    if (inner.min.y + d.y < outer.min.y) d.y = outer.min.y - inner.min.y;
    return d;
}

float third(float f) {
    return f < 1.0f / 3.0f ? 0.0f : f > 2.0f / 3.0f ? 1.0f : 0.5f;
}
} // namespace

void TouchLayout::start() {
    for (GameObject* child : gameObject().children()) {
        bool wanted =
            controls.empty() || std::find(controls.begin(), controls.end(), child->name) != controls.end();
        // Keyed by name: of two wanted children with one name, the later one's rectangle is kept.
        // Recording must come before Apply, which overwrites these values.
        if (auto* r = child->getComponent<UiRect>(); r && wanted)
            authored_[child->name] = {r->anchor, r->pivot, r->offset, r->size};
    }
    Apply();
}

void TouchLayout::update() {
    // A window resized or turned: lay out again so nothing is left off the screen.
    Rect safe = UiRect::safeScreen(world());
    if (safe.min.x != laidOutFor_.min.x || safe.min.y != laidOutFor_.min.y ||
        safe.size.x != laidOutFor_.size.x || safe.size.y != laidOutFor_.size.y)
        Apply();
}

std::vector<GameObject*> TouchLayout::laidOut() const {
    std::vector<GameObject*> out;
    for (GameObject* child : gameObject().children())
        if (authored_.count(child->name) && child->getComponent<UiRect>()) out.push_back(child);
    return out;
}

std::string TouchLayout::titleOf(const std::string& name) const {
    // Titles are matched by position, against `controls` when given, else against the children
    // laid out.
    std::vector<std::string> order = controls;
    if (order.empty())
        for (GameObject* child : laidOut())
            order.push_back(child->name);
    for (std::size_t i = 0; i < order.size() && i < titles.size(); ++i)
        if (order[i] == name) return titles[i];
    return name;
}

// Finds only names recorded at start, so null also covers a child that `controls` leaves out.
UiRect* TouchLayout::rectOf(const std::string& name) const {
    if (!authored_.count(name)) return nullptr;
    for (GameObject* child : gameObject().children())
        if (child->name == name) return child->getComponent<UiRect>();
    return nullptr;
}

void TouchLayout::place(GameObject& child) {
    auto* r = child.getComponent<UiRect>();
    auto a = authored_.find(child.name);
    if (!r || a == authored_.end()) return;
    const auto& placements = activeSettings().touchLayout;
    if (auto p = placements.find(child.name); p != placements.end()) {
        r->anchor = p->second.anchor;
        r->pivot = {0.5f, 0.5f};
        r->offset = p->second.offset;
        r->size = a->second.size * p->second.scale;
    } else {
        r->anchor = a->second.anchor;
        r->pivot = a->second.pivot;
        // Offset and size share the factor, so the control shrinks towards its anchor: offset 100
        // and size 80 at 0.9 become 90 and 72.
        r->offset = a->second.offset * squeeze_;
        r->size = a->second.size * squeeze_;
    }
    Rect area = r->parentRect();
    float k = portraitFactor(*r);
    // Never larger than the area it must stay in, then pushed back into it.
    Rect now = r->screenRect();
    if (now.size.x > area.size.x || now.size.y > area.size.y) {
        float fit = std::min(area.size.x / now.size.x, area.size.y / now.size.y);
        r->size = r->size * fit;
        now = r->screenRect();
    }
    // The rectangle multiplies its offset by k, so a push in screen pixels is divided by it: 30
    // pixels at k 1.5 change the offset by 20.
    r->offset = r->offset + pushInside(now, area) * (1.0f / k);
}

namespace {
// Strict comparisons: rectangles that only share an edge do not overlap.
bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}
} // namespace

bool TouchLayout::scenePlacesOverlap() const {
    const auto& placements = activeSettings().touchLayout;
    std::vector<Rect> rects;
    // Controls the player placed are left out, since the squeeze does not act on them and
    // shrinking could not part them.
    for (GameObject* child : laidOut())
        if (!placements.count(child->name)) rects.push_back(UiRect::rectOf(*child));
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            if (overlap(rects[i], rects[j])) return true;
    return false;
}

void TouchLayout::Apply() {
    // A narrow safe area (a portrait phone with side margins) can bring the scene's places
    // together: the controls without a placement shrink towards their corners until they part.
    squeeze_ = 1.0f;
    for (GameObject* child : gameObject().children())
        place(*child);
    // The factor goes 0.95, 0.90 and so on, and the max stops it at kMinSqueeze, so the loop ends
    // even when some controls still overlap.
    while (squeeze_ > kMinSqueeze && scenePlacesOverlap()) {
        squeeze_ = std::max(kMinSqueeze, squeeze_ - 0.05f);
        for (GameObject* child : gameObject().children())
            place(*child);
    }
    laidOutFor_ = UiRect::safeScreen(world());
}

TouchPlacement TouchLayout::placementAt(const Rect& area, Vec2 centre, float k, float scale) {
    TouchPlacement p;
    p.scale = scale;
    // An axis without size is skipped, which avoids a division by zero and leaves the anchor a new
    // TouchPlacement has.
    if (area.size.x > 0.0f) p.anchor.x = third((centre.x - area.min.x) / area.size.x);
    if (area.size.y > 0.0f) p.anchor.y = third((centre.y - area.min.y) / area.size.y);
    // In an area 0..900 wide, a centre at 840 lies in the last third: the anchor is 1, `at` is 900
    // and the offset -60 when k is 1.
    Vec2 at{area.min.x + area.size.x * p.anchor.x, area.min.y + area.size.y * p.anchor.y};
    p.offset = (centre - at) * (1.0f / k);
    return p;
}

// Stores where the control shows now (after it was kept inside), so the file holds what the
// player sees.
void TouchLayout::store(const std::string& name, float scale) {
    UiRect* r = rectOf(name);
    if (!r) return;
    activeSettings().touchLayout[name] =
        placementAt(r->parentRect(), r->screenRect().center(), portraitFactor(*r), scale);
}

bool TouchLayout::moveTo(const std::string& name, Vec2 centre) {
    UiRect* r = rectOf(name);
    if (!r) return false;
    float scale = scaleOf(name);
    // The wanted centre goes in first so that place can apply and limit it; store then replaces it
    // with the centre reached.
    activeSettings().touchLayout[name] = placementAt(r->parentRect(), centre, portraitFactor(*r), scale);
    place(r->gameObject());
    store(name, scale);
    return true;
}

bool TouchLayout::resize(const std::string& name, float scale) {
    UiRect* r = rectOf(name);
    if (!r) return false;
    // at() finds its entry, because rectOf returns null for names that were not recorded.
    const Authored& a = authored_.at(name);
    Rect area = r->parentRect();
    float k = portraitFactor(*r);
    float fits =
        std::min(area.size.x / std::max(1.0f, a.size.x * k), area.size.y / std::max(1.0f, a.size.y * k));
    // The clamp comes last, so kTouchScaleMin holds even where `fits` is smaller; place then
    // shrinks the rectangle itself.
    scale = std::clamp(std::min(scale, fits), kTouchScaleMin, kTouchScaleMax);
    Vec2 centre = r->screenRect().center();
    activeSettings().touchLayout[name] = placementAt(area, centre, k, scale);
    place(r->gameObject());
    store(name, scale);
    return true;
}

float TouchLayout::scaleOf(const std::string& name) const {
    const auto& placements = activeSettings().touchLayout;
    auto p = placements.find(name);
    return p != placements.end() ? p->second.scale : 1.0f;
}
