// The logical screen a game is laid out on this frame: its size in logical pixels and the margins
// that notches and rounded corners take from it. The platform fills it in every frame (see
// engine/render/logical_size.h for how the size follows the window); a test sets it by hand.
#pragma once

#include "engine/core/math.h"

namespace seven {

/// Margins in logical pixels, measured inwards from each edge.
struct Insets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct ScreenLayout {
    Vec2 size{1280.0f, 720.0f}; ///< Logical pixels, y down; the height is 720 on a landscape screen.
    Insets safeArea;            ///< Kept clear of controls and text (notches, rounded corners).

    /// Top-left corner of the part of the screen clear of the safe-area margins.
    Vec2 safeMin() const { return {safeArea.left, safeArea.top}; }
    /// Size of that part (never negative).
    Vec2 safeSize() const {
        Vec2 s{size.x - safeArea.left - safeArea.right, size.y - safeArea.top - safeArea.bottom};
        return {s.x > 0.0f ? s.x : 0.0f, s.y > 0.0f ? s.y : 0.0f};
    }
    /// True when the screen is taller than wide.
    bool portrait() const { return size.y > size.x; }
};

} // namespace seven
