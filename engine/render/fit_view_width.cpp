#include "engine/render/fit_view_width.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"

namespace seven {

SEVEN_DESCRIBE(FitViewWidth) {
    d.field("width", &FitViewWidth::width, "world units that must fit across the view");
    d.field("portraitCentreY", &FitViewWidth::portraitCentreY,
            "portrait screens: authored pixels from the top where the map's middle shows (0: the middle)");
}
SEVEN_REGISTER_COMPONENT(FitViewWidth);

float FitViewWidth::fittedHeight(float authoredHeight, float width, float screenWidth) {
    if (authoredHeight <= 0.0f) authoredHeight = 12.0f; // the camera's own fallback
    if (width <= 0.0f || screenWidth <= 0.0f) return authoredHeight;
    // The camera shows kScreenHeight pixels per orthographic height whatever the window.
    return std::max(authoredHeight, width * static_cast<float>(kScreenHeight) / screenWidth);
}

float FitViewWidth::portraitLift(float portraitCentreY, float authoredHeight, float fittedHeight,
                                 float screenHeight) {
    if (portraitCentreY <= 0.0f || authoredHeight <= 0.0f || fittedHeight <= 0.0f) return 0.0f;
    float zoom = authoredHeight / fittedHeight;
    float pixelsPerUnit = static_cast<float>(kScreenHeight) / fittedHeight;
    // From the screen's middle up to where the map's middle should show, in world units: the
    // camera goes down by as much so the map goes up.
    return -(screenHeight * 0.5f - portraitCentreY * zoom) / pixelsPerUnit;
}

void FitViewWidth::start() {
    if (auto* cam = gameObject().getComponent<Camera>()) authored_ = cam->orthographicHeight;
    placed_ = gameObject().position();
    fit();
}

// Every frame: a window may change its shape at any time.
void FitViewWidth::lateUpdate() {
    fit();
}

void FitViewWidth::fit() {
    auto* cam = gameObject().getComponent<Camera>();
    if (!cam || authored_ < 0.0f) return;
    const ScreenLayout& screen = world().context().screen;
    cam->orthographicHeight = fittedHeight(authored_, width, screen.size.x);
    float lift = screen.portrait()
                     ? portraitLift(portraitCentreY, authored_, cam->orthographicHeight, screen.size.y)
                     : 0.0f;
    gameObject().setPosition(placed_ + Vec2{0.0f, lift});
}

} // namespace seven
