#include "engine/ui/on_screen_control.h"

#include <string>

#include "engine/input/input_system.h"
#include "engine/render/canvas.h"

namespace seven {

namespace {
TouchToScreen& converter() {
    static TouchToScreen f;
    return f;
}
} // namespace

void setTouchToScreen(TouchToScreen convert) {
    converter() = std::move(convert);
}

Vec2 touchToScreen(Vec2 p) {
    if (const auto& f = converter()) return f(p);
    return {p.x * kScreenWidth, p.y * kScreenHeight};
}

FingerState readFinger(int index) {
    FingerState s;
    if (index < 0 || index >= kMaxFingers) return s;
    auto& in = input::InputSystem::instance();
    input::InputDevice* screen = in.firstDevice(input::DeviceKind::Touchscreen);
    if (!screen) return s;
    std::string base = "touch" + std::to_string(index) + "/";
    input::InputControl* press = screen->findControl(base + "press");
    input::InputControl* pos = screen->findControl(base + "position");
    if (!press || !pos) return s;
    s.down = press->isPressed();
    s.landed = press->pressFrame() == in.frame();
    s.screen = touchToScreen(pos->readVec2());
    return s;
}

bool touchControlsWanted() {
    return input::InputSystem::instance().lastUsedScheme() == input::ControlScheme::Touch;
}

} // namespace seven
