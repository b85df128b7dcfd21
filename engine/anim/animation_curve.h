// Animation curves: a value over time given by keys with in and out tangents, evaluated with
// cubic Hermite segments. Before the first key and after the last the curve holds the end value.
#pragma once

#include <vector>

namespace seven {

/// One key of a curve: at `time` (seconds) the curve passes through `value`, leaving with slope
/// `outTangent` and arriving with slope `inTangent` (value units per second).
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    // Scene keys: "time", "value", "inTangent", "outTangent".
    template <class V> void reflect(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

/// A curve of keys in time order (scene files list them as {"keys": [{...}, ...]}).
struct AnimationCurve {
    std::vector<CurveKey> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> k) : keys(std::move(k)) {}

    /// The value at `time` (seconds); 0 for a curve without keys.
    float evaluate(float time) const;
    /// Time of the last key (the curve's length in seconds); 0 without keys.
    float duration() const;

    template <class V> void reflect(V& v) { v("keys", keys); }
};

} // namespace seven
