/*
 * Picks the logical screen for a window by fixing one side and deriving the other from the clamped
 * aspect.
 */
#include "engine/render/logical_size.h"

#include <algorithm>
#include <cmath>

namespace seven {

Vec2 logicalScreenSize(Vec2 window) {
    // Negated comparisons, so a NaN side takes the fallback too.
    if (!(window.x > 0.0f) || !(window.y > 0.0f)) return {1280.0f, kLogicalHeight};
    float aspect = std::clamp(window.x / window.y, kTallestAspect, kWidestAspect);
    if (aspect >= kNarrowestLandscape) return {std::round(kLogicalHeight * aspect), kLogicalHeight};
    return {kPortraitWidth, std::round(kPortraitWidth / aspect)};
}

} // namespace seven
