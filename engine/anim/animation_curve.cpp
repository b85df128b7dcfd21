/*
 * Finds the two keys around a time and blends them with the cubic Hermite weights; a curve's
 * length is its latest key time.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>

namespace seven {

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Keys are few (a flash has three): a linear scan finds the segment.
    std::size_t i = 1;
    // The last key lies after `time` here, so the scan stops inside the list.
    while (i < keys.size() && keys[i].time < time)
        ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float u = (time - a.time) / span;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h01 = -2.0f * u3 + 3.0f * u2;
    float h11 = u3 - u2;
    // Slopes are per second but u runs 0..1, hence the factor span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float AnimationCurve::duration() const {
    float d = 0.0f;
    for (const CurveKey& k : keys)
        d = std::max(d, k.time);
    return d;
}

} // namespace seven
