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
}
SEVEN_REGISTER_COMPONENT(FitViewWidth);

float FitViewWidth::fittedHeight(float authoredHeight, float width, float screenWidth) {
    if (authoredHeight <= 0.0f) authoredHeight = 12.0f; // the camera's own fallback
    if (width <= 0.0f || screenWidth <= 0.0f) return authoredHeight;
    // The camera shows kScreenHeight pixels per orthographic height whatever the window.
    return std::max(authoredHeight, width * static_cast<float>(kScreenHeight) / screenWidth);
}

void FitViewWidth::start() {
    if (auto* cam = gameObject().getComponent<Camera>()) authored_ = cam->orthographicHeight;
    fit();
}

// Every frame: a window may change its shape at any time.
void FitViewWidth::lateUpdate() {
    fit();
}

void FitViewWidth::fit() {
    auto* cam = gameObject().getComponent<Camera>();
    if (!cam || authored_ < 0.0f) return;
    cam->orthographicHeight = fittedHeight(authored_, width, world().context().screen.size.x);
}

} // namespace seven
