/*
 * Moves the camera's object smoothly toward a target in the physics step and runs a timed shake
 * beside it. A shake sets an amplitude and a timer; the frame update counts the timer down and
 * clears the amplitude when it runs out. The amplitude lives in one of two places, the follow
 * camera's noise or a private value, and all access goes through one getter and one setter so both
 * sides agree on which. Only the private value is turned into a view offset here, late in the
 * frame.
 */
#include "combat/camera_manager.h"

#include "data/settings.h"
#include "engine/core/describe.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/random.h"
#include "engine/core/smooth_damp.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"

using namespace seven;

SEVEN_DESCRIBE(CameraManager) {
    d.field("target", &CameraManager::target, "What the camera glides toward; empty: no glide.");
    d.field("offset", &CameraManager::offset, "World units added to the target's position.");
    d.field("smoothTime", &CameraManager::smoothTime, "Smoothing time of the glide, seconds.");
    d.field("velocity", &CameraManager::velocity, "The glide's velocity, units per second.");
    d.field("followCamera", &CameraManager::followCamera);
    d.field("shakeTimer", &CameraManager::shakeTimer, "Seconds left of the current shake.");
}

SEVEN_REGISTER_COMPONENT(CameraManager);

void CameraManager::awake() {
    // A follow camera that is already set is kept; the search on this object only fills an empty
    // reference.
    if (!followCamera) followCamera.reset(gameObject().getComponent<FollowCamera>());
}

void CameraManager::fixedUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    Vec2 goal = t->position() + offset;
    // The velocity field carries the glide's speed from one step to the next; starting from zero
    // each time would make the motion sluggish and uneven.
    gameObject().setPosition(
        smoothDampStep(gameObject().position(), goal, velocity, smoothTime, world().time.fixedDeltaTime));
}

void CameraManager::update() {
    if (shakeTimer > 0.0f) {
        shakeTimer -= world().time.deltaTime;
        // Reached only while a timer is running, so the amplitude is cleared once, on the frame
        // that crosses zero: a 0.1 s shake at 0.04 s frames goes 0.06, 0.02, -0.02 and ends on the
        // third.
        if (shakeTimer <= 0.0f) setAmplitude(0.0f);
    }
}

void CameraManager::lateUpdate() {
    // The follow camera shakes the view itself; without one the noise is applied here.
    if (followCamera || ownAmplitude_ == 0.0f) return;
    if (auto* cam = gameObject().getComponent<Camera>()) {
        // A new direction over the full circle each frame, with a fixed length: amplitude 0.03
        // puts the view 0.03 units off centre.
        float angle = world().context().random().range(0.0f, 6.2831853f);
        cam->shakeOffset = Vec2{std::cos(angle), std::sin(angle)} * std::abs(ownAmplitude_);
    }
}

void CameraManager::Shake(float intensity, float time) {
    // The player may turn shaking off; the timer still runs so a later shake ends as it would.
    setAmplitude(activeSettings().screenShake ? intensity : 0.0f);
    shakeTimer = time;
}

float CameraManager::amplitude() const {
    if (auto* f = followCamera.get()) return f->noiseAmplitude;
    return ownAmplitude_;
}

void CameraManager::setAmplitude(float a) {
    if (auto* f = followCamera.get())
        f->noiseAmplitude = a;
    else
        ownAmplitude_ = a;
}
