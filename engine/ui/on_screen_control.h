// What the on-screen stick and buttons share: reading fingers off the touch screen, turning
// their positions into logical screen pixels, and deciding whether touch controls show.
//
// Fingers are the touch screen's touch0..touch9 (positions 0..1 of the window, y down). Each
// control takes a finger that lands inside its rectangle and keeps it until it lifts, so two
// thumbs drive two controls at once. The controls show once the last input came from the touch
// screen and step aside when keyboard, mouse or gamepad is used again; their own writes come
// from InputSource::OnScreen and do not count as use of the device they feed.
#pragma once

#include <functional>

#include "engine/core/math.h"

namespace seven {

/// Fingers the touch screen tracks.
constexpr int kMaxFingers = 10;

/// One finger as seen in this frame.
struct FingerState {
    bool down = false;   ///< Touching the screen.
    bool landed = false; ///< Went down during this frame (it may be up again already).
    Vec2 screen;         ///< Logical screen pixels (y down).
};

/// Converts a finger position (0..1 of the window, y down) to logical screen pixels.
using TouchToScreen = std::function<Vec2(Vec2 window01)>;
/// Installs the platform's conversion (letterbox bars included); an empty function restores
/// the default, which scales 0..1 to the whole logical screen.
void setTouchToScreen(TouchToScreen convert);
/// A finger position (0..1 of the window) in logical screen pixels.
Vec2 touchToScreen(Vec2 window01);

/// Finger `index` (0..kMaxFingers-1) of the first touch screen; all false without one.
FingerState readFinger(int index);

/// True while on-screen controls should show: the devices last used were a touch screen.
bool touchControlsWanted();

} // namespace seven
