#include "engine/ui/ui_input.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace seven {

namespace {

constexpr float kDragThreshold = 6.0f; // pixels before a press becomes a drag

struct Target {
    GameObject* obj;
    int order;
};

// World drag handlers are found by their own test, never by the rectangle of the screen.
Component* dragHandlerOf(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (dynamic_cast<DragHandler*>(c.get()) && !dynamic_cast<WorldDragHandler*>(c.get())) return c.get();
    return nullptr;
}

Component* worldDragHandlerAt(World& world, Vec2 screen) {
    Component* found = nullptr;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->removed()) continue;
        for (const auto& c : o->components())
            if (auto* w = dynamic_cast<WorldDragHandler*>(c.get()); w && w->takesPress(world, screen))
                found = c.get(); // the last made lies on top
    }
    return found;
}

// Objects that take presses, in draw order (the same order the render pass uses for the
// interface: hierarchy order, then a stable sort by sorting order).
void collect(GameObject* obj, std::vector<Target>& out) {
    if (!obj->activeInHierarchy() || obj->removed()) return;
    auto* img = obj->getComponent<Image>();
    bool takes = (img && img->enabled && img->raycastTarget) || obj->getComponent<Button>() ||
                 obj->getComponent<PointerEvents>() || dragHandlerOf(*obj);
    if (takes) out.push_back({obj, img ? img->order : 0});
    const auto& kids = obj->children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        collect(kids[i], out);
}

template <class F> auto nearestUp(GameObject* obj, F get) -> decltype(get(obj)) {
    for (GameObject* o = obj; o; o = o->parent())
        if (auto* found = get(o)) return found;
    return nullptr;
}

} // namespace

GameObject* UiInput::hitTest(World& world, Vec2 screen) {
    std::vector<Target> targets;
    for (GameObject* root : world.roots())
        collect(root, targets);
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.order < b.order; });
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (UiRect::rectOf(*it->obj).contains(screen)) return it->obj;
    return nullptr;
}

bool UiInput::pointerDown(World& world, Vec2 screen) {
    if (Button* held = held_.get()) held->setPressed(false);
    held_.reset();
    dragTarget_.reset();
    dragging_ = false;
    down_ = true;
    downAt_ = screen;
    GameObject* hit = hitTest(world, screen);
    if (!hit) {
        dragTarget_.reset(worldDragHandlerAt(world, screen));
        return false;
    }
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
    if (!c) return;
    auto* h = dynamic_cast<DragHandler*>(c);
    if (!dragging_) {
        if ((screen - downAt_).length() < kDragThreshold) return;
        dragging_ = true;
        h->onBeginDrag(downAt_); // where the press began: grabbed offsets count from there
        if (!dragTarget_.get()) return; // the handler may remove itself
    }
    h->onDrag(screen);
}

void UiInput::pointerUp(World& world, Vec2 screen) {
    down_ = false;
    if (dragging_) {
        dragging_ = false;
        if (Component* c = dragTarget_.get()) dynamic_cast<DragHandler*>(c)->onEndDrag(screen);
    }
    dragTarget_.reset();
    Button* b = held_.get();
    held_.reset();
    if (!b) return;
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
    hovered_.reset(now);
    // The leave first, so a look handed from one element to the next ends on the new one.
    if (before) before->pointerExit();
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

} // namespace seven
