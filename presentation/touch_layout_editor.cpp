/*
 * Lets the player rearrange the on-screen controls by laying a handle object over each one and
 * turning drags, clicks, arrow steps and pinches into TouchLayout calls. Enabling builds the
 * handles and puts the controls in preview; disabling undoes the preview and destroys the handles.
 * Clicks arrive through Button listeners, drags through LayoutHandle, and pinches are read from
 * the fingers in update. After a change, follow puts the handles back over their controls and
 * showTitle refreshes the label. These paths share chosen_, carrying_ and pinch_, the last of
 * which keeps a pinching finger from also dragging or picking.
 */
#include "presentation/touch_layout_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/settings.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/on_screen_button.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/ui_rect.h"
#include "presentation/touch_layout.h"

using namespace seven;

SEVEN_DESCRIBE(TouchLayoutEditor) {
    d.field("scaleStep", &TouchLayoutEditor::scaleStep, "scale change of Smaller and Bigger");
    d.field("nudgeStep", &TouchLayoutEditor::nudgeStep, "logical pixels an arrow press moves a control");
    d.field("sortingOrder", &TouchLayoutEditor::order);
    d.op("Smaller", &TouchLayoutEditor::Smaller);
    d.op("Bigger", &TouchLayoutEditor::Bigger);
    d.op("ResetLayout", &TouchLayoutEditor::ResetLayout);
}
SEVEN_REGISTER_COMPONENT(TouchLayoutEditor);

SEVEN_DESCRIBE(LayoutHandle) {
    d.field("control", &LayoutHandle::control, "name of the control it moves");
}
SEVEN_REGISTER_COMPONENT(LayoutHandle);

// With several enabled editors, the order of the world's objects decides which one is returned.
TouchLayoutEditor* TouchLayoutEditor::find(World& world) {
    for (const auto& o : world.objects())
        if (o->activeInHierarchy() && !o->removed())
            if (auto* e = o->getComponent<TouchLayoutEditor>(); e && e->isActiveAndEnabled()) return e;
    return nullptr;
}

void TouchLayoutEditor::onEnable() {
    handles_.clear();
    carrying_ = false;
    pinch_ = {};
    // Captured only while bar_ is empty, before the handles join the children and before placeBar
    // shifts anything. Capturing again on a later enable would take the shifted offsets as the
    // baseline.
    if (bar_.empty())
        for (GameObject* child : gameObject().children())
            if (auto* r = child->getComponent<UiRect>()) bar_.push_back({Ref<GameObject>(child), r->offset});
    // The layouts first: making the handles adds objects to the list being walked.
    std::vector<TouchLayout*> layouts;
    for (const auto& o : world().objects())
        if (o->activeInHierarchy() && !o->removed())
            if (auto* layout = o->getComponent<TouchLayout>()) layouts.push_back(layout);
    for (TouchLayout* layout : layouts) {
        for (GameObject* control : layout->laidOut()) {
            Handle h{control->name, Ref<TouchLayout>(layout), Ref<GameObject>(control), {}};
            // The handle lies over the control: a faint plate that takes presses and the focus.
            GameObject* obj = world().createObject("Handle" + control->name, &gameObject());
            auto* r = obj->addComponent<UiRect>();
            // With anchor and pivot at zero the offset is a plain distance from the parent's
            // minimum corner, which is what follow writes.
            r->anchor = r->pivot = {0.0f, 0.0f};
            auto* img = obj->addComponent<Image>();
            img->shape = "roundrect";
            img->color = {1.0f, 1.0f, 1.0f, 0.08f};
            img->order = order - 1;
            auto* button = obj->addComponent<Button>();
            std::string name = control->name;
            // The listener keeps a Ref and its own copy of the name, so a click does nothing once
            // the Ref gives null.
            Ref<TouchLayoutEditor> self(this);
            button->addListener([self, name] {
                if (TouchLayoutEditor* e = self.get()) e->pick(name);
            });
            auto* drag = obj->addComponent<LayoutHandle>();
            drag->control = name;
            drag->editor = self;
            h.handle = Ref<GameObject>(obj);
            handles_.push_back(h);
        }
    }
    // An earlier choice survives closing and reopening while its control is still laid out;
    // otherwise the first handle is chosen, or none.
    if (handleOf(chosen_) == nullptr) chosen_ = handles_.empty() ? "" : handles_.front().name;
    setPreview(true);
    follow();
    showTitle();
}

void TouchLayoutEditor::onDisable() {
    // Must run while handles_ is still filled: it holds the control references and the reactivated
    // flags, without which a button shown for the preview would stay on.
    setPreview(false);
    for (Handle& h : handles_)
        if (GameObject* o = h.handle.get()) world().destroy(o);
    handles_.clear();
    carrying_ = false;
    pinch_ = {};
}

void TouchLayoutEditor::setPreview(bool on) {
    for (Handle& h : handles_) {
        GameObject* c = h.control.get();
        if (!c) continue;
        if (auto* b = c->getComponent<OnScreenButton>()) b->preview = on;
        if (auto* s = c->getComponent<OnScreenStick>()) s->preview = on;
        // A plain button (the pause button) hides while the game is paused: show it to place it.
        if (!c->getComponent<OnScreenButton>() && !c->getComponent<OnScreenStick>()) {
            // Only controls found switched off are flagged, so ending the preview hides those
            // again and leaves the others as they were.
            if (on && !c->activeSelf()) {
                c->setActive(true);
                h.reactivated = true;
            } else if (!on && h.reactivated) {
                c->setActive(false);
                h.reactivated = false;
            }
        }
    }
}

void TouchLayoutEditor::update() {
    // Pinching comes first so that follow sees the size it has just set.
    pinch();
    follow();
}

// Fingers closer together than this give no steady ratio to size by.
static constexpr float kMinPinchDistance = 24.0f;

// Runs through three phases: idle until two fingers are down far enough apart, active while both
// stay down, then finished but still marked as happened until no finger is left.
void TouchLayoutEditor::pinch() {
    const EngineContext& ctx = world().context();
    FingerState fingers[kMaxFingers];
    int down[2] = {-1, -1};
    int count = 0;
    for (int i = 0; i < kMaxFingers; ++i) {
        fingers[i] = readFinger(ctx, i);
        if (!fingers[i].down) continue;
        // The two lowest finger indices are used; further fingers are counted but do not take
        // part.
        if (count < 2) down[count] = i;
        ++count;
    }
    if (count == 0) {
        // Still active here when both fingers lift within one frame, so the size has to be saved
        // on this path too.
        if (pinch_.active) {
            save();
            showTitle();
        }
        // Clearing the whole struct also drops `happened`, so the next touch can drag and pick
        // again.
        pinch_ = {};
        return;
    }
    if (pinch_.active) {
        int a = pinch_.fingers[0], b = pinch_.fingers[1];
        const Handle* h = handleOf(chosen_);
        TouchLayout* layout = h ? h->layout.get() : nullptr;
        // The pinch follows its two finger indices, so a third finger coming or going does not end
        // it. `happened` stays set for the finger left behind, and putting a second one down again
        // starts a new pinch from the size reached.
        if (!fingers[a].down || !fingers[b].down || !layout) {
            pinch_.active = false;
            save();
            showTitle();
            return;
        }
        float d = (fingers[a].screen - fingers[b].screen).length();
        // Measured from the start of the pinch, not from the previous frame, so limits met on the
        // way do not add up. A pinch begun at scale 1.0 and 100 pixels gives 1.5 at 150 pixels,
        // and 1.0 again back at 100.
        layout->resize(chosen_, pinch_.startScale * d / pinch_.startDistance);
        follow();
        showTitle();
        return;
    }
    if (count < 2) return;
    Vec2 pa = fingers[down[0]].screen, pb = fingers[down[1]].screen;
    float d = (pa - pb).length();
    // This also keeps startDistance above zero, as the ratio divides by it. The test is repeated
    // each frame, so fingers that land close together start the pinch once they have spread.
    if (d < kMinPinchDistance) return;
    // The control under a finger is the one pinched; else the one chosen before.
    for (const Handle& h : handles_)
        if (GameObject* c = h.control.get()) {
            Rect r = UiRect::rectOf(*c);
            if (r.contains(pa) || r.contains(pb)) {
                choose(h.name);
                break;
            }
        }
    const Handle* h = handleOf(chosen_);
    TouchLayout* layout = h ? h->layout.get() : nullptr;
    if (!layout) return;
    pinch_.active = pinch_.happened = true;
    pinch_.fingers[0] = down[0];
    pinch_.fingers[1] = down[1];
    pinch_.startDistance = d;
    pinch_.startScale = layout->scaleOf(chosen_);
}

// The bar goes to the first of a few heights where it covers no control, so each can be
// grabbed wherever it is.
void TouchLayoutEditor::placeBar() {
    if (bar_.empty()) return;
    Rect screen = UiRect::screen(world());
    std::vector<Rect> controls;
    for (const Handle& h : handles_)
        if (GameObject* c = h.control.get()) controls.push_back(UiRect::rectOf(*c));
    // Moves the whole bar to its captured offsets plus dy and returns the rectangle around its
    // parts. Measuring a height therefore really moves the bar there.
    auto barAt = [&](float dy) {
        Rect all{};
        bool first = true;
        for (BarPart& p : bar_) {
            GameObject* o = p.obj.get();
            auto* r = o ? o->getComponent<UiRect>() : nullptr;
            if (!r) continue;
            r->offset = p.offset + Vec2{0.0f, dy};
            Rect rr = r->screenRect();
            if (first) {
                all = rr;
                first = false;
            } else {
                Vec2 lo{std::min(all.min.x, rr.min.x), std::min(all.min.y, rr.min.y)};
                Vec2 hi{std::max(all.max().x, rr.max().x), std::max(all.max().y, rr.max().y)};
                all = {lo, hi - lo};
            }
        }
        return all;
    };
    // Every 20 pixels up and down from the middle: the least covered, nearest the middle.
    float best = -1.0f, bestDy = 0.0f;
    // k alternates sides: 0, -20, 20, -40, 40 for k from 0 to 4. On a screen 400 high there are 21
    // trials, reaching 200 pixels each way.
    for (int k = 0; k < 2 * static_cast<int>(screen.size.y / 40.0f) + 1; ++k) {
        float dy = static_cast<float>((k + 1) / 2) * 20.0f * (k % 2 ? -1.0f : 1.0f);
        Rect b = barAt(dy);
        // Heights that leave the screen do not count. If none fits, bestDy stays 0 and the bar
        // returns to its captured place.
        if (b.min.y < screen.min.y || b.max().y > screen.max().y) continue;
        float covered = 0.0f;
        for (const Rect& c : controls) {
            float w = std::min(b.max().x, c.max().x) - std::max(b.min.x, c.min.x);
            float h = std::min(b.max().y, c.max().y) - std::max(b.min.y, c.min.y);
            if (w > 0.0f && h > 0.0f) covered += w * h;
        }
        // The strict comparison keeps the earlier of two equal trials, which is the one no farther
        // from the middle. A negative best means none has been accepted yet.
        if (best < 0.0f || covered < best) {
            best = covered;
            bestDy = dy;
        }
        if (covered == 0.0f) break;
    }
    // The loop leaves the bar at the last height tried, which need not be the best one.
    barAt(bestDy);
}

// Handles take the rectangle their control has this frame.
void TouchLayoutEditor::follow() {
    for (Handle& h : handles_) {
        GameObject* c = h.control.get();
        GameObject* o = h.handle.get();
        if (!c || !o) continue;
        auto* r = o->getComponent<UiRect>();
        // Both rectangles are on the screen, so the parent's corner is subtracted: a control at x
        // 340 under a parent at 100 needs offset 240.
        Rect at = UiRect::rectOf(*c);
        Rect parent = r->parentRect();
        r->offset = at.min - parent.min;
        r->size = at.size;
    }
    // Done after the handles because a control that moved may now lie under the bar, or have
    // cleared a height nearer the middle.
    placeBar();
}

const TouchLayoutEditor::Handle* TouchLayoutEditor::handleOf(const std::string& name) const {
    for (const Handle& h : handles_)
        if (h.name == name) return &h;
    return nullptr;
}

void TouchLayoutEditor::choose(const std::string& name) {
    if (!handleOf(name)) return;
    // The arrows act on chosen_, so a new choice must not inherit the picked-up state of the old
    // one.
    if (name != chosen_) carrying_ = false;
    chosen_ = name;
    showTitle();
}

void TouchLayoutEditor::pick(const std::string& name) {
    // The finger that lifts after a pinch is not a tap on its control.
    if (pinch_.happened) return;
    if (carrying_ && name == chosen_) {
        putDown();
        return;
    }
    choose(name);
    // Set after choose, which drops the flag when the choice changes. The title is then written
    // again because its hint depends on the flag.
    carrying_ = handleOf(name) != nullptr;
    showTitle();
}

void TouchLayoutEditor::nudge(Vec2 direction) {
    const Handle* h = handleOf(chosen_);
    if (!carrying_ || !h || !h->control.get()) return;
    // Each step starts from the centre shown now, so pushing against an edge builds up no hidden
    // distance and one step back moves the control at once. From x 300 with nudgeStep 16, a step
    // right asks for 316.
    Vec2 c = UiRect::rectOf(*h->control.get()).center();
    moveTo(chosen_, c + direction * nudgeStep);
}

void TouchLayoutEditor::putDown() {
    if (!carrying_) return;
    carrying_ = false;
    save();
    showTitle();
}

bool TouchLayoutEditor::moveTo(const std::string& name, Vec2 centre) {
    const Handle* h = handleOf(name);
    TouchLayout* layout = h ? h->layout.get() : nullptr;
    if (!layout || !layout->moveTo(name, centre)) return false;
    follow();
    return true;
}

void TouchLayoutEditor::Smaller() {
    const Handle* h = handleOf(chosen_);
    if (TouchLayout* layout = h ? h->layout.get() : nullptr) {
        // resize limits the scale and stores the limited value, so presses at the lower limit do
        // not pile up and the next Bigger takes effect at once.
        layout->resize(chosen_, layout->scaleOf(chosen_) - scaleStep);
        follow();
        save();
        showTitle();
    }
}

void TouchLayoutEditor::Bigger() {
    const Handle* h = handleOf(chosen_);
    if (TouchLayout* layout = h ? h->layout.get() : nullptr) {
        layout->resize(chosen_, layout->scaleOf(chosen_) + scaleStep);
        follow();
        save();
        showTitle();
    }
}

void TouchLayoutEditor::ResetLayout() {
    // Cleared before Apply, which reads it. Every layout in the world is applied, not just those
    // with handles here, because they share this one map.
    activeSettings().touchLayout.clear();
    carrying_ = false;
    for (const auto& o : world().objects())
        if (auto* layout = o->getComponent<TouchLayout>()) layout->Apply();
    follow();
    save();
    showTitle();
    log::info("Touch layout reset");
}

void TouchLayoutEditor::save() {
    saveSettings(world().context(), activeSettings());
}

void TouchLayoutEditor::showTitle() {
    GameObject* t = gameObject().findChild("Title");
    auto* label = t ? t->getComponent<Label>() : nullptr;
    if (!label) return;
    const Handle* h = handleOf(chosen_);
    TouchLayout* layout = h ? h->layout.get() : nullptr;
    if (!layout) {
        label->text = "No touch controls here";
        return;
    }
    // The scale is rounded, not cut, for the label: a float just under 0.9 would otherwise read
    // 89%.
    char size[16];
    std::snprintf(size, sizeof size, "%d%%",
                  static_cast<int>(std::lround(layout->scaleOf(chosen_) * 100.0f)));
    label->text = layout->titleOf(chosen_) + "  " + size + (carrying_ ? "  (arrows move it)" : "");
}

// Outlines and corner marks are gathered into one vertex list and sent in a single call. The names
// follow in a second pass, so they are drawn after all the boxes.
void TouchLayoutEditor::draw(Canvas& canvas) {
    std::vector<Vertex> v;
    for (const Handle& h : handles_) {
        GameObject* c = h.control.get();
        if (!c) continue;
        Rect r = UiRect::rectOf(*c);
        bool chosen = h.name == chosen_;
        Color line = chosen ? (carrying_ ? Color{1.0f, 0.62f, 0.25f, 1.0f} : Color{1.0f, 0.86f, 0.45f, 1.0f})
                            : Color{1.0f, 1.0f, 1.0f, 0.55f};
        float w = chosen ? 4.0f : 2.0f;
        Vec2 a = r.min, b = r.max();
        shapes::outline(v, {a, {b.x, a.y}, b, {a.x, b.y}}, w, line);
        // Corner marks say "this can be moved and sized".
        float m = std::min(18.0f, std::min(r.size.x, r.size.y) * 0.25f);
        // The marks are a quarter of the shorter side, at most 18: a 40 by 60 control gets 10, a
        // 100 by 100 one gets 18.
        for (Vec2 corner : {a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}}) {
            // `in` points from the corner into the box, (-1, 1) at maximum x and minimum y. The
            // min and max below then order the two ends for shapes::rect whichever way it points.
            Vec2 in{corner.x == a.x ? 1.0f : -1.0f, corner.y == a.y ? 1.0f : -1.0f};
            shapes::rect(
                v, {std::min(corner.x, corner.x + in.x * m), std::min(corner.y, corner.y + in.y * 4.0f)},
                {std::max(corner.x, corner.x + in.x * m), std::max(corner.y, corner.y + in.y * 4.0f)}, line);
            shapes::rect(
                v, {std::min(corner.x, corner.x + in.x * 4.0f), std::min(corner.y, corner.y + in.y * m)},
                {std::max(corner.x, corner.x + in.x * 4.0f), std::max(corner.y, corner.y + in.y * m)}, line);
        }
    }
    if (!v.empty()) canvas.screenTriangles(v.data(), static_cast<int>(v.size()));
    for (const Handle& h : handles_) {
        GameObject* c = h.control.get();
        TouchLayout* layout = h.layout.get();
        if (!c || !layout) continue;
        Rect r = UiRect::rectOf(*c);
        // The name inside the top of its box, so it never lies over a neighbour's box.
        canvas.screenTextOutlined(layout->titleOf(h.name), {r.center().x, r.min.y + 6.0f}, 20.0f,
                                  Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{0.0f, 0.0f, 0.0f, 0.8f}, 2.0f,
                                  TextAlign::Center);
    }
}

void LayoutHandle::onBeginDrag(Vec2 screen) {
    TouchLayoutEditor* e = editor.get();
    if (!e) return;
    e->choose(control);
    // The handle covers its control, so its centre stands for the control's. Pressing at x 290
    // with the centre at 300 keeps 10, and dragging to 350 asks for 360, so the control does not
    // jump to the pointer.
    grab_ = UiRect::rectOf(gameObject()).center() - screen;
}

void LayoutHandle::onDrag(Vec2 screen) {
    // Once two fingers pinch, this finger sizes the control rather than moving it.
    if (TouchLayoutEditor* e = editor.get(); e && !e->pinchedThisTouch()) e->moveTo(control, screen + grab_);
}

void LayoutHandle::onEndDrag(Vec2) {
    // The drag has so far changed only the settings in memory; one write at its end covers all the
    // moves.
    if (TouchLayoutEditor* e = editor.get()) e->save();
}
