/*
 * Turns one finger into a direction and draws the knob that shows it. update() claims a finger
 * that landed this frame inside touchArea(), then rereads that same finger on each later frame and
 * rewrites value_ until it lifts or the stick hides. finger_ ties this together: -1 means free,
 * and centre() and draw() branch on it as well. draw() changes none of this state.
 */
#include "engine/ui/on_screen_stick.h"

#include "engine/core/describe.h"

#include <algorithm>
#include <vector>

#include "engine/core/context.h"
#include "engine/render/canvas.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_DESCRIBE(OnScreenStick) {
    d.field("radius", &OnScreenStick::radius);
    d.field("knobSize", &OnScreenStick::knobSize);
    d.field("baseColor", &OnScreenStick::baseColor);
    d.field("ringColor", &OnScreenStick::ringColor);
    d.field("knobColor", &OnScreenStick::knobColor);
    d.field("activeColor", &OnScreenStick::activeColor);
    d.field("alwaysShown", &OnScreenStick::alwaysShown);
    d.field("floating", &OnScreenStick::floating,
            "Centres itself where a thumb lands in the half of the screen it lies in.");
    d.field("sortingOrder", &OnScreenStick::order);
}

SEVEN_REGISTER_COMPONENT(OnScreenStick);

bool OnScreenStick::shown() const {
    return alwaysShown || preview || touchControlsWanted(world().context());
}

float OnScreenStick::travel() const {
    if (radius > 0.0f) return radius;
    Rect r = UiRect::rectOf(gameObject());
    // The floor of 1 keeps update() from dividing by zero on an empty rectangle. A 200 by 150
    // rectangle gives 150 * 0.4 = 60 pixels.
    return std::max(1.0f, std::min(r.size.x, r.size.y) * 0.4f);
}

Vec2 OnScreenStick::centre() const {
    if (floating && finger_ >= 0) return landedAt_;
    return UiRect::rectOf(gameObject()).center();
}

Rect OnScreenStick::touchArea() const {
    if (!floating) return UiRect::rectOf(gameObject());
    // The half of the screen its rest place lies in (the left one unless the player moved it).
    Rect safe = UiRect::safeScreen(world());
    // For a 1000 by 800 safe area at the origin, top is 200 and the area 500 by 600. A rest place
    // exactly on the middle counts as left.
    float top = safe.min.y + safe.size.y * 0.25f;
    bool right = UiRect::rectOf(gameObject()).center().x > safe.center().x;
    float half = safe.size.x * 0.5f;
    return {{safe.min.x + (right ? half : 0.0f), top}, {half, safe.max().y - top}};
}

void OnScreenStick::letGo() {
    finger_ = -1;
    value_ = {};
}

void OnScreenStick::onDisable() {
    letGo();
}

void OnScreenStick::update() {
    // preview makes shown() true, so it needs its own test here.
    if (!shown() || preview) {
        letGo();
        return;
    }
    Rect area = touchArea();
    if (finger_ < 0) {
        for (int i = 0; i < kMaxFingers && finger_ < 0; ++i) {
            FingerState f = readFinger(world().context(), i);
            // Requiring landed stops a finger that slides in from elsewhere from taking the stick;
            // requiring down skips a tap that is already over.
            if (f.landed && f.down && area.contains(f.screen)) {
                finger_ = i;
                landedAt_ = f.screen;
            }
        }
        if (finger_ < 0) return;
    }
    FingerState f = readFinger(world().context(), finger_);
    if (!f.down) {
        letGo();
        return;
    }
    // Screen y grows downwards; the stick's y is up like the world's.
    Vec2 d = (f.screen - centre()) / travel();
    d.y = -d.y;
    float len = d.length();
    // Scaled only beyond full travel, so small pushes keep their strength: with a travel of 60, an
    // offset of 90 gives 1.5 and is cut to 1, while 30 stays 0.5.
    value_ = len > 1.0f ? d / len : d;
}

void OnScreenStick::draw(Canvas& canvas) {
    if (!shown()) return;
    Vec2 c = centre();
    float t = travel();
    float outer = t + knobSize * 0.25f;
    std::vector<Vertex> v;
    shapes::ellipse(v, c, {outer, outer}, baseColor, 48);
    shapes::ring(v, c, {outer, outer}, 4.0f, ringColor, 48);
    shapes::ring(v, c, {t * 0.45f, t * 0.45f}, 2.0f,
                 Color{ringColor.r, ringColor.g, ringColor.b, ringColor.a * 0.4f}, 32);
    // Four small arrowheads show the directions.
    for (int i = 0; i < 4; ++i) {
        Vec2 dir = Vec2{1.0f, 0.0f}.rotated(90.0f * static_cast<float>(i));
        Vec2 side{-dir.y, dir.x};
        // dir and side are y up, so their y is flipped before they are added to screen positions.
        Vec2 tip = c + Vec2{dir.x, -dir.y} * (outer - 12.0f);
        Vec2 back = c + Vec2{dir.x, -dir.y} * (outer - 26.0f);
        Vec2 s{side.x, -side.y};
        shapes::polygon(v, {tip, back + s * 9.0f, back - s * 9.0f}, ringColor);
    }
    Vec2 knob = c + Vec2{value_.x, -value_.y} * t;
    float k = knobSize * 0.5f;
    Color kc = finger_ >= 0 ? activeColor : knobColor;
    shapes::ellipse(v, knob + Vec2{0.0f, 4.0f}, {k, k}, Color{0.0f, 0.0f, 0.0f, 0.25f}, 40);
    shapes::ellipse(v, knob, {k, k}, kc, 40);
    shapes::ellipse(v, knob - Vec2{k * 0.2f, k * 0.25f}, {k * 0.45f, k * 0.35f},
                    Color{1.0f, 1.0f, 1.0f, 0.35f}, 24);
    shapes::ring(v, knob, {k, k}, 3.0f, Color{0.1f, 0.1f, 0.12f, 0.45f}, 40);
    canvas.screenTriangles(v.data(), static_cast<int>(v.size()));
}

} // namespace seven
