// Critically damped smoothing: a value glides to a goal without overshooting, carrying its
// velocity from one step to the next. Cameras and other followers use it every step.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace seven {

/// Smallest smoothing time used (seconds); shorter times, 0 included, snap almost at once
/// instead of dividing by zero.
constexpr float kMinSmoothTime = 0.0001f;

/// One step of the smooth-damp glide of `pos` toward `goal` (no speed limit). `velocity` (units
/// per second) is read and updated; `smoothTime` (seconds, typically 0.1..0.5) is roughly the
/// time to reach the goal; `dt` is the step in seconds. With w = 2 / smoothTime, x = w dt and
/// k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3): change = pos - goal, tmp = (velocity + w change) dt,
/// velocity = (velocity - w tmp) k, result = goal + (change + tmp) k. When the result lies past
/// the goal as seen from `pos` (judged on the whole vector) it is the goal and velocity is zero.
/// Returns the new position.
inline Vec2 smoothDampStep(Vec2 pos, Vec2 goal, Vec2& velocity, float smoothTime, float dt) {
    float omega = 2.0f / std::max(kMinSmoothTime, smoothTime);
    float x = omega * dt;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec2 change = pos - goal;
    Vec2 tmp = (velocity + change * omega) * dt;
    velocity = (velocity - tmp * omega) * k;
    Vec2 out = goal + (change + tmp) * k;
    if (Vec2::dot(goal - pos, out - goal) > 0.0f) {
        out = goal;
        velocity = {};
    }
    return out;
}

/// The same step for one float (zoom, volume fades).
inline float smoothDampStep(float pos, float goal, float& velocity, float smoothTime, float dt) {
    float omega = 2.0f / std::max(kMinSmoothTime, smoothTime);
    float x = omega * dt;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = pos - goal;
    float tmp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * tmp) * k;
    float out = goal + (change + tmp) * k;
    if ((goal - pos) * (out - goal) > 0.0f) {
        out = goal;
        velocity = 0.0f;
    }
    return out;
}

} // namespace seven
