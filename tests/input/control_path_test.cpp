/*
 * Checks how control path strings are parsed, how they are matched against the controls of
 * connected devices, and how star patterns compare. The fixture connects several kinds of device
 * and turns each resolved control into text, so whole results can be compared with tables. The
 * parsing and pattern tests work on strings alone and need no device.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/control_path.h"
#include "engine/input/input_system.h"

using namespace seven::input;

namespace {

class ControlPathTest : public ::testing::Test {
  protected:
    // Keyboard and mouse are not added here, yet the table finds them: the input system brings its
    // own. The order of adding matters, because results that span devices are compared in order.
    void SetUp() override {
        in.addDevice(DeviceKind::Gamepad);
        in.addDevice(DeviceKind::Joystick);
        in.addDevice(DeviceKind::Touchscreen);
        in.addDevice(DeviceKind::Pen);
        in.addDevice(DeviceKind::XRController);
    }

    // Gives "layout/path" for each control found, in the order resolve returns them.
    std::vector<std::string> names(const std::string& path) {
        std::vector<std::string> out;
        for (InputControl* c : in.resolve(path))
            out.push_back(std::string(c->device().layout()) + "/" + c->path());
        return out;
    }
    InputSystem in;
};

// An empty expected list means that the path must match nothing, whether it is malformed or merely
// names no control.
struct PathCase {
    const char* path;
    std::vector<std::string> expected;
};

TEST_F(ControlPathTest, ResolvesNamesWildcardsAndUsages) {
    // Layout and control names ignore case, and a layout can be a wider one: Pointer takes in
    // mouse, touchscreen and pen. A name in braces is a usage, so {Hatswitch} finds the control
    // called hat. A star for the device asks every device, and those without the usage are left
    // out, as the joystick is for Cancel.
    const PathCase cases[] = {
        {"<Keyboard>/w", {"Keyboard/w"}},
        {"<Keyboard>/upArrow", {"Keyboard/upArrow"}},
        {"<keyboard>/SPACE", {"Keyboard/space"}},
        {"<Keyboard>/shift", {"Keyboard/shift"}},
        {"<Keyboard>/1", {"Keyboard/digit1"}},
        {"<Gamepad>/leftStick", {"Gamepad/leftStick"}},
        {"<Gamepad>/leftStick/up", {"Gamepad/leftStick/up"}},
        {"<Gamepad>/rightTrigger", {"Gamepad/rightTrigger"}},
        {"<Gamepad>/dpad", {"Gamepad/dpad"}},
        {"<Mouse>/rightButton", {"Mouse/rightButton"}},
        {"<Pointer>/delta", {"Mouse/delta", "Touchscreen/delta", "Pen/delta"}},
        {"<Joystick>/stick", {"Joystick/stick"}},
        {"<Joystick>/trigger", {"Joystick/trigger"}},
        {"<Joystick>/{Hatswitch}", {"Joystick/hat"}},
        {"<XRController>/{Primary2DAxis}", {"XRController/primary2DAxis"}},
        {"<XRController>/{PrimaryAction}", {"XRController/trigger"}},
        {"*/{Submit}", {"Keyboard/enter", "Gamepad/buttonSouth", "Joystick/trigger"}},
        {"*/{Cancel}", {"Keyboard/escape", "Gamepad/buttonEast"}},
        {"<Gamepad>/*Stick", {"Gamepad/leftStick", "Gamepad/rightStick"}},
        {"<Keyboard>/nosuchkey", {}},
        {"<Keyboard>", {}},
        {"not a path/>", {}},
        {"", {}},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(names(c.path), c.expected) << c.path;
}

// Ten fingers, touch0 to touch9, in rising order.
TEST_F(ControlPathTest, TouchWildcardNamesEveryFinger) {
    auto found = names("<Touchscreen>/touch*/position");
    ASSERT_EQ(found.size(), 10u);
    EXPECT_EQ(found.front(), "Touchscreen/touch0/position");
    EXPECT_EQ(found.back(), "Touchscreen/touch9/position");
    EXPECT_EQ(names("<Touchscreen>/touch*/press").size(), 10u);
}

TEST(ControlPathParse, RejectsMalformedPaths) {
    ControlPath p;
    for (const char* bad :
         {"", "<>/a", "<Gamepad", "<Gamepad>/", "<Gamepad>//a", "<Gamepad>/{}", "<Gamepad>/{x"})
        EXPECT_FALSE(ControlPath::parse(bad, p)) << bad;
    // The same object took the failed attempts before, so the single component also shows that
    // nothing of them is left in it. The braces become the usage mark and are not part of the
    // text.
    ASSERT_TRUE(ControlPath::parse("<XRController>/{Primary2DAxis}", p));
    EXPECT_EQ(p.layout, "XRController");
    ASSERT_EQ(p.components.size(), 1u);
    EXPECT_TRUE(p.components[0].usage);
    EXPECT_EQ(p.components[0].text, "Primary2DAxis");
}

// A star may stand for no characters, and a pattern may hold several: in a*b*c they take XX and
// YY. The whole text must match, so a*b fails on aXXc, which has no b to end on.
TEST(ControlGlob, MatchesStarsCaseInsensitively) {
    EXPECT_TRUE(globMatch("touch*", "touch3"));
    EXPECT_TRUE(globMatch("*stick", "leftStick"));
    EXPECT_TRUE(globMatch("*", ""));
    EXPECT_TRUE(globMatch("a*b*c", "aXXbYYc"));
    EXPECT_FALSE(globMatch("touch*", "press"));
    EXPECT_FALSE(globMatch("a*b", "aXXc"));
}

} // namespace
