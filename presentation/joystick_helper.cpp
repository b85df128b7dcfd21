#include "presentation/joystick_helper.h"

#include "engine/core/context.h"
#include "engine/core/describe.h"

#include "engine/input/input_system.h"

using namespace seven;

SEVEN_DESCRIBE(JoystickHelper) {
    d.field("joystick", &JoystickHelper::joystick);
    d.field("controlTypePath", &JoystickHelper::controlTypePath);
}

SEVEN_REGISTER_COMPONENT(JoystickHelper);

void JoystickHelper::awake() {
    if (!joystick) joystick.reset(gameObject().getComponent<OnScreenStick>());
}

void JoystickHelper::send(Vec2 value) {
    lastSent_ = value;
    if (controlTypePath.empty()) return;
    world().context().input().setControlValue(controlTypePath, value, input::InputSource::OnScreen);
}

void JoystickHelper::fixedUpdate() {
    OnScreenStick* stick = joystick.get();
    bool shown = stick && stick->shown() && stick->isActiveAndEnabled();
    if (shown)
        send(stick->value());
    else
        letGo();
}

void JoystickHelper::onDisable() {
    letGo();
}

void JoystickHelper::letGo() {
    if (lastSent_ == Vec2{}) return;
    // The controls hide because a device was used; if that device has already moved this
    // control, it owns it now and must not be zeroed.
    auto controls = world().context().input().resolve(controlTypePath);
    if (!controls.empty() && controls.front()->readVec2() != lastSent_) {
        lastSent_ = {};
        return;
    }
    send({});
}
