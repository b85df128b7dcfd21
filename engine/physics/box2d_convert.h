// Conversions between our types and Box2D's (physics module only).
#pragma once

#include <box2d/box2d.h>

#include "engine/core/math.h"

namespace seven::phys {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

} // namespace seven::phys
