/*
 * Routes pointer, key and typing input to the interface objects of a world. Hit testing gathers
 * the objects that take presses in draw order and searches them from the top down; presses,
 * hovering, the wheel and the search for focusable controls build on it. pointerDown() records
 * what a press could become, pointerMove() may turn it into a drag and drop the click, and
 * pointerUp() settles it. Focus moves through focusOn(), which keeps the controls' flags, the
 * hover events and the list scrolling in step. Held objects are looked up through references again
 * at each use, since handlers may remove them.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_rect.h"

namespace seven {

namespace {

constexpr float kDragThreshold = 6.0f; // pixels before a press becomes a drag

struct Target {
    GameObject* obj;
    int order;
};

// Returns the component, not the handler, because that is what dragTarget_ holds; its users cast
// it back.
Component* dragHandlerOf(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (dynamic_cast<DragHandler*>(c.get())) return c.get();
    return nullptr;
}

// Objects that take presses, in draw order (the same order the render pass uses for the
// interface: hierarchy order, then a stable sort by sorting order).
void collect(GameObject* obj, std::vector<Target>& out) {
    // Returning here skips the children too, so nothing under a hidden object takes presses.
    if (!obj->activeInHierarchy() || obj->removed()) return;
    auto* img = obj->getComponent<Image>();
    bool takes = (img && img->enabled && img->raycastTarget) || obj->getComponent<Button>() ||
                 obj->getComponent<TextField>() || obj->getComponent<PointerEvents>() || dragHandlerOf(*obj);
    // Only an Image lends its order; an object without one sorts at 0.
    if (takes) out.push_back({obj, img ? img->order : 0});
    const auto& kids = obj->children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        collect(kids[i], out);
}

// Starts with the object itself, so its own component wins over one on a parent. `get` must return
// a pointer, null to keep climbing.
template <class F> auto nearestUp(GameObject* obj, F get) -> decltype(get(obj)) {
    for (GameObject* o = obj; o; o = o->parent())
        if (auto* found = get(o)) return found;
    return nullptr;
}

// Inside every clipping list above it: rows scrolled out of a list take no presses.
bool insideClips(const GameObject& obj, Vec2 screen) {
    // Starts at the parent, so a list's own rect does not clip the list itself. Lists inside lists
    // must all contain the point.
    for (const GameObject* p = obj.parent(); p; p = p->parent())
        if (auto* list = p->getComponent<ScrollList>();
            list && list->clip && !UiRect::rectOf(*p).contains(screen))
            return false;
    return true;
}

std::vector<Target> sortedTargets(World& world) {
    std::vector<Target> targets;
    for (GameObject* root : world.roots())
        collect(root, targets);
    // The sort must be stable: objects of equal order keep their hierarchy order, which hitTest()
    // needs to find the one drawn last.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.order < b.order; });
    return targets;
}

bool selectable(const GameObject& obj) {
    if (auto* b = obj.getComponent<Button>(); b && b->interactable) return true;
    if (auto* f = obj.getComponent<TextField>(); f && f->interactable) return true;
    return false;
}

GameObject* selectableUp(GameObject* obj) {
    // Stops at the first button or field even if it is not interactable, so a disabled button
    // inside an enabled one gives null and not the outer button.
    for (GameObject* o = obj; o; o = o->parent())
        if (o->getComponent<Button>() || o->getComponent<TextField>()) return selectable(*o) ? o : nullptr;
    return nullptr;
}

ScrollList* listAbove(const GameObject& obj) {
    for (GameObject* p = obj.parent(); p; p = p->parent())
        if (auto* l = p->getComponent<ScrollList>()) return l;
    return nullptr;
}

} // namespace

GameObject* UiInput::hitTest(World& world, Vec2 screen) {
    std::vector<Target> targets = sortedTargets(world);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (UiRect::rectOf(*it->obj).contains(screen) && insideClips(*it->obj, screen)) return it->obj;
    return nullptr;
}

std::vector<GameObject*> UiInput::selectables(World& world) {
    std::vector<GameObject*> out;
    Rect screen = UiRect::screen();
    for (const Target& t : sortedTargets(world)) {
        GameObject* o = t.obj;
        if (!selectable(*o)) continue;
        Rect r = UiRect::rectOf(*o);
        Vec2 c = r.center();
        // A row of a list may be scrolled away: it is looked at where the list shows it.
        ScrollList* list = listAbove(*o);
        if (list) {
            Rect lr = UiRect::rectOf(list->gameObject());
            // A row centred at y = 900 in a list spanning 100 to 500 is tested at y = 500.
            c = {std::clamp(c.x, lr.min.x, lr.max().x), std::clamp(c.y, lr.min.y, lr.max().y)};
        }
        if (!screen.contains(c)) continue;
        // Covered by something drawn above it (a panel over the buttons behind).
        GameObject* top = hitTest(world, c);
        GameObject* owner = top ? selectableUp(top) : nullptr;
        bool visible = owner == o;
        // At the clamped point the hit is often another row or the list itself. Either shows that
        // the list is uncovered there, so the row counts as reachable.
        if (!visible && list && top) visible = listAbove(*top) == list || top == &list->gameObject();
        if (visible) out.push_back(o);
    }
    return out;
}

bool UiInput::pointerDown(World& world, Vec2 screen) {
    // Clears whatever an earlier press left behind, so a press that never got its pointerUp()
    // cannot leave a button looking pressed.
    if (Button* held = held_.get()) held->setPressed(false);
    held_.reset();
    dragTarget_.reset();
    pressedField_.reset();
    dragging_ = false;
    down_ = true;
    downAt_ = screen;
    GameObject* hit = hitTest(world, screen);
    TextField* field =
        hit ? nearestUp(hit, [](GameObject* o) { return o->getComponent<TextField>(); }) : nullptr;
    // A press anywhere but the field being typed in ends the typing; the pointer takes over
    // from the keyboard focus.
    if (TextField* editing = editingField(world); editing && editing != field) editing->endEdit();
    // The focus survives a press on the focused object or on anything beneath it in the hierarchy.
    if (GameObject* f = focus_.get();
        f && (!hit || nearestUp(hit, [f](GameObject* o) { return o == f ? o : nullptr; }) != f))
        focusOn(world, nullptr);
    if (!hit) return false;
    if (field && field->interactable) pressedField_.reset(field);
    // The search ends at the nearest button. If that one is not interactable nothing is held, even
    // when a button further up is.
    if (Button* b = nearestUp(hit, [](GameObject* o) { return o->getComponent<Button>(); });
        b && b->interactable) {
        held_.reset(b);
        b->setPressed(true);
    }
    dragTarget_.reset(nearestUp(hit, [](GameObject* o) { return dragHandlerOf(*o); }));
    return true;
}

void UiInput::pointerMove(World& world, Vec2 screen) {
    if (!down_) return;
    Component* c = dragTarget_.get();
    // With no drag handler under the press, moving far does not cancel the click; pointerUp()
    // decides by where it is released.
    if (!c) return;
    auto* h = dynamic_cast<DragHandler*>(c);
    if (!dragging_) {
        // Measured from the press, not from the last move: an offset of (3, 4) is 5 pixels and
        // still a press, (4, 5) is about 6.4 and starts the drag.
        if ((screen - downAt_).length() < kDragThreshold) return;
        dragging_ = true;
        // A drag is not a click: the button under the press lets go.
        if (Button* b = held_.get()) b->setPressed(false);
        held_.reset();
        pressedField_.reset();
        // From where the press was, so what is dragged keeps under the finger.
        h->onBeginDrag(downAt_);
        if (!dragTarget_.get()) return; // the handler may remove itself
    }
    // The move that crosses the threshold also gets here, so the handler receives the press point
    // and then the current one, and no distance is lost.
    h->onDrag(screen);
}

void UiInput::pointerUp(World& world, Vec2 screen) {
    down_ = false;
    if (dragging_) {
        // Cleared before the handler runs, so busy() no longer reports the drag from inside
        // onEndDrag().
        dragging_ = false;
        if (Component* c = dragTarget_.get()) dynamic_cast<DragHandler*>(c)->onEndDrag(screen);
    }
    dragTarget_.reset();
    if (TextField* field = pressedField_.get()) {
        pressedField_.reset();
        GameObject* hit = hitTest(world, screen);
        if (hit && field->gameObject().activeInHierarchy() &&
            nearestUp(hit, [](GameObject* o) { return o->getComponent<TextField>(); }) == field) {
            // Focus moves first, because focusOn() ends editing in the field that loses it;
            // beginEdit() then turns the text input on last.
            focusOn(world, &field->gameObject());
            field->beginEdit();
        }
    }
    Button* b = held_.get();
    held_.reset();
    if (!b) return;
    // Released before the checks below, so a button hidden or disabled while held does not stay
    // pressed.
    b->setPressed(false);
    GameObject& obj = b->gameObject();
    if (!obj.activeInHierarchy() || !b->interactable) return;
    // Released over the same button (or a child of it without a button of its own) clicks it.
    GameObject* hit = hitTest(world, screen);
    if (hit && nearestUp(hit, [](GameObject* o) { return o->getComponent<Button>(); }) == b) b->click();
}

void UiInput::pointerHover(World& world, Vec2 screen) {
    GameObject* hit = hitTest(world, screen);
    PointerEvents* now =
        hit ? nearestUp(hit, [](GameObject* o) { return o->getComponent<PointerEvents>(); }) : nullptr;
    PointerEvents* before = hovered_.get();
    if (now == before) return;
    // Stored before the handlers run, so they already see the new state.
    hovered_.reset(now);
    // The leave first, so a look handed from one element to the next ends on the new one.
    if (before) before->pointerExit();
    // The exit handler may have removed the new element or changed the hover, in which case there
    // is nothing left to enter.
    if (now && hovered_.get() == now) now->pointerEnter();
}

void UiInput::pointerLeave() {
    PointerEvents* before = hovered_.get();
    hovered_.reset();
    if (before) before->pointerExit();
}

bool UiInput::busy() const {
    return held_.get() != nullptr || dragging_;
}

GameObject* UiInput::focused() const {
    GameObject* f = focus_.get();
    // A focused object that is hidden counts as no focus, though the reference is kept.
    return f && f->activeInHierarchy() ? f : nullptr;
}

void UiInput::focusOn(World& world, GameObject* obj) {
    GameObject* before = focus_.get();
    // Focusing the same object again sends no second enter or exit.
    if (before == obj) return;
    focus_.reset(obj);
    if (before) {
        if (auto* b = before->getComponent<Button>()) b->setFocused(false);
        if (auto* f = before->getComponent<TextField>()) {
            f->setFocused(false);
            // Otherwise typing would go on in a field that no longer has the focus.
            if (f->editing()) f->endEdit();
        }
        // An element still under the pointer keeps its hover look when the focus leaves it.
        if (auto* pe = before->getComponent<PointerEvents>(); pe && pe != hovered_.get()) pe->pointerExit();
    }
    if (!obj) return;
    if (auto* b = obj->getComponent<Button>()) b->setFocused(true);
    if (auto* f = obj->getComponent<TextField>()) f->setFocused(true);
    // selectables() also offers rows that are scrolled out of sight, so the list has to bring the
    // chosen one into view.
    if (ScrollList* list = listAbove(*obj)) list->scrollToShow(*obj);
    if (auto* pe = obj->getComponent<PointerEvents>()) pe->pointerEnter();
    (void)world;
}

void UiInput::setFocus(World& world, GameObject* obj) {
    focusOn(world, obj);
}

bool UiInput::navigate(World& world, Vec2 direction) {
    std::vector<GameObject*> all = selectables(world);
    if (all.empty()) return false;
    GameObject* from = focused();
    // A focused control that has since been covered or moved off the screen is no starting point;
    // the search begins afresh.
    if (from && std::find(all.begin(), all.end(), from) == all.end()) from = nullptr;
    if (!from) {
        // The first press lands on the topmost, then leftmost, control.
        GameObject* best = nullptr;
        Vec2 bestAt;
        for (GameObject* o : all) {
            Vec2 c = UiRect::rectOf(*o).center();
            // Centres within half a pixel count as one row: 100.0 and 100.3 are compared by x.
            if (!best || c.y < bestAt.y - 0.5f || (std::fabs(c.y - bestAt.y) <= 0.5f && c.x < bestAt.x)) {
                best = o;
                bestAt = c;
            }
        }
        focusOn(world, best);
        return true;
    }
    float len = direction.length();
    if (len <= 0.0f) return false;
    // Brought to unit length so that `along` and `across` below are in pixels, whatever the length
    // given.
    Vec2 dir = direction * (1.0f / len);
    Rect fr = UiRect::rectOf(*from);
    Vec2 c = fr.center();
    GameObject* best = nullptr;
    float bestScore = 0.0f;
    for (GameObject* o : all) {
        if (o == from) continue;
        Rect r = UiRect::rectOf(*o);
        Vec2 d = r.center() - c;
        float along = d.x * dir.x + d.y * dir.y;
        // Leaves out controls that are behind or level with the current one.
        if (along <= 1.0f) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead wins over nearer but off to the side.
        float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = o;
            bestScore = score;
        }
    }
    if (!best) return false;
    focusOn(world, best);
    return true;
}

bool UiInput::focusNext(World& world, bool backwards) {
    std::vector<GameObject*> all = selectables(world);
    if (all.empty()) return false;
    auto before = [](GameObject* a, GameObject* b) {
        Vec2 ca = UiRect::rectOf(*a).center(), cb = UiRect::rectOf(*b).center();
        if (std::fabs(ca.y - cb.y) > 0.5f) return ca.y < cb.y;
        return ca.x < cb.x;
    };
    std::stable_sort(all.begin(), all.end(), before);
    auto it = std::find(all.begin(), all.end(), focused());
    std::size_t n = all.size();
    std::size_t i = 0;
    // Without a focus it starts at an end. Otherwise adding n - 1 steps back without an unsigned
    // index going below zero: of 4 controls, 0 goes to (0 + 3) % 4 = 3.
    if (it == all.end())
        i = backwards ? n - 1 : 0;
    else
        i = (static_cast<std::size_t>(it - all.begin()) + (backwards ? n - 1 : 1)) % n;
    focusOn(world, all[i]);
    return true;
}

bool UiInput::submit(World& world) {
    GameObject* f = focused();
    if (!f) return false;
    if (auto* field = f->getComponent<TextField>()) {
        if (field->editing())
            field->submit();
        else
            field->beginEdit();
        return true;
    }
    if (auto* b = f->getComponent<Button>(); b && b->interactable) {
        b->click();
        return true;
    }
    (void)world;
    return false;
}

bool UiInput::cancel(World& world) {
    // Works in two stages: the first cancel ends the typing and leaves the focus, the next one
    // drops the focus.
    if (TextField* f = editingField(world)) {
        f->endEdit();
        return true;
    }
    if (!focused()) return false;
    focusOn(world, nullptr);
    return true;
}

bool UiInput::scroll(World& world, Vec2 screen, float notches) {
    if (notches == 0.0f) return false;
    GameObject* hit = hitTest(world, screen);
    if (!hit) return false;
    // The innermost list takes the wheel when lists are nested.
    ScrollList* list = nearestUp(hit, [](GameObject* o) { return o->getComponent<ScrollList>(); });
    if (!list) return false;
    list->wheel(notches);
    return true;
}

TextField* UiInput::editingField(World& world) {
    for (auto& o : world.objects())
        if (auto* f = o->getComponent<TextField>(); f && f->editing() && o->activeInHierarchy()) return f;
    return nullptr;
}

void UiInput::handleKeys(World& world, const input::InputSystem& in, const std::vector<TextEdit>& typed) {
    // Read before the typed steps are applied. The Enter that submits a field ends its editing but
    // leaves it focused, so the same key would reach submit() below and start editing again.
    bool typing = editingField(world) != nullptr;
    for (const TextEdit& e : typed)
        textEdit(world, e);
    if (typing) return;
    // Arrow keys move the focus only if something had it before Tab was handled, while the d-pad
    // can also give the first focus. Up is y = -1, as y grows downwards.
    bool focus = focused() != nullptr;
    if (in.wasPressedThisFrame("<Keyboard>/tab")) focusNext(world, in.isPressed("<Keyboard>/shift"));
    struct Way {
        const char* path;
        Vec2 dir;
        bool needsFocus;
    };
    static const Way ways[] = {
        {"<Gamepad>/dpad/up", {0, -1}, false},   {"<Gamepad>/dpad/down", {0, 1}, false},
        {"<Gamepad>/dpad/left", {-1, 0}, false}, {"<Gamepad>/dpad/right", {1, 0}, false},
        {"<Keyboard>/upArrow", {0, -1}, true},   {"<Keyboard>/downArrow", {0, 1}, true},
        {"<Keyboard>/leftArrow", {-1, 0}, true}, {"<Keyboard>/rightArrow", {1, 0}, true},
    };
    for (const Way& w : ways)
        if ((focus || !w.needsFocus) && in.wasPressedThisFrame(w.path)) navigate(world, w.dir);
    if (in.wasPressedThisFrame("<Keyboard>/enter") || in.wasPressedThisFrame("<Gamepad>/buttonSouth"))
        submit(world);
    if (in.wasPressedThisFrame("<Keyboard>/escape") || in.wasPressedThisFrame("<Gamepad>/buttonEast"))
        cancel(world);
}

bool UiInput::textEdit(World& world, const TextEdit& edit) {
    // Looked up for each step, because an earlier step of the same frame may have ended the
    // editing or moved it to another field.
    TextField* f = editingField(world);
    if (!f) return false;
    f->apply(edit);
    return true;
}

} // namespace seven
