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

class EngineContext;

/// Fingers the touch screen tracks.
constexpr int kMaxFingers = 10;

/// One finger as seen in this frame.
struct FingerState {
    bool down = false;   ///< Touching the screen.
    bool landed = false; ///< Went down during this frame (it may be up again already).
    Vec2 screen;         ///< Logical screen pixels (y down).
};

/// A finger position (0..1 of the window) in logical screen pixels, by the context's conversion
/// (EngineContext::touchToScreen, which the platform fills in, letterbox bars included); without
/// one, 0..1 is scaled to the whole logical screen.
Vec2 touchToScreen(const EngineContext& context, Vec2 window01);

/// Finger `index` (0..kMaxFingers-1) of the context's first touch screen; all false without one.
FingerState readFinger(const EngineContext& context, int index);

/// True while on-screen controls should show: the devices last used were a touch screen.
bool touchControlsWanted(const EngineContext& context);

} // namespace seven
