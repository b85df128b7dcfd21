/*
 * Moves things with the pointer in two coordinate spaces. DragAndDropCanvas works in screen space
 * and rewrites its rectangle's offset from the anchor, while Draggable converts the pointer
 * through the main camera and sets a world position. In both, the begin call prepares what the
 * later drag calls rely on.
 */
#include "presentation/drag.h"

#include "engine/core/describe.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

using namespace seven;

SEVEN_DESCRIBE(DragAndDropCanvas) {
    d.field("rectTransform", &DragAndDropCanvas::rectTransform,
            "its own rectangle; found on the first frame");
    d.field("image", &DragAndDropCanvas::image, "its own image; found on the first frame");
}
SEVEN_REGISTER_COMPONENT(DragAndDropCanvas);

SEVEN_DESCRIBE(Draggable) {
    d.field("mousePositionOffset", &Draggable::mousePositionOffset, "from the pointer's world point, units");
    d.field("radius", &Draggable::radius, "world units around the object that take a press");
}
SEVEN_REGISTER_COMPONENT(Draggable);

namespace {
constexpr float kDraggedAlpha = 0.6666667f;
}

void DragAndDropCanvas::start() {
    find();
}

// Fills only empty references, so it can run repeatedly and keeps ones assigned in the scene.
// onBeginDrag calls it again in case a drag comes before start.
void DragAndDropCanvas::find() {
    if (!rectTransform) rectTransform = Ref<UiRect>(gameObject().getComponent<UiRect>());
    if (!image) image = Ref<Image>(gameObject().getComponent<Image>());
}

void DragAndDropCanvas::onBeginDrag(Vec2 screen) {
    find();
    log::info("zlapalem!!!!!!");
    if (Image* i = image.get()) i->color = {1.0f, 1.0f, 1.0f, kDraggedAlpha};
    onDrag(screen);
}

void DragAndDropCanvas::onDrag(Vec2 screen) {
    UiRect* r = rectTransform.get();
    if (!r) return;
    // The element's pivot goes to the pointer: the offset is measured from the anchor point.
    Rect parent = r->parentRect();
    // With a parent at (0, 0) sized 800 by 600 and an anchor of (0.5, 0.5), this is (400, 300); a
    // pointer at (500, 350) then gives an offset of (100, 50).
    Vec2 anchorAt{parent.min.x + parent.size.x * r->anchor.x, parent.min.y + parent.size.y * r->anchor.y};
    r->offset = screen - anchorAt;
}

void DragAndDropCanvas::onEndDrag(Vec2) {
    if (Image* i = image.get()) i->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

bool Draggable::takesPress(World& w, Vec2 screen) const {
    Camera* cam = Camera::main(w);
    if (!cam) return false;
    Vec2 d = cam->screenToWorld(screen) - gameObject().position();
    // Compares squares, which spares a root; the edge counts as inside. At radius 0.8 the limit is
    // 0.64, so a press (0.5, 0.6) away, 0.61 squared, is taken.
    return d.x * d.x + d.y * d.y <= radius * radius;
}

void Draggable::update() {
    log::info("(" + std::to_string(mousePositionOffset.x) + ", " + std::to_string(mousePositionOffset.y) +
              ")");
}

// Returns false and leaves `out` untouched when there is no main camera; callers then skip their
// step.
bool Draggable::toWorld(Vec2 screen, Vec2& out) {
    Camera* cam = Camera::main(world());
    if (!cam) return false;
    out = cam->screenToWorld(screen);
    return true;
}

// Keeps the grabbed point under the pointer instead of snapping the centre to it. An object at (3,
// 2) pressed at (2.5, 2) stores (0.5, 0), so a pointer at (4, 1) puts it at (4.5, 1).
void Draggable::onBeginDrag(Vec2 screen) {
    Vec2 w;
    if (toWorld(screen, w)) mousePositionOffset = gameObject().position() - w;
}

void Draggable::onDrag(Vec2 screen) {
    Vec2 w;
    if (toWorld(screen, w)) gameObject().setPosition(w + mousePositionOffset);
}
