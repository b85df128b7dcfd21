// The bridge from the on-screen joystick to the input actions.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/on_screen_stick.h"

/// Every physics step sends the on-screen joystick's direction as the value of the control
/// named by `controlTypePath` (e.g. "<Gamepad>/leftStick"), so the input actions bound to that
/// control receive touch-stick movement as if it came from the device. The writes are
/// on-screen writes: they do not change the last used control scheme.
///
/// While the stick is hidden (keyboard or gamepad in use) nothing is sent once the control has
/// been set back to zero, and not even that zero when a device has moved the control in the
/// meantime, so a real device on the same control is not overwritten.
///
/// Scene file keys: "joystick" (object name; by default the stick on this object is found on
/// creation), "controlTypePath".
class JoystickHelper : public seven::Behaviour {
    SEVEN_COMPONENT(JoystickHelper)
  public:
    seven::Ref<seven::OnScreenStick> joystick;
    std::string controlTypePath;

    void awake() override;
    void fixedUpdate() override;
    void onDisable() override;

    /// The value sent last (zero before the first step).
    seven::Vec2 lastSent() const { return lastSent_; }

  private:
    void send(seven::Vec2 value);
    /// Sets the control back to zero after the stick was used, unless a device took it over.
    void letGo();

    seven::Vec2 lastSent_;
};
