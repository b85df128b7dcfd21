/*
 * Draws a round touch button and turns a finger on it into a press of the input control named by
 * `controlPath`. update() takes a finger that lands on the button, follows it by index and lets go
 * when it lifts; press() and letGo() pass this on to the input system. `finger_`, `held_` and
 * `releaseNextFrame_` carry the state between updates, and draw() reads `held_` for the pressed
 * look. Hiding or disabling the button also goes through letGo(), so the control does not stay
 * pressed.
 */
#include "engine/ui/on_screen_button.h"

#include "engine/core/describe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/context.h"
#include "engine/input/input_system.h"
#include "engine/render/canvas.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_DESCRIBE(OnScreenButton) {
    d.field("controlPath", &OnScreenButton::controlPath);
    d.field("label", &OnScreenButton::label);
    d.field("icon", &OnScreenButton::icon);
    d.field("fillColor", &OnScreenButton::fillColor);
    d.field("ringColor", &OnScreenButton::ringColor);
    d.field("iconColor", &OnScreenButton::iconColor);
    d.field("pressedColor", &OnScreenButton::pressedColor);
    d.field("alwaysShown", &OnScreenButton::alwaysShown);
    d.field("sortingOrder", &OnScreenButton::order);
}

SEVEN_REGISTER_COMPONENT(OnScreenButton);

namespace {
// Tests the ellipse that fills the rectangle. At 100 by 100, a point 30 right and 30 below the
// centre gives 0.36 + 0.36 = 0.72 and is inside; a corner gives 2. An empty rectangle is refused
// first, as it would divide by zero.
bool insideCircle(const Rect& r, Vec2 p) {
    Vec2 h = r.size * 0.5f;
    if (h.x <= 0.0f || h.y <= 0.0f) return false;
    Vec2 d = p - r.center();
    return (d.x * d.x) / (h.x * h.x) + (d.y * d.y) / (h.y * h.y) <= 1.0f;
}
} // namespace

bool OnScreenButton::shown() const {
    // A preview is drawn like a shown button, but update() takes no fingers for it.
    return alwaysShown || preview || touchControlsWanted(world().context());
}

void OnScreenButton::press() {
    held_ = true;
    if (!controlPath.empty()) world().context().input().press(controlPath, input::InputSource::OnScreen);
}

// Can be called repeatedly: the finger is forgotten each time, but a release is sent only after a
// press, which keeps the two paired. `controlPath` is read again here, so it must not change while
// the button is held.
void OnScreenButton::letGo() {
    finger_ = -1;
    releaseNextFrame_ = false;
    if (!held_) return;
    held_ = false;
    if (!controlPath.empty()) world().context().input().release(controlPath, input::InputSource::OnScreen);
}

void OnScreenButton::onDisable() {
    letGo();
}

void OnScreenButton::update() {
    // Comes before the finger code so that a button hidden in mid-press releases its control.
    if (!shown() || preview) {
        letGo();
        return;
    }
    if (releaseNextFrame_) {
        letGo();
        return;
    }
    Rect area = UiRect::rectOf(gameObject());
    if (finger_ < 0) {
        for (int i = 0; i < kMaxFingers; ++i) {
            FingerState f = readFinger(world().context(), i);
            // A finger must land inside, so one sliding in from outside does not press. If several
            // land together, the lowest index wins.
            if (!f.landed || !insideCircle(area, f.screen)) continue;
            finger_ = i;
            press();
            // A tap shorter than a frame is already up again: release on the next frame so the
            // press is seen first.
            releaseNextFrame_ = !f.down;
            return;
        }
        return;
    }
    // The position is not tested again: a finger that slides off keeps holding until it lifts.
    if (!readFinger(world().context(), finger_).down) letGo();
}

// Appends the icon's triangles around `c` in sizes relative to `r`, with y growing downwards. An
// unknown icon name adds nothing.
void OnScreenButton::drawIcon(std::vector<Vertex>& v, Vec2 c, float r) const {
    Color ic = iconColor;
    if (icon == "sword") {
        // A blade from the lower left to the upper right with a cross guard and a pommel.
        Vec2 dir = Vec2{0.7071f, -0.7071f};
        // `side` is `dir` turned by a right angle, so the sword is laid out by length and breadth.
        // With r = 100 the blade starts 28 behind the centre, ends 62 + 8 = 70 ahead of it and is
        // 22 wide at the guard.
        Vec2 side{-dir.y, dir.x};
        Vec2 guard = c - dir * (r * 0.28f);
        Vec2 tip = c + dir * (r * 0.62f);
        float w = r * 0.11f;
        shapes::polygon(v,
                        {guard + side * w, guard - side * w, tip - side * (w * 0.35f),
                         tip + dir * (r * 0.08f), tip + side * (w * 0.35f)},
                        ic);
        shapes::polygon(
            v,
            {guard + side * (r * 0.30f) + dir * (r * 0.05f), guard + side * (r * 0.30f) - dir * (r * 0.05f),
             guard - side * (r * 0.30f) - dir * (r * 0.05f), guard - side * (r * 0.30f) + dir * (r * 0.05f)},
            ic);
        Vec2 grip = guard - dir * (r * 0.22f);
        shapes::polygon(v,
                        {guard + side * (w * 0.5f), guard - side * (w * 0.5f), grip - side * (w * 0.5f),
                         grip + side * (w * 0.5f)},
                        ic);
        shapes::ellipse(v, grip - dir * (r * 0.05f), {w * 0.9f, w * 0.9f}, ic, 16);
    } else if (icon == "dash") {
        // Two chevrons pointing right, with speed lines.
        for (int i = 0; i < 2; ++i) {
            // With r = 100 the chevrons sit at 22 left and 10 right of the centre.
            float x = c.x - r * 0.22f + static_cast<float>(i) * r * 0.32f;
            float h = r * 0.36f, t = r * 0.13f;
            shapes::polygon(v,
                            {{x - r * 0.16f, c.y - h},
                             {x - r * 0.16f + t, c.y - h},
                             {x + r * 0.2f + t, c.y},
                             {x - r * 0.16f + t, c.y + h},
                             {x - r * 0.16f, c.y + h},
                             {x + r * 0.2f, c.y}},
                            ic);
        }
    } else if (icon == "heal") {
        // A honey jar: lid, body and a drop of light.
        Color honey{0.98f, 0.72f, 0.20f, ic.a};
        // The body takes only its alpha from `iconColor`; the lid and the cross use the full
        // colour.
        shapes::roundedRect(v, c + Vec2{0.0f, r * 0.08f}, {r * 0.72f, r * 0.70f}, r * 0.18f, honey, 6);
        shapes::roundedRect(v, c + Vec2{0.0f, -r * 0.34f}, {r * 0.56f, r * 0.16f}, r * 0.05f, ic, 3);
        shapes::rect(v, c + Vec2{-r * 0.05f, -r * 0.02f}, c + Vec2{r * 0.05f, r * 0.26f}, ic);
        shapes::rect(v, c + Vec2{-r * 0.16f, r * 0.07f}, c + Vec2{r * 0.16f, r * 0.17f}, ic);
    }
}

void OnScreenButton::draw(Canvas& canvas) {
    if (!shown()) return;
    Rect rect = UiRect::rectOf(gameObject());
    float r = std::min(rect.size.x, rect.size.y) * 0.5f;
    if (r <= 0.0f) return;
    Vec2 c = rect.center();
    // Held, the button sinks a little and lights up.
    float s = held_ ? 0.94f : 1.0f;
    std::vector<Vertex> v;
    // The parts share one vector and are appended back to front: shadow, face, rings, icon. The
    // shadow ignores `s`, so it stays in place while the held face shrinks.
    shapes::ellipse(v, c + Vec2{0.0f, 5.0f}, {r, r}, Color{0.0f, 0.0f, 0.0f, 0.22f}, 48);
    shapes::ellipse(v, c, {r * s, r * s}, held_ ? pressedColor : fillColor, 48);
    shapes::ring(v, c, {r * s, r * s}, std::max(3.0f, r * 0.05f), ringColor, 48);
    shapes::ring(v, c, {r * s * 0.82f, r * s * 0.82f}, 1.5f,
                 Color{ringColor.r, ringColor.g, ringColor.b, ringColor.a * 0.35f}, 40);
    // A label moves the icon up by a tenth of the radius and makes it smaller, leaving room below.
    Vec2 iconCentre = label.empty() ? c : c - Vec2{0.0f, r * 0.10f};
    drawIcon(v, iconCentre, r * s * (label.empty() ? 0.9f : 0.75f));
    canvas.screenTriangles(v.data(), static_cast<int>(v.size()));
    // Comes after the triangles so that the text lies on the face. A radius of 60 gives 13.2,
    // raised to 16; a radius of 90 gives 19.8, rounded to 20.
    if (!label.empty()) {
        // Whole pixel sizes keep small glyphs crisp.
        float size = std::round(std::max(16.0f, r * 0.22f));
        canvas.screenText(label, {c.x, c.y + r * 0.42f}, size, iconColor, TextAlign::Center);
    }
}

} // namespace seven
