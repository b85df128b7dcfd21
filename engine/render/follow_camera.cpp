/*
 * Moves the camera's object toward a target once per late update. Each step resolves the target,
 * works out a goal from the dead zone, clamps it to the bounds and glides there with velocity_
 * carried between frames. The first frame with a target jumps instead, which placed_ records.
 * Noise goes separately into the Camera's shake offset, so it never disturbs the followed
 * position.
 */
#include "engine/render/follow_camera.h"

#include "engine/core/describe.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/random.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"

namespace seven {

SEVEN_DESCRIBE(FollowCamera) {
    d.field("target", &FollowCamera::target);
    d.field("targetTag", &FollowCamera::targetTag);
    d.field("offset", &FollowCamera::offset);
    d.field("damping", &FollowCamera::damping);
    d.field("deadZone", &FollowCamera::deadZone);
    d.field("noiseAmplitude", &FollowCamera::noiseAmplitude);
    d.field("useBounds", &FollowCamera::useBounds);
    d.field("boundsMin", &FollowCamera::boundsMin);
    d.field("boundsMax", &FollowCamera::boundsMax);
}

SEVEN_REGISTER_COMPONENT(FollowCamera);

// An explicit target wins even while inactive, whereas a tagged object found earlier is dropped
// once inactive and searched for again. Keeping it in found_ avoids a tag search every frame.
GameObject* FollowCamera::currentTarget() {
    if (GameObject* t = target.get()) return t;
    if (GameObject* f = found_.get(); f && f->activeInHierarchy()) return f;
    if (targetTag.empty()) return nullptr;
    found_.reset(world().findWithTag(targetTag));
    return found_.get();
}

Vec2 FollowCamera::goalFor(Vec2 from, Vec2 targetPos) const {
    Vec2 want = targetPos + offset;
    // Inside the dead zone the goal is where the view already is; past it, the view is pulled
    // just far enough for the target to sit on the zone's edge.
    Vec2 goal = from;
    // With the view at 0 and a half width of 2, a wanted 5 gives 3, while a wanted 1 leaves the
    // view at 0.
    auto axis = [](float view, float wanted, float half) {
        if (half <= 0.0f) return wanted;
        if (wanted > view + half) return wanted - half;
        if (wanted < view - half) return wanted + half;
        return view;
    };
    goal.x = axis(from.x, want.x, deadZone.x);
    goal.y = axis(from.y, want.y, deadZone.y);
    return goal;
}

Vec2 FollowCamera::clampToBounds(Vec2 p) const {
    if (!useBounds) return p;
    float height = 12.0f;
    if (auto* cam = gameObject().getComponent<Camera>(); cam && cam->orthographicHeight > 0.0f)
        height = cam->orthographicHeight;
    // The view's world size follows the logical screen: wider windows see more to the sides.
    Vec2 screen = world().context().screen.size;
    // Half the view in world units: 1280x720 at height 12 gives about 10.67 by 6.
    Vec2 half = screen * (height * 0.5f / float(kScreenHeight));
    auto axis = [](float v, float lo, float hi, float h) {
        // For bounds -10 to 10, a half view of 10.67 centres at 0, while 6 limits the centre to -4
        // to 4. This branch also keeps std::clamp from getting a low limit above its high one,
        // which is undefined.
        if (hi - lo <= 2.0f * h) return (lo + hi) * 0.5f; // the level is smaller than the view
        return std::clamp(v, lo + h, hi - h);
    };
    return {axis(p.x, boundsMin.x, boundsMax.x, half.x), axis(p.y, boundsMin.y, boundsMax.y, half.y)};
}

// Skips the dead zone, so the target lands on its offset position unless the bounds intervene.
// Without a target placed_ stays unset, and lateUpdate tries the jump again next frame.
void FollowCamera::snapToTarget() {
    GameObject* t = currentTarget();
    if (!t) return;
    gameObject().setPosition(clampToBounds(t->position() + offset));
    velocity_ = {};
    placed_ = true;
}

void FollowCamera::lateUpdate() {
    GameObject* t = currentTarget();
    if (t && !placed_)
        snapToTarget();
    else if (t) {
        Vec2 pos = gameObject().position();
        // Clamping the goal rather than the result lets the glide ease into the edge of the level.
        Vec2 goal = clampToBounds(goalFor(pos, t->position()));
        float dt = world().time.deltaTime;
        if (damping <= 0.0f) {
            pos = goal;
            velocity_ = {};
        } else if (dt > 0.0f) {
            pos = smoothDampStep(pos, goal, velocity_, damping, dt);
        }
        gameObject().setPosition(pos);
    }
    // Runs even without a target. Only the direction is random; the length is always the
    // amplitude, and any shake set earlier that frame is overwritten.
    if (noiseAmplitude != 0.0f) {
        if (auto* cam = gameObject().getComponent<Camera>()) {
            float angle = world().context().random().range(0.0f, 6.2831853f);
            cam->shakeOffset = Vec2{std::cos(angle), std::sin(angle)} * std::abs(noiseAmplitude);
        }
    }
}

} // namespace seven
