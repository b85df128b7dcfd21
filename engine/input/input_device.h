// Input devices and their control layouts. Each device kind has a fixed tree of named controls;
// paths name them by layout ("<Keyboard>/space"), and the "Pointer" layout matches mice, pens
// and touch screens.
//
// Layouts (controls in parentheses are children; every 2D stick or pad has the parts
// x, y, up, down, left, right):
//   Keyboard:    a..z, digit0..digit9 (aliases "0".."9"), space, enter {Submit}, escape {Cancel},
//                tab, backspace, upArrow, downArrow, leftArrow, rightArrow, leftShift, rightShift,
//                shift (either), leftCtrl, rightCtrl, ctrl, leftAlt, rightAlt, alt, f1..f12, and
//                a few punctuation keys; anyKey.
//   Mouse:       position (pixels), delta (pixels this frame), scroll, leftButton {PrimaryAction},
//                rightButton {SecondaryAction}, middleButton, backButton, forwardButton, press.
//   Gamepad:     leftStick {Primary2DAxis}, rightStick {Secondary2DAxis}, dpad {Hatswitch},
//                buttonSouth {PrimaryAction, Submit}, buttonEast {Back, Cancel}, buttonWest,
//                buttonNorth, leftShoulder, rightShoulder, leftTrigger, rightTrigger
//                {SecondaryTrigger}, leftStickPress, rightStickPress, start {Menu}, select.
//   Joystick:    stick {Primary2DAxis}, hat {Hatswitch}, trigger {PrimaryTrigger, PrimaryAction,
//                Submit}, button2..button12, z, twist.
//   Touchscreen: touch0..touch9 (position 0..1, delta, press), and position, delta, press that
//                follow touch0.
//   Pen:         position (pixels), delta, tip {PrimaryAction}, eraser, pressure, press.
//   XRController: devicePosition, deviceRotation, primary2DAxis {Primary2DAxis}, trigger
//                {Trigger, PrimaryAction}, grip {Grip}, primaryButton, secondaryButton, menu {Menu}.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/input_control.h"

namespace seven::input {

/// The kinds of device the game understands.
enum class DeviceKind { Keyboard, Mouse, Gamepad, Joystick, Touchscreen, Pen, XRController };

/// Layout name of a kind ("Keyboard", "XRController").
const char* layoutName(DeviceKind kind);
/// The kind for a layout name (case-insensitive); false if the name is not a concrete layout
/// ("Pointer" and "*" are not).
bool kindFromLayout(std::string_view layout, DeviceKind& out);

class InputDevice {
  public:
    /// Builds a device of `kind` with the full control layout. `id` is unique per input system.
    InputDevice(DeviceKind kind, int id, bool isVirtual);
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    DeviceKind kind() const { return kind_; }                ///< Device kind.
    int id() const { return id_; }                           ///< Unique id within the input system.
    const char* layout() const { return layoutName(kind_); } ///< Layout name.
    /// True for devices made on demand by scripted input or on-screen controls (no hardware).
    bool isVirtual() const { return isVirtual_; }
    /// True if the layout pattern (lower or mixed case, without brackets) names this device:
    /// its own layout, "Pointer" for mice, pens and touch screens, or "*".
    bool matchesLayout(std::string_view pattern) const;

    /// The top-level controls in layout order.
    const std::vector<InputControl*>& controls() const { return roots_; }
    /// Every control, parents before children.
    const std::vector<std::unique_ptr<InputControl>>& allControls() const { return all_; }
    /// The control at a path inside the device ("leftStick/up"), case-insensitive; nullptr if none.
    InputControl* findControl(std::string_view path) const;
    /// The controls whose value goes back to zero at the start of each frame.
    const std::vector<InputControl*>& frameResetControls() const { return resetEachFrame_; }

  private:
    InputControl& add(std::string name, ControlKind kind, InputControl* parent = nullptr);
    InputControl& addButton(std::string name, InputControl* parent = nullptr);
    /// A 2D control with its x, y, up, down, left, right parts.
    InputControl& addStick(std::string name, InputControl* parent = nullptr);
    void buildKeyboard();
    void buildMouse();
    void buildGamepad();
    void buildJoystick();
    void buildTouchscreen();
    void buildPen();
    void buildXRController();

    DeviceKind kind_;
    int id_;
    bool isVirtual_;
    std::vector<std::unique_ptr<InputControl>> all_;
    std::vector<InputControl*> roots_;
    std::vector<InputControl*> resetEachFrame_;
    std::unordered_map<std::string, InputControl*> byPath_; // lower-case path
};

} // namespace seven::input
