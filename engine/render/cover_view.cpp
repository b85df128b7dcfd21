#include "engine/render/cover_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace seven {

SEVEN_DESCRIBE(CoverView) {
    d.field("size", &CoverView::size, "world units the art covers at its authored scale");
}
SEVEN_REGISTER_COMPONENT(CoverView);

void CoverView::start() {
    authored_ = gameObject().transform.localScale;
    fit();
}

// Every frame: a window may change its shape at any time.
void CoverView::lateUpdate() {
    fit();
}

float CoverView::coverFactor() const {
    Camera* cam = Camera::main(world());
    Vec2 screen = world().context().screen.size;
    if (!cam || screen.y <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return 1.0f;
    float viewH = cam->orthographicHeight > 0.0f ? cam->orthographicHeight : 12.0f;
    float viewW = viewH * screen.x / screen.y;
    // The half view plus how far the camera sits off the art's middle, against the half art.
    Vec2 off = cam->gameObject().position() - gameObject().position();
    float kx = (viewW * 0.5f + std::fabs(off.x)) / (size.x * 0.5f);
    float ky = (viewH * 0.5f + std::fabs(off.y)) / (size.y * 0.5f);
    return std::max({1.0f, kx, ky});
}

void CoverView::fit() {
    gameObject().transform.localScale = authored_ * coverFactor();
}

} // namespace seven
