// Control paths: "<Layout>/control/child", with `*` wildcards in layout and control names and
// "{Usage}" components that match a control carrying that usage at any depth.
// Examples: "<Gamepad>/leftStick/up", "*/{Submit}", "<Touchscreen>/touch*/position",
// "<XRController>/{Primary2DAxis}", "<Pointer>/delta".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_device.h"

namespace seven::input {

/// A parsed control path.
struct ControlPath {
    struct Component {
        std::string text; ///< Name pattern, or the usage without braces.
        bool usage = false;
    };
    std::string layout; ///< Layout pattern without brackets ("Gamepad", "*", "Pointer").
    std::vector<Component> components;

    /// Parses a path; false (and `out` untouched) for an empty or malformed path.
    static bool parse(std::string_view text, ControlPath& out);
    /// True if the device's layout matches.
    bool matchesDevice(const InputDevice& device) const;
    /// Appends every control of `device` that the path names, in layout order, without duplicates.
    void resolve(const InputDevice& device, std::vector<InputControl*>& out) const;
};

} // namespace seven::input
