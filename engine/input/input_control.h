// One control of an input device: a button, an axis, a 2D stick or position, a 3D position or a
// rotation. Controls form a tree per device ("leftStick/up"); some are derived from others
// (a stick's up/down/left/right/x/y parts, "shift" from both shift keys, a touch screen's
// primary position from touch0). Values are written only by the InputSystem.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace seven::input {

class InputDevice;
class InputSystem;

/// The shape of a control's value.
enum class ControlKind {
    Button,     ///< 0..1, pressed at or above its press point (keys, mouse buttons, triggers).
    Axis,       ///< -1..1 (a stick's x or y).
    Vector2,    ///< Two floats (sticks, dpads, positions in pixels or 0..1, deltas, scroll).
    Vector3,    ///< Three floats (a tracked device position).
    Quaternion, ///< Four floats x, y, z, w (a tracked device rotation).
};

/// The raw value of a control: up to four floats, unused ones zero.
struct ControlValue {
    std::array<float, 4> v{};

    ControlValue() = default;
    explicit ControlValue(float f) : v{f, 0, 0, 0} {}
    explicit ControlValue(Vec2 p) : v{p.x, p.y, 0, 0} {}
    ControlValue(float a, float b, float c, float d) : v{a, b, c, d} {}

    float scalar() const { return v[0]; }      ///< The first float (buttons and axes).
    Vec2 vec2() const { return {v[0], v[1]}; } ///< The first two floats.
    bool operator==(const ControlValue&) const = default;
};

/// How a derived control gets its value.
enum class Derive {
    None,   ///< Holds its own value.
    Part,   ///< One part of its parent 2D control (x, y, up, down, left, right).
    MaxOf,  ///< The largest value of its sources (either shift key).
    Mirror, ///< The value of its one source (a touch screen's primary touch).
};

/// Which part of a 2D parent a Part control shows.
enum class PartOf { X, Y, Up, Down, Left, Right };

class InputControl {
  public:
    InputControl(InputDevice& device, std::string name, ControlKind kind, InputControl* parent);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    const std::string& name() const { return name_; } ///< Own name ("up").
    const std::string& path() const { return path_; } ///< Path within the device ("leftStick/up").
    ControlKind kind() const { return kind_; }        ///< Shape of the value.
    InputDevice& device() const { return *device_; }  ///< Owning device.
    InputControl* parent() const { return parent_; }  ///< Parent control or nullptr.
    const std::vector<InputControl*>& children() const { return children_; } ///< Child controls.
    const std::vector<std::string>& usages() const { return usages_; }       ///< Usages ("Submit").
    /// True if the control carries the usage (case-insensitive, without braces).
    bool hasUsage(std::string_view usage) const;
    /// True if `name` is the control's name or one of its aliases (case-insensitive).
    bool matchesName(std::string_view pattern) const;

    const ControlValue& value() const { return value_; } ///< Current raw value.
    float readFloat() const { return value_.scalar(); }  ///< First float of the value.
    Vec2 readVec2() const { return value_.vec2(); }      ///< First two floats of the value.
    /// How far the control is actuated: |value| for buttons and axes, the length for vectors.
    float magnitude() const;
    /// Press point of buttons (0.5 by default); vectors count as pressed when their length reaches it.
    float pressPoint() const { return pressPoint_; }
    bool isPressed() const { return pressed_; }               ///< Actuated at or past the press point.
    long long pressFrame() const { return pressFrame_; }      ///< Frame of the last press, -1 if none.
    long long releaseFrame() const { return releaseFrame_; }  ///< Frame of the last release, -1 if none.
    Derive derive() const { return derive_; }                 ///< How the value is obtained.
    bool resetsEachFrame() const { return resetsEachFrame_; } ///< Deltas and scroll go back to 0 each frame.

    // --- building (device layouts) ---
    InputControl& withUsages(std::vector<std::string> usages);   ///< Adds usages; returns itself.
    InputControl& withAliases(std::vector<std::string> aliases); ///< Adds alternative names.
    InputControl& resettingEachFrame();                          ///< Marks as a per-frame delta.
    /// Makes this control derived from `sources` in the given way.
    void deriveFrom(Derive how, std::vector<InputControl*> sources, PartOf part = PartOf::X);

  private:
    friend class InputSystem;
    friend class InputAction;

    /// Value this derived control should have now, from its sources.
    ControlValue computeDerived() const;

    InputDevice* device_;
    std::string name_;
    std::string path_;
    ControlKind kind_;
    InputControl* parent_;
    std::vector<InputControl*> children_;
    std::vector<std::string> usages_;
    std::vector<std::string> aliases_;
    ControlValue value_;
    float pressPoint_ = 0.5f;
    bool pressed_ = false;
    bool resetsEachFrame_ = false;
    long long pressFrame_ = -1;
    long long releaseFrame_ = -1;
    Derive derive_ = Derive::None;
    PartOf part_ = PartOf::X;
    std::vector<InputControl*> sources_;
    std::vector<InputControl*> dependents_;

    // Filled by the InputSystem: the enabled actions that listen to this control.
    struct Listener {
        std::uint64_t action; // serial of the action
        int source;           // index of the action's binding source
    };
    std::vector<Listener> listeners_;
};

/// Case-insensitive glob match; `*` matches any run of characters.
bool globMatch(std::string_view pattern, std::string_view text);
/// Case-insensitive equality.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace seven::input
