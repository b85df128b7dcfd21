/*
 * Looks up the touch screen's controls by name on each call and hands back a snapshot for the
 * current frame; nothing is kept, so a caller remembers which finger it owns.
 */
#include "engine/ui/on_screen_control.h"

#include <string>

#include "engine/core/context.h"
#include "engine/input/input_system.h"
#include "engine/render/canvas.h"

namespace seven {

Vec2 touchToScreen(const EngineContext& context, Vec2 p) {
    if (context.touchToScreen) return context.touchToScreen(p);
    return {p.x * context.screen.size.x, p.y * context.screen.size.y};
}

FingerState readFinger(const EngineContext& context, int index) {
    FingerState s;
    if (index < 0 || index >= kMaxFingers) return s;
    const auto& in = context.input();
    input::InputDevice* screen = in.firstDevice(input::DeviceKind::Touchscreen);
    if (!screen) return s;
    std::string base = "touch" + std::to_string(index) + "/";
    input::InputControl* press = screen->findControl(base + "press");
    input::InputControl* pos = screen->findControl(base + "position");
    // A device lacking either control gives the same all-false state as a missing touch screen.
    if (!press || !pos) return s;
    s.down = press->isPressed();
    // Compared by frame number, so a touch already lifted again can report landed with down false.
    s.landed = press->pressFrame() == in.frame();
    s.screen = touchToScreen(context, pos->readVec2());
    return s;
}

bool touchControlsWanted(const EngineContext& context) {
    return context.input().lastUsedScheme() == input::ControlScheme::Touch;
}

} // namespace seven
