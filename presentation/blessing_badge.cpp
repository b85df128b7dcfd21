/*
 * Shows a blessing's badge while it is on, and keeps another piece of the interface at the hero's
 * place on the screen. Both look the hero up by tag each frame and cope with there being none: the
 * badge hides, the follower leaves its offset alone. The badge's update decides on_ and its draw
 * only reads it, so label and plate agree.
 */
#include "presentation/blessing_badge.h"

#include <cmath>
#include <vector>

#include "data/tags.h"
#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(BlessingBadge) {
    d.field("god", &BlessingBadge::god, "\"Perun\" or \"Veles\".");
    d.field("tint", &BlessingBadge::tint, "The sign's colour.");
    d.field("sortingOrder", &BlessingBadge::order);
}
SEVEN_REGISTER_COMPONENT(BlessingBadge);

void BlessingBadge::update() {
    GameObject* h = world().findWithTag(tags::kPlayer);
    auto* pc = h ? h->getComponent<PlayerController>() : nullptr;
    // Any name other than "Veles" follows Perun's flag, and draw splits the same way when it picks
    // the sign. A hero without a PlayerController counts as off.
    on_ = pc && (god == "Veles" ? pc->isVelesOn : pc->isPerunOn);
    if (auto* l = gameObject().getComponent<Label>()) l->enabled = on_;
}

void BlessingBadge::draw(Canvas& canvas) {
    if (!on_) return;
    Rect r = UiRect::rectOf(gameObject());
    // Shapes are appended back to front (plate, disc, ring, sign) and handed to the canvas in one
    // call at the end, so moving a block changes what covers what.
    std::vector<Vertex> v;
    shapes::roundedRect(v, r.center(), r.size, 10.0f, Color{0.06f, 0.08f, 0.1f, 0.8f});
    // The disc keeps 4 pixels from the plate's left, top and bottom edges. A plate 48 high gives d
    // = 40, a centre 24 from the left edge and a sign half-size s of 12.8.
    float d = r.size.y - 8.0f;
    Vec2 c{r.min.x + 4.0f + d * 0.5f, r.center().y};
    shapes::ellipse(v, c, {d * 0.5f, d * 0.5f}, Color{tint.r * 0.3f, tint.g * 0.3f, tint.b * 0.3f, 0.95f},
                    28);
    shapes::ring(v, c, {d * 0.5f, d * 0.5f}, 2.0f, tint, 28);
    float s = d * 0.32f;
    if (god == "Veles") {
        // A coiled serpent: three bends of a band.
        std::vector<Vec2> pts;
        // Thirteen points make twelve band pieces. The factor 9.42 is about three times pi, so the
        // sine runs through three half waves.
        for (int i = 0; i <= 12; ++i) {
            float t = static_cast<float>(i) / 12.0f;
            pts.push_back({c.x - s + 2.0f * s * t, c.y + std::sin(t * 9.42f) * s * 0.55f});
        }
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            Vec2 a = pts[i], b = pts[i + 1];
            shapes::polygon(v, {a + Vec2{0, -2.5f}, b + Vec2{0, -2.5f}, b + Vec2{0, 2.5f}, a + Vec2{0, 2.5f}},
                            tint);
        }
        shapes::ellipse(v, pts.back(), {3.5f, 3.5f}, tint, 12);
    } else {
        // Perun's bolt.
        shapes::polygon(
            v, {{c.x + s * 0.3f, c.y - s}, {c.x - s * 0.5f, c.y + s * 0.1f}, {c.x, c.y + s * 0.1f}}, tint);
        shapes::polygon(
            v, {{c.x, c.y - s * 0.1f}, {c.x + s * 0.5f, c.y - s * 0.1f}, {c.x - s * 0.3f, c.y + s}}, tint);
    }
    canvas.screenTriangles(v.data(), static_cast<int>(v.size()));
}

SEVEN_DESCRIBE(StickToHero) {}
SEVEN_REGISTER_COMPONENT(StickToHero);

void StickToHero::start() {
    if (auto* r = gameObject().getComponent<UiRect>()) {
        // The offset is saved before the first move because lateUpdate overwrites it; working from
        // the live value would add each frame's shift to the last.
        authored_ = r->offset;
        known_ = true;
    }
}

void StickToHero::lateUpdate() {
    auto* r = gameObject().getComponent<UiRect>();
    GameObject* hero = world().findWithTag(tags::kPlayer);
    Camera* cam = Camera::main(world());
    if (!r || !known_ || !hero || !cam) return;
    Rect parent = r->parentRect();
    Vec2 anchorAt = parent.min + Vec2{parent.size.x * r->anchor.x, parent.size.y * r->anchor.y};
    Vec2 middle = parent.min + parent.size * 0.5f;
    // The cries were laid out around the screen's middle, where a centred hero stands.
    Vec2 at = cam->worldToScreen(hero->position());
    // With a centred anchor at (960, 540), the hero at (1000, 600) and an authored offset of (0,
    // -80), the offset becomes (40, -20).
    r->offset = authored_ + (at - middle) - (anchorAt - middle);
}
