/*
 * Moves a button focus with keys or a pad and clicks for the player. Each frame of input with
 * something in it rebuilds the candidate list from the scene, so focus rests on what can be
 * pressed at that moment. Cancel is answered first, then a missing or hidden focus, then submit,
 * then movement. Drawing repeats the cover test itself, because the screen may have changed since
 * the last input.
 */
#include "engine/ui/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"

namespace seven {

namespace {
// An inactive or removed object ends the walk for its whole subtree. A button without its own
// UiRect is passed over, since rectOf would give it the entire screen.
void collectButtons(GameObject* obj, std::vector<Button*>& out) {
    if (!obj->activeInHierarchy() || obj->removed()) return;
    if (auto* b = obj->getComponent<Button>(); b && b->interactable && obj->getComponent<UiRect>())
        out.push_back(b);
    for (GameObject* kid : obj->children())
        collectButtons(kid, out);
}

// The object counts as within itself, so a hit on the button or on a label below it both pass.
bool isWithin(const GameObject* obj, const GameObject* ancestor) {
    for (const GameObject* o = obj; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Screen-space rectangle of a button.
Rect rectOfButton(const Button& b) {
    return UiRect::rectOf(b.gameObject());
}
} // namespace

std::vector<Button*> UiNavigator::candidates(World& world) {
    std::vector<Button*> all, out;
    for (GameObject* root : world.roots())
        collectButtons(root, all);
    for (Button* b : all) {
        Rect r = rectOfButton(*b);
        // A stretched element can reach zero or negative size: -300 added to a parent 200 wide
        // gives -100.
        if (r.size.x <= 0.0f || r.size.y <= 0.0f) continue;
        // What a pointer at its middle would press must be the button or a part of it.
        GameObject* top = UiInput::hitTest(world, r.center());
        if (top && isWithin(top, &b->gameObject())) out.push_back(b);
    }
    return out;
}

// Passing nullptr both clears and hides the focus.
void UiNavigator::focus(Button* button) {
    focused_.reset(button);
    shown_ = button != nullptr;
}

bool UiNavigator::frame(World& world, const NavInput& in) {
    bool moved = in.move.x != 0.0f || in.move.y != 0.0f;
    if (!moved && !in.submit && !in.cancel) return false;
    std::vector<Button*> list = candidates(world);
    if (in.cancel) {
        // The first flagged button in draw order wins, and cancel works even while no focus is
        // shown.
        for (Button* b : list)
            if (b->cancel) {
                focus(b);
                b->click();
                return true;
            }
        return false;
    }
    Button* current = focused_.get();
    // A focus that became covered, inactive or non-interactable counts as none, and a new one is
    // chosen below.
    if (current && std::find(list.begin(), list.end(), current) == list.end()) current = nullptr;
    if (!current || !shown_) {
        // The first touch of a key only shows where the focus is.
        if (list.empty()) return false;
        if (!current)
            for (Button* b : list)
                if (b->focusFirst) {
                    current = b;
                    break;
                }
        if (!current) {
            // Height weighs four times as much as horizontal distance: a centre at (0,150) scores
            // 150 and beats one at (400,100), which scores 200.
            current = *std::min_element(list.begin(), list.end(), [](Button* a, Button* b) {
                Vec2 pa = rectOfButton(*a).center(), pb = rectOfButton(*b).center();
                return pa.y + pa.x * 0.25f < pb.y + pb.x * 0.25f;
            });
        }
        focus(current);
        return false;
    }
    if (in.submit) {
        current->click();
        return true;
    }
    Vec2 from = rectOfButton(*current).center();
    Vec2 dir = Vec2{in.move.x, in.move.y}.normalized();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : list) {
        if (b == current) continue;
        Vec2 d = rectOfButton(*b).center() - from;
        float along = d.x * dir.x + d.y * dir.y;
        // Drops buttons behind the focus or level with it.
        if (along <= 1.0f) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Within a 60-degree cone either side; sideways distance counts double.
        if (across > along * 1.8f) continue;
        // A button 100 along and 20 across scores 140, so it beats one straight ahead at 150.
        float score = along + across * 2.0f;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focus(best);
    return false;
}

void UiNavigator::draw(World& world, Canvas& canvas) {
    Button* b = focused_.get();
    if (!shown_ || !b || !b->gameObject().activeInHierarchy()) return;
    // A button something now covers (a cutscene's frame, a panel) shows no ring over the cover.
    GameObject* top = UiInput::hitTest(world, rectOfButton(*b).center());
    if (!top || !isWithin(top, &b->gameObject())) return;
    // Advances only on frames that draw the ring.
    pulse_ += world.time.unscaledDeltaTime;
    Rect r = rectOfButton(*b);
    // The margin swings between 4 and 8 pixels, about once a second.
    float grow = 6.0f + 2.0f * std::sin(pulse_ * 6.0f);
    Vec2 min = r.min - Vec2{grow, grow}, max = r.max() + Vec2{grow, grow};
    std::vector<Vertex> v;
    shapes::outline(v, {min, {max.x, min.y}, max, {min.x, max.y}}, 5.0f, Color::hex(0xffd75a));
    shapes::outline(
        v, {min - Vec2{3, 3}, Vec2{max.x + 3, min.y - 3}, max + Vec2{3, 3}, Vec2{min.x - 3, max.y + 3}}, 2.0f,
        Color{0.1f, 0.06f, 0.0f, 0.7f});
    canvas.screenTriangles(v.data(), static_cast<int>(v.size()));
}

} // namespace seven
