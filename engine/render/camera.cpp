/*
 * Converts between screen pixels and world points and decides which camera supplies the view. The
 * activation and removal hooks keep the world's list of active cameras current, main() picks one
 * from that list, and applyTo() hands its centre, height and shake to the canvas.
 */
#include "engine/render/camera.h"

#include "engine/core/describe.h"

#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/render/canvas.h"

namespace seven {

SEVEN_DESCRIBE(Camera) {
    d.field("orthographicHeight", &Camera::orthographicHeight,
            "World units visible from the bottom to the top.");
    d.field("backgroundColor", &Camera::backgroundColor, "Fills the screen before the world is drawn.");
    d.field("shakeOffset", &Camera::shakeOffset,
            "World offset of the view for the next rendered frame only.");
    d.field("depth", &Camera::depth, "an active camera of greater depth takes the view (a cutscene's)");
}

SEVEN_REGISTER_COMPONENT(Camera);

namespace {
// Pixels per world unit; a zero or negative height is bad scene data and falls back to the default.
float pixelsPerUnit(float height) {
    return kScreenHeight / (height > 0.0f ? height : 12.0f);
}
} // namespace

// On a 1280x720 screen with height 12 and the camera at the origin, a unit is 60 pixels, so pixel
// (940, 60) maps to (5, 5). Subtracting the y term turns y down into y up; worldToScreen is the
// exact inverse.
Vec2 Camera::screenToWorld(Vec2 s) const {
    float ppu = pixelsPerUnit(orthographicHeight);
    Vec2 c = gameObject().position();
    Vec2 size = world().context().screen.size;
    return {c.x + (s.x - size.x * 0.5f) / ppu, c.y - (s.y - size.y * 0.5f) / ppu};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
    float ppu = pixelsPerUnit(orthographicHeight);
    Vec2 c = gameObject().position();
    Vec2 size = world().context().screen.size;
    return {size.x * 0.5f + (w.x - c.x) * ppu, size.y * 0.5f - (w.y - c.y) * ppu};
}

void Camera::applyTo(Canvas& canvas) {
    canvas.cameraCenter = gameObject().position();
    canvas.cameraHeight = orthographicHeight > 0.0f ? orthographicHeight : 12.0f;
    canvas.cameraShake = shakeOffset;
    // Cleared once handed over, so a lasting shake has to be set again before each render.
    shakeOffset = {};
}

void Camera::onActiveChanged(bool active) {
    world().setCameraActive(this, active);
}

void Camera::onRemoved() {
    world().setCameraActive(this, false);
}

// The strict comparison keeps the earlier list entry on equal depth, unless only the later one is
// tagged. Depths 0 untagged, 0 tagged, 1 untagged select the second, then finally the third.
Camera* Camera::main(World& world) {
    Camera* best = nullptr;
    for (Camera* cam : world.activeCameras()) {
        if (!best || cam->depth > best->depth) {
            best = cam;
        } else if (cam->depth == best->depth && best->gameObject().tag != "MainCamera" &&
                   cam->gameObject().tag == "MainCamera") {
            best = cam;
        }
    }
    return best;
}

} // namespace seven
