/*
 * Checks how actions turn control changes into started, performed and canceled callbacks. Each
 * test writes a small JSON description with the helpers, loads it as an asset, enables an action
 * on an input system, and then alternates input with frames, since changes reach the actions when
 * a frame begins. A Recorder keeps the callbacks in order, so a test can compare the exact
 * sequence or just count. The cases cover button holds, press interactions, composites, several
 * controls on one action, enabling and disabling, devices that come and go, binding masks and the
 * lifetime of the input system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_system.h"

using namespace seven;
using namespace seven::input;

namespace {

// A set with one map "Test"; `actions` and `bindings` are JSON array bodies.
std::string describe(const std::string& actions, const std::string& bindings) {
    // The pieces are joined as plain text with no escaping, so names and paths given to these
    // helpers must not hold quotes or backslashes. Several actions or bindings are joined by the
    // caller with commas.
    return R"({"name":"T","maps":[{"name":"Test","id":"m","actions":[)" + actions + R"(],"bindings":[)" +
           bindings + "]}]}";
}
std::string action(const std::string& name, const std::string& type, bool initial = false,
                   const std::string& interactions = "") {
    return R"({"name":")" + name + R"(","type":")" + type + R"(","id":")" + name +
           R"(-id","interactions":")" + interactions + R"(","initialStateCheck":)" +
           (initial ? "true" : "false") + "}";
}
// The kind is "composite" for the row that opens a composite, "part" for one of its directions,
// and empty for an ordinary binding. For a part, the name says which direction it feeds.
std::string binding(const std::string& act, const std::string& path, const std::string& name = "",
                    const std::string& kind = "", const std::string& groups = "") {
    return R"({"action":")" + act + R"(","path":")" + path + R"(","name":")" + name + R"(","groups":")" +
           groups + R"(","isComposite":)" + (kind == "composite" ? "true" : "false") +
           R"(,"isPartOfComposite":)" + (kind == "part" ? "true" : "false") + "}";
}

// Counts the callbacks of one action, with the values performed gave.
struct Recorder {
    // The handlers hold a pointer to this recorder, so it must stay at its address, neither copied
    // nor moved, for as long as the action can call back.
    explicit Recorder(InputAction& a) {
        a.started += [this](const CallbackContext& c) { events.push_back("started"); };
        a.performed += [this](const CallbackContext& c) {
            events.push_back("performed");
            // Read inside the callback, because several changes can be handled in one frame and a
            // later read would give just the last value.
            values.push_back(c.readValue<Vec2>());
        };
        a.canceled += [this](const CallbackContext& c) { events.push_back("canceled"); };
    }
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    std::vector<std::string> events;
    std::vector<Vec2> values;
};

class InputActionTest : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    // The asset goes while the input system its actions listen to is still alive and the log is
    // still quiet.
    void TearDown() override {
        asset.reset();
        log::setQuiet(false);
    }
    // Replaces the asset, which ends the actions of the one before: a reference from an earlier
    // call must not be used after this. Tests that loop over cases take a new reference each time
    // round.
    InputAction& build(const std::string& json, const char* name) {
        asset = InputActionAsset::fromJson(json);
        InputAction* a = asset->findAction(name);
        EXPECT_NE(a, nullptr);
        return *a;
    }
    // Input set by press, release or setControlValue waits until this call, and all of it is then
    // handled in order.
    void frame() { in.beginFrame(); }
    InputSystem in;
    std::unique_ptr<InputActionAsset> asset;
};

// Ten more frames with the key down must add nothing: the list has one performed, not one per
// frame.
TEST_F(InputActionTest, ButtonPerformsOncePerHold) {
    InputAction& dash =
        build(describe(action("Dash", "Button"), binding("Dash", "<Keyboard>/shift")), "Dash");
    Recorder r(dash);
    dash.enable(in);
    // The binding names the general shift and the key pressed is the left one, so this also shows
    // that either side's key drives it.
    in.press("<Keyboard>/leftShift");
    frame();
    EXPECT_TRUE(dash.wasPressedThisFrame());
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_TRUE(dash.isPressed());
    in.release("<Keyboard>/leftShift");
    frame();
    EXPECT_EQ(r.events, (std::vector<std::string>{"started", "performed", "canceled"}));
    EXPECT_TRUE(dash.wasReleasedThisFrame());
}

// The second number is what the release adds, not the total: behavior 2 performs once at the press
// and once more at the release, 2 in all.
struct PressCase {
    const char* interactions;
    int performedAtPress;
    int performedAtRelease;
};

// Behavior 0 performs at the press, 1 at the release and 2 at both. Press without parameters acts
// like 0.
TEST_F(InputActionTest, PressInteractionPerformsByBehavior) {
    const PressCase cases[] = {
        {"Press(behavior=0)", 1, 0},
        {"Press(behavior=1)", 0, 1},
        {"Press(behavior=2)", 1, 1},
        {"Press", 1, 0},
    };
    for (const PressCase& c : cases) {
        InputAction& fire = build(
            describe(action("Fire", "Button", false, c.interactions), binding("Fire", "<Keyboard>/space")),
            "Fire");
        Recorder r(fire);
        fire.enable(in);
        in.press("<Keyboard>/space");
        frame();
        EXPECT_EQ(r.count("performed"), c.performedAtPress) << c.interactions;
        // A frame with the key simply held; anything performed here would show up in the total
        // after the release.
        frame();
        in.release("<Keyboard>/space");
        frame();
        EXPECT_EQ(r.count("performed"), c.performedAtPress + c.performedAtRelease) << c.interactions;
        EXPECT_EQ(fire.phase(), InputActionPhase::Waiting) << c.interactions;
    }
}

// Both changes come in one frame, and the key ends it as it began, up. Comparing just the state at
// the frame's end would miss the tap, so each queued change has to be handled by itself.
TEST_F(InputActionTest, PressAndReleaseInOneFrameStillPerformTwice) {
    InputAction& fire = build(
        describe(action("Fire", "Button", false, "Press(behavior=2)"), binding("Fire", "<Keyboard>/space")),
        "Fire");
    Recorder r(fire);
    fire.enable(in);
    in.press("<Keyboard>/space");
    in.release("<Keyboard>/space");
    frame();
    EXPECT_EQ(r.count("performed"), 2);
}

// With the press point at 0.8, a pull to 0.7 does nothing and 0.85 performs. The value read back
// is the trigger's own 0.85, not rounded up to 1.
TEST_F(InputActionTest, PressPointAppliesToAnalogTriggers) {
    InputAction& fire = build(describe(action("Fire", "Button", false, "Press(pressPoint=0.8,behavior=0)"),
                                       binding("Fire", "<Gamepad>/rightTrigger")),
                              "Fire");
    Recorder r(fire);
    fire.enable(in);
    in.setControlValue("<Gamepad>/rightTrigger", 0.7f);
    frame();
    EXPECT_EQ(r.count("performed"), 0);
    in.setControlValue("<Gamepad>/rightTrigger", 0.85f);
    frame();
    EXPECT_EQ(r.count("performed"), 1);
    EXPECT_FLOAT_EQ(fire.readValue<float>(), 0.85f);
}

struct CompositeCase {
    std::vector<const char*> keys;
    Vec2 expected;
};

// Two keys feed up, and holding both still counts as one. With a, s, upArrow and w held, up and
// down cancel to 0 and x is -1; counting up twice would leave y at 1.
TEST_F(InputActionTest, DpadCompositeCountsEachDirectionOnce) {
    std::string b = binding("Move", "Dpad", "WASD", "composite") + "," +
                    binding("Move", "<Keyboard>/w", "up", "part") + "," +
                    binding("Move", "<Keyboard>/upArrow", "up", "part") + "," +
                    binding("Move", "<Keyboard>/s", "down", "part") + "," +
                    binding("Move", "<Keyboard>/a", "left", "part") + "," +
                    binding("Move", "<Keyboard>/d", "right", "part");
    // One over the square root of two: a diagonal is scaled to length 1, so it is no faster than a
    // straight direction.
    const float h = 0.70710678f;
    const CompositeCase cases[] = {
        {{"w"}, {0, 1}},      {{"upArrow"}, {0, 1}}, {{"w", "upArrow"}, {0, 1}},
        {{"w", "d"}, {h, h}}, {{"w", "s"}, {0, 0}},  {{"a", "s", "upArrow", "w"}, {-1, 0}},
    };
    for (const CompositeCase& c : cases) {
        InputAction& move = build(describe(action("Move", "Value"), b), "Move");
        move.enable(in);
        for (const char* k : c.keys)
            in.press(std::string("<Keyboard>/") + k);
        frame();
        Vec2 v = move.readValue<Vec2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.keys.size();
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.keys.size();
        // The input system is shared by the cases, so a key left down here would leak into the
        // next one.
        for (const char* k : c.keys)
            in.release(std::string("<Keyboard>/") + k);
        frame();
        EXPECT_EQ(move.readValue<Vec2>(), (Vec2{0, 0}));
    }
}

// The stick pushed further wins: 0.9 on the joystick beats 0.3 on the pad. When the joystick
// returns to zero the pad's value takes over at once, with no cancel between.
TEST_F(InputActionTest, ValueFollowsTheMostActuatedControl) {
    InputAction& move = build(describe(action("Move", "Value"), binding("Move", "<Gamepad>/leftStick") + "," +
                                                                    binding("Move", "<Joystick>/stick")),
                              "Move");
    Recorder r(move);
    move.enable(in);
    in.setControlValue("<Gamepad>/leftStick", Vec2{0.3f, 0});
    in.setControlValue("<Joystick>/stick", Vec2{0, -0.9f});
    frame();
    EXPECT_EQ(move.readValue<Vec2>(), (Vec2{0, -0.9f}));
    EXPECT_EQ(move.activeControl()->device().kind(), DeviceKind::Joystick);
    in.setControlValue("<Joystick>/stick", Vec2{0, 0});
    frame();
    EXPECT_EQ(move.readValue<Vec2>(), (Vec2{0.3f, 0}));
    in.setControlValue("<Gamepad>/leftStick", Vec2{0, 0});
    frame();
    // The action stays started while either stick is off centre, so there is one start and one
    // cancel. The three performed are the pad's 0.3, the joystick's 0.9 and the return to 0.3.
    EXPECT_EQ(r.count("started"), 1);
    EXPECT_EQ(r.count("canceled"), 1);
    EXPECT_EQ(r.count("performed"), 3);
}

// Both actions are bound to the same key and differ in type and in the initial check, so one press
// shows both behaviours.
TEST_F(InputActionTest, InitialStateCheckPicksUpAHeldControl) {
    std::string json =
        describe(action("Checked", "Value", true) + "," + action("Unchecked", "Button"),
                 binding("Checked", "<Keyboard>/w") + "," + binding("Unchecked", "<Keyboard>/w"));
    asset = InputActionAsset::fromJson(json);
    InputAction& checked = *asset->findAction("Checked");
    InputAction& unchecked = *asset->findAction("Unchecked");
    Recorder rc(checked), ru(unchecked);
    in.press("<Keyboard>/w");
    // The press is handled before either action is enabled, so to them the key is already down and
    // no change is waiting.
    frame();
    checked.enable(in);
    unchecked.enable(in);
    frame();
    EXPECT_EQ(rc.count("performed"), 1);
    EXPECT_FLOAT_EQ(checked.readValue<float>(), 1.0f);
    EXPECT_EQ(ru.count("performed"), 0) << "no check: waits for the next press";
    // The unchecked action needs a fresh press, and for that the key has to come up first.
    in.release("<Keyboard>/w");
    frame();
    in.press("<Keyboard>/w");
    frame();
    EXPECT_EQ(ru.count("performed"), 1);
}

// A press and release before enabling leave no trace, not even in the query for this frame.
TEST_F(InputActionTest, DisabledActionGetsNothingAndCancelsWhenDisabledMidPress) {
    InputAction& heal = build(describe(action("Heal", "Button"), binding("Heal", "<Keyboard>/q")), "Heal");
    Recorder r(heal);
    in.press("<Keyboard>/q");
    frame();
    in.release("<Keyboard>/q");
    frame();
    EXPECT_TRUE(r.events.empty());
    EXPECT_FALSE(heal.wasPressedThisFrame());

    heal.enable(in);
    in.press("<Keyboard>/q");
    frame();
    // The cancel comes from disable itself, before another frame runs, and the value drops to zero
    // although the key is still down. The release that follows must not cancel a second time.
    heal.disable();
    EXPECT_EQ(r.events, (std::vector<std::string>{"started", "performed", "canceled"}));
    EXPECT_EQ(heal.phase(), InputActionPhase::Disabled);
    EXPECT_FLOAT_EQ(heal.readValue<float>(), 0.0f);
    in.release("<Keyboard>/q");
    frame();
    EXPECT_EQ(r.events.size(), 3u);
}

// Three changes on two fingers in one frame give three performed in the order they were made. The
// last one moves to zero and is reported like the rest, since this type has no started or canceled
// cycle tied to a control being at rest.
TEST_F(InputActionTest, PassThroughReportsEveryChangeOfAnyControl) {
    InputAction& point = build(
        describe(action("Point", "PassThrough"), binding("Point", "<Touchscreen>/touch*/position")), "Point");
    Recorder r(point);
    point.enable(in);
    in.setControlValue("<Touchscreen>/touch0/position", Vec2{0.1f, 0.2f});
    in.setControlValue("<Touchscreen>/touch3/position", Vec2{0.5f, 0.5f});
    in.setControlValue("<Touchscreen>/touch0/position", Vec2{0.0f, 0.0f});
    frame();
    EXPECT_EQ(r.values, (std::vector<Vec2>{{0.1f, 0.2f}, {0.5f, 0.5f}, {0, 0}}));
    EXPECT_EQ(r.count("started"), 0);
}

// The action is enabled before this pad is added, so its binding has to be matched again when the
// device arrives.
TEST_F(InputActionTest, DevicesAddedOrRemovedWhileEnabledAreFollowed) {
    InputAction& fire =
        build(describe(action("Fire", "Button"), binding("Fire", "<Gamepad>/buttonSouth")), "Fire");
    Recorder r(fire);
    fire.enable(in);
    InputDevice& pad = in.addDevice(DeviceKind::Gamepad);
    // The value is queued on this very pad's control instead of through a path, so the test does
    // not depend on which gamepad a path would pick.
    in.queueValue(*pad.findControl("buttonSouth"), ControlValue(1.0f));
    frame();
    EXPECT_EQ(r.count("performed"), 1);
    // No frame follows: the cancel is given during the removal itself.
    in.removeDevice(pad.id());
    EXPECT_EQ(r.count("canceled"), 1) << "a held button on a removed device cancels";
}

// A binding's groups are a list parted by semicolons, here with an empty first entry, and the mask
// needs to match one of them. With the mask on Pad the space key is ignored and the pad's button
// performs.
TEST_F(InputActionTest, BindingMaskLimitsTheBindingsUsed) {
    InputAction& fire = build(
        describe(action("Fire", "Button"), binding("Fire", "<Keyboard>/space", "", "", ";KB") + "," +
                                               binding("Fire", "<Gamepad>/buttonSouth", "", "", ";Pad")),
        "Fire");
    InputBinding mask;
    mask.groups = "Pad";
    // The mask belongs to the asset and is set before enable, so it is in force when the action
    // picks its bindings.
    asset->bindingMask = mask;
    Recorder r(fire);
    fire.enable(in);
    in.press("<Keyboard>/space");
    frame();
    EXPECT_EQ(r.count("performed"), 0);
    in.press("<Gamepad>/buttonSouth");
    frame();
    EXPECT_EQ(r.count("performed"), 1);
}

// The frame holds a press and a release, and behavior 2 would perform for both. The handler
// disables the action during the first, so the second must be dropped: one call, not two.
TEST_F(InputActionTest, HandlersMayDisableTheirActionMidCallback) {
    InputAction& fire = build(
        describe(action("Fire", "Button", false, "Press(behavior=2)"), binding("Fire", "<Keyboard>/space")),
        "Fire");
    int calls = 0;
    // Adding a handler returns a number, and taking it off again needs that number.
    int token = fire.performed += [&](const CallbackContext&) {
        ++calls;
        fire.disable();
    };
    fire.enable(in);
    in.press("<Keyboard>/space");
    in.release("<Keyboard>/space");
    frame();
    EXPECT_EQ(calls, 1);
    fire.performed -= token;
    EXPECT_EQ(fire.performed.size(), 0u);
}

TEST_F(InputActionTest, ActionsListenOnlyToTheSystemTheyAreEnabledOn) {
    InputAction& fire =
        build(describe(action("Fire", "Button"), binding("Fire", "<Keyboard>/space")), "Fire");
    Recorder r(fire);
    {
        // Lives in its own block so that it is destroyed while the action is still enabled on it.
        InputSystem other;
        fire.enable(other);
        EXPECT_EQ(fire.system(), &other);
        in.press("<Keyboard>/space"); // a key of another context's keyboard
        frame();
        // The press made on the first system has been handled there by now; running the second
        // system's frame shows that it did not cross over.
        other.beginFrame();
        EXPECT_EQ(r.count("performed"), 0);
        other.press("<Keyboard>/space");
        other.beginFrame();
        EXPECT_EQ(r.count("performed"), 1);
        EXPECT_TRUE(fire.wasPressedThisFrame());
    }
    // The system went away first: the action reads as disabled, silently, and can listen again.
    EXPECT_FALSE(fire.enabled());
    EXPECT_EQ(fire.system(), nullptr);
    EXPECT_FALSE(fire.wasPressedThisFrame());
    EXPECT_EQ(r.count("canceled"), 0);
    // Disabling an action that already lost its system is allowed and changes nothing.
    fire.disable();
    // Space is still down on this system from the press inside the block. It has to come up first,
    // or the next press would be no change.
    in.release("<Keyboard>/space");
    frame();
    fire.enable(in);
    in.press("<Keyboard>/space");
    frame();
    // Both systems count here: one performed from the system that is gone and one from this one.
    EXPECT_EQ(r.count("performed"), 2);
}

// The text is not valid JSON, yet the result is an asset with no maps, not a null pointer. A
// lookup in it gives null by default and throws when the second argument asks for the action to
// exist.
TEST(InputActionAsset, BadDescriptionGivesAnEmptySet) {
    // This test has no fixture, so it silences the log itself and turns it back on.
    log::setQuiet(true);
    auto asset = InputActionAsset::fromJson("{not json");
    log::setQuiet(false);
    EXPECT_TRUE(asset->actionMaps().empty());
    EXPECT_EQ(asset->findAction("Move"), nullptr);
    EXPECT_THROW(asset->findAction("Move", true), std::logic_error);
}

} // namespace
