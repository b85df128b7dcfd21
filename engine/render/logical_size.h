// The one place that decides how large the logical screen is for a window. Everything (world
// view, interface, touch) is laid out in logical pixels; the platform scales them to the window.
//
// Landscape (aspect 4:3 and wider): the logical height is fixed at kLogicalHeight and the width
// follows the window's aspect, so a 20:9 phone shows more of the world to the sides instead of
// bars. Past kWidestAspect the width stops growing and thin bars fill the rest.
// Narrower than 4:3 (portrait): the width is fixed at kPortraitWidth and the height grows, so the
// picture fills the width and controls keep the size they have on a 4:3 screen.
#pragma once

#include "engine/core/math.h"

namespace seven {

constexpr float kLogicalHeight = 720.0f;           ///< Logical pixels from top to bottom (landscape).
constexpr float kNarrowestLandscape = 4.0f / 3.0f; ///< Below this aspect the screen counts as portrait.
constexpr float kPortraitWidth = kLogicalHeight * kNarrowestLandscape; ///< 960 logical pixels.
constexpr float kWidestAspect = 21.0f / 9.0f;  ///< Wider windows get bars at the sides.
constexpr float kTallestAspect = 9.0f / 21.0f; ///< Taller windows get bars at the top and bottom.

/// The logical screen size (whole pixels) for a window of `windowPixels`; 1280x720 for a
/// zero or negative size.
Vec2 logicalScreenSize(Vec2 windowPixels);

/// Logical screen pixels as whole numbers (what the renderer is given).
struct LogicalSize {
    int width = 1280;
    int height = 720;
};

/// The logical screen for an output of `outputWidth` x `outputHeight` pixels (a window, or the
/// off-screen picture): logicalScreenSize in whole pixels.
inline LogicalSize logicalSize(int outputWidth, int outputHeight) {
    Vec2 l = logicalScreenSize({static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
    return {static_cast<int>(l.x), static_cast<int>(l.y)};
}

} // namespace seven
