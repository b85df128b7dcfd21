// The bridge from SDL events to an input system (the context's). The platform's event hook calls
// SdlInputBridge::handle() for every event it polls, before InputSystem::beginFrame() of the frame.
//   keys:        by scancode to the keyboard's key names; repeats are ignored
//   mouse:       buttons, position (window pixels, y down), delta (pixels, y down), wheel as scroll
//   gamepads:    SDL game controllers, opened when added and closed when removed; sticks with a
//                radial dead zone (0.125..0.925 rescaled to 0..1), y up; triggers 0..1
//   joysticks:   other joysticks: axes 0/1 as the stick (y up), 2 as z, 3 as twist; the first hat;
//                button 0 as the trigger, buttons 1..11 as button2..button12
//   touch:       up to ten fingers as touch0..touch9, positions and deltas normalised to 0..1
//   text:        while the system's text input is on (startTextInput), typed text and the
//                editing keys (with their repeats) are kept for takeTextEdits(); the keys still
//                reach the keyboard device as well
// The game controller and joystick subsystems must be initialised for device events to arrive.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/text_edit.h"

namespace seven::input {
class InputSystem;
}

namespace seven::platform {

/// Feeds one input system from SDL events; owns the controllers and joysticks it opened.
class SdlInputBridge {
  public:
    /// A bridge writing to `system`, which must outlive it.
    explicit SdlInputBridge(input::InputSystem& system);
    /// Closes the opened controllers.
    ~SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;

    /// Translates one SDL event (`sdlEvent` points to an SDL_Event) into input system writes.
    void handle(const void* sdlEvent);
    /// Closes the opened controllers and forgets finger slots and untaken typing.
    void reset();

    /// The typing since the last call, in order (empty while text input is off).
    std::vector<TextEdit> takeTextEdits();
    /// Turns the system's text input on: typed text arrives as SDL text events, an input method
    /// places its window near the rectangle (window pixels), and a device without keys shows
    /// its on-screen keyboard.
    static void startTextInput(int x, int y, int w, int h);
    /// Turns it off again (the on-screen keyboard goes away).
    static void stopTextInput();

    struct Bridge; // the state behind the bridge (SDL types stay in the .cpp)

  private:
    std::unique_ptr<Bridge> b_;
};
/// Radial dead zone of a stick: lengths below `min` give 0, above `max` give 1, rescaled between.
struct StickDeadZone {
    float min = 0.125f;
    float max = 0.925f;
};
/// Applies the dead zone to a stick value (components in -1..1); exposed for tests.
void applyDeadZone(float& x, float& y, StickDeadZone zone = {});

} // namespace seven::platform
