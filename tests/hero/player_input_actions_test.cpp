/*
 * Checks the hero's input action set in two ways: the contents of its description, row by row
 * against tables, and its behaviour on a simulated input system. A behaviour test builds a
 * PlayerInputActions, enables actions on the fixture's InputSystem, writes control values and
 * begins a frame, after which counters, read values or a trace show what reached the callbacks.
 * The tables are matched by position, so an action or binding added to the description needs its
 * row at the same place, and the expected counts change with it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "hero/player_input_actions.h"

using namespace seven;
using namespace seven::input;

namespace {

// Gives each test its own input system and no action set, because some tests need to build the set
// from another description or enable it late.
class PlayerInputActionsTest : public ::testing::Test {
  protected:
    // Control changes made since the last call take effect on the actions here, so the checks
    // follow a frame and not the press itself.
    void frame() { in.beginFrame(); }
    // Outlives the action sets, which are locals of the tests and are enabled on it.
    InputSystem in;
};

TEST_F(PlayerInputActionsTest, DescriptionRoundTripsExactly) {
    PlayerInputActions controls;
    // Byte for byte: parsing the description and writing it out again must change neither order
    // nor spacing.
    EXPECT_EQ(controls.asset->toJson(), PlayerInputActions::kDescription);
    std::string text = PlayerInputActions::kDescription;
    // Pins the layout of the constant itself; the round trip alone would also pass if both sides
    // changed their indentation together.
    EXPECT_TRUE(text.starts_with("{\n    \"name\": \"PlayerInputActions\",\n    \"maps\": [\n        {\n"))
        << "four-space indentation";
    EXPECT_EQ(controls.asset->name, "PlayerInputActions");
}

// One expected action. The fields are plain strings as written in the description, except for the
// type, which is compared after parsing.
struct ActionRow {
    const char* map;
    const char* name;
    InputActionType type;
    const char* expected;
    const char* interactions;
    // Whether the action looks at its controls' present state when it is enabled. Move has it set,
    // which the test with a key held before enabling relies on.
    bool initial;
    const char* id;
};

TEST_F(PlayerInputActionsTest, MapsAndActionsAreAsListed) {
    using T = InputActionType;
    // Order counts: the six Player actions come first, then the ten of UI, and the loop compares
    // row i with action i.
    const ActionRow rows[] = {
        {"Player", "Move", T::Value, "Vector2", "", true, "d943e09f-1dbc-41d9-99f4-39bc2ba532fe"},
        {"Player", "Look", T::Value, "Vector2", "", true, "edf2bd2d-f018-4674-948f-3381056069bb"},
        {"Player", "Fire", T::Button, "Button", "Press(behavior=2)", false,
         "af50b213-ea2d-404e-8d71-944b943c24d8"},
        {"Player", "Use", T::Button, "Button", "", false, "a39c8dd4-1d74-42ab-a545-4777fb18ab67"},
        {"Player", "Dash", T::Button, "Button", "", false, "0fc5903e-f148-40b9-a05f-127f00c4e892"},
        {"Player", "Heal", T::Button, "Button", "", false, "0f436b00-61af-41bf-9428-48b5d5199e92"},
        {"UI", "Navigate", T::PassThrough, "Vector2", "", false, "7c1d2bd9-6af5-411e-b9bb-9aa57df81567"},
        {"UI", "Submit", T::Button, "Button", "", false, "602d2263-4384-4a3d-8f51-65a7946392ec"},
        {"UI", "Cancel", T::Button, "Button", "", false, "d9727c1d-b28f-4309-a8c5-d556e0483b42"},
        {"UI", "Point", T::PassThrough, "Vector2", "", true, "f6a87ac4-e411-450f-8526-d161c62d0b36"},
        {"UI", "Click", T::PassThrough, "Button", "", true, "1705ec73-d20c-4010-a8bb-e56b0c661938"},
        {"UI", "ScrollWheel", T::PassThrough, "Vector2", "", false, "75cfe6eb-9a1d-47ea-989b-379db81b56ca"},
        {"UI", "MiddleClick", T::PassThrough, "Button", "", false, "148f7eb1-b3f2-4fa6-ad5a-79230e537f38"},
        {"UI", "RightClick", T::PassThrough, "Button", "", false, "155ae32b-741f-48eb-91e6-95690ddb5b39"},
        {"UI", "TrackedDevicePosition", T::PassThrough, "Vector3", "", false,
         "9ee2f9c1-6bed-419f-8b33-1e681f2c0493"},
        {"UI", "TrackedDeviceOrientation", T::PassThrough, "Quaternion", "", false,
         "7f22c23e-fb33-466e-b289-d97d64380c6d"},
    };
    PlayerInputActions controls;
    const auto& maps = controls.asset->actionMaps();
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0]->name(), "Player");
    EXPECT_EQ(maps[0]->id(), "b5609b39-0452-460c-ad7b-4975f4407d0f");
    EXPECT_EQ(maps[1]->name(), "UI");
    EXPECT_EQ(maps[1]->id(), "9396a568-ee21-414c-9e59-ac3e47e26e93");
    auto all = controls.actions();
    // Fatal, because the loop indexes rows by the number of actions and would read past the table
    // if there were more.
    ASSERT_EQ(all.size(), std::size(rows));
    for (size_t i = 0; i < all.size(); ++i) {
        const ActionRow& r = rows[i];
        const InputAction& a = *all[i];
        EXPECT_EQ(a.actionMap()->name(), r.map) << r.name;
        EXPECT_EQ(a.name(), r.name);
        EXPECT_EQ(a.type(), r.type) << r.name;
        EXPECT_EQ(a.expectedControlType(), r.expected) << r.name;
        EXPECT_EQ(a.interactions(), r.interactions) << r.name;
        // No action has processors, so the table has no column for them.
        EXPECT_EQ(a.processors(), "") << r.name;
        EXPECT_EQ(a.initialStateCheck(), r.initial) << r.name;
        EXPECT_EQ(a.id(), r.id) << r.name;
    }
    // The fields hold the same actions, in the same order.
    const std::vector<InputAction*> fields = {controls.m_Player_Move,
                                              controls.m_Player_Look,
                                              controls.m_Player_Fire,
                                              controls.m_Player_Use,
                                              controls.m_Player_Dash,
                                              controls.m_Player_Heal,
                                              controls.m_UI_Navigate,
                                              controls.m_UI_Submit,
                                              controls.m_UI_Cancel,
                                              controls.m_UI_Point,
                                              controls.m_UI_Click,
                                              controls.m_UI_ScrollWheel,
                                              controls.m_UI_MiddleClick,
                                              controls.m_UI_RightClick,
                                              controls.m_UI_TrackedDevicePosition,
                                              controls.m_UI_TrackedDeviceOrientation};
    // Compares pointers, so a field bound to the wrong action fails even if that action's settings
    // look alike.
    EXPECT_EQ(fields, all);
    // The map views Player() and UI() must hand out the same objects as the fields, not copies.
    EXPECT_EQ(controls.Player().Fire(), controls.m_Player_Fire);
    EXPECT_EQ(controls.UI().TrackedDeviceOrientation(), controls.m_UI_TrackedDeviceOrientation);
    EXPECT_EQ(controls.Player().Get(), controls.m_Player);
    // FindAction takes a map and action name joined by a slash, or an action's id as on the next
    // line.
    EXPECT_EQ(controls.FindAction("UI/Click"), controls.m_UI_Click);
    EXPECT_EQ(controls.FindAction("0fc5903e-f148-40b9-a05f-127f00c4e892"), controls.m_Player_Dash);
}

// 8-4-4-4-12 lower-case hexadecimal digits.
bool isUuid(const std::string& id) {
    // Lengths of the five groups; with the four hyphens between them a valid id has 36 characters.
    const size_t groups[] = {8, 4, 4, 4, 12};
    size_t pos = 0;
    for (size_t g = 0; g < 5; ++g) {
        // pos runs on through the whole string while i counts within one group. The length is
        // tested first, so a short id returns false before its end is read.
        for (size_t i = 0; i < groups[g]; ++i, ++pos)
            if (pos >= id.size() || !std::isxdigit(static_cast<unsigned char>(id[pos])) ||
                std::isupper(id[pos]))
                return false;
        // The increment steps over the hyphen. The last group has none after it, hence the test on
        // g.
        if (g < 4 && (pos >= id.size() || id[pos++] != '-')) return false;
    }
    // Rejects an id with something left over after the fifth group.
    return pos == id.size();
}

// One expected binding. Ids are not listed; the test checks their form and that they differ.
struct BindingRow {
    const char* action;
    // A composite such as WASD comes before its parts, and each part names the direction it feeds.
    char kind; // b binding, c composite, p part
    const char* path;
    // The composite's own name, or the direction for a part; empty for a plain binding.
    const char* name;
    // Control schemes joined by semicolons. A leading semicolon belongs to the stored text and is
    // compared as it stands.
    const char* groups;
};

TEST_F(PlayerInputActionsTest, BindingsAreAsListed) {
    // In the order of the description, Player before UI. Several keys may share a direction: w and
    // upArrow are two separate parts named up.
    const BindingRow rows[] = {
        {"Move", 'b', "<Gamepad>/leftStick", "", ";Gamepad"},
        {"Move", 'c', "Dpad", "WASD", ""},
        {"Move", 'p', "<Keyboard>/w", "up", ";Keyboard&Mouse"},
        {"Move", 'p', "<Keyboard>/upArrow", "up", ";Keyboard&Mouse"},
        {"Move", 'p', "<Keyboard>/s", "down", ";Keyboard&Mouse"},
        {"Move", 'p', "<Keyboard>/downArrow", "down", ";Keyboard&Mouse"},
        {"Move", 'p', "<Keyboard>/a", "left", ";Keyboard&Mouse"},
        {"Move", 'p', "<Keyboard>/leftArrow", "left", ";Keyboard&Mouse"},
        {"Move", 'p', "<Keyboard>/d", "right", ";Keyboard&Mouse"},
        {"Move", 'p', "<Keyboard>/rightArrow", "right", ";Keyboard&Mouse"},
        {"Move", 'b', "<XRController>/{Primary2DAxis}", "", "XR"},
        {"Move", 'b', "<Joystick>/stick", "", "Joystick"},
        {"Look", 'b', "<Gamepad>/rightStick", "", ";Gamepad"},
        {"Look", 'b', "<Pointer>/delta", "", ";Keyboard&Mouse;Touch"},
        {"Look", 'b', "<Joystick>/{Hatswitch}", "", "Joystick"},
        {"Fire", 'b', "<Gamepad>/rightTrigger", "", ";Gamepad"},
        {"Fire", 'b', "<Joystick>/trigger", "", "Joystick"},
        {"Fire", 'b', "<XRController>/{PrimaryAction}", "", "XR"},
        {"Fire", 'b', "<Mouse>/rightButton", "", "Keyboard&Mouse"},
        {"Fire", 'b', "<Keyboard>/space", "", ""},
        {"Use", 'b', "<Keyboard>/f", "", "Keyboard&Mouse"},
        {"Dash", 'b', "<Keyboard>/shift", "", "Keyboard&Mouse"},
        {"Heal", 'b', "<Keyboard>/q", "", "Keyboard&Mouse"},
        {"Navigate", 'c', "2DVector", "Gamepad", ""},
        {"Navigate", 'p', "<Gamepad>/leftStick/up", "up", ";Gamepad"},
        {"Navigate", 'p', "<Gamepad>/rightStick/up", "up", ";Gamepad"},
        {"Navigate", 'p', "<Gamepad>/leftStick/down", "down", ";Gamepad"},
        {"Navigate", 'p', "<Gamepad>/rightStick/down", "down", ";Gamepad"},
        {"Navigate", 'p', "<Gamepad>/leftStick/left", "left", ";Gamepad"},
        {"Navigate", 'p', "<Gamepad>/rightStick/left", "left", ";Gamepad"},
        {"Navigate", 'p', "<Gamepad>/leftStick/right", "right", ";Gamepad"},
        {"Navigate", 'p', "<Gamepad>/rightStick/right", "right", ";Gamepad"},
        {"Navigate", 'b', "<Gamepad>/dpad", "", ";Gamepad"},
        {"Navigate", 'c', "2DVector", "Joystick", ""},
        {"Navigate", 'p', "<Joystick>/stick/up", "up", "Joystick"},
        {"Navigate", 'p', "<Joystick>/stick/down", "down", "Joystick"},
        {"Navigate", 'p', "<Joystick>/stick/left", "left", "Joystick"},
        {"Navigate", 'p', "<Joystick>/stick/right", "right", "Joystick"},
        {"Navigate", 'c', "2DVector", "Keyboard", ""},
        {"Navigate", 'p', "<Keyboard>/w", "up", "Keyboard&Mouse"},
        {"Navigate", 'p', "<Keyboard>/upArrow", "up", "Keyboard&Mouse"},
        {"Navigate", 'p', "<Keyboard>/s", "down", "Keyboard&Mouse"},
        {"Navigate", 'p', "<Keyboard>/downArrow", "down", "Keyboard&Mouse"},
        {"Navigate", 'p', "<Keyboard>/a", "left", "Keyboard&Mouse"},
        {"Navigate", 'p', "<Keyboard>/leftArrow", "left", "Keyboard&Mouse"},
        {"Navigate", 'p', "<Keyboard>/d", "right", "Keyboard&Mouse"},
        {"Navigate", 'p', "<Keyboard>/rightArrow", "right", "Keyboard&Mouse"},
        {"Submit", 'b', "*/{Submit}", "", ""},
        {"Cancel", 'b', "*/{Cancel}", "", ""},
        {"Point", 'b', "<Mouse>/position", "", "Keyboard&Mouse"},
        {"Point", 'b', "<Pen>/position", "", "Keyboard&Mouse"},
        {"Point", 'b', "<Touchscreen>/touch*/position", "", "Touch"},
        {"Click", 'b', "<Mouse>/leftButton", "", ";Keyboard&Mouse"},
        {"Click", 'b', "<Pen>/tip", "", ";Keyboard&Mouse"},
        {"Click", 'b', "<Touchscreen>/touch*/press", "", "Touch"},
        {"Click", 'b', "<XRController>/trigger", "", "XR"},
        {"ScrollWheel", 'b', "<Mouse>/scroll", "", ";Keyboard&Mouse"},
        {"MiddleClick", 'b', "<Mouse>/middleButton", "", ";Keyboard&Mouse"},
        {"RightClick", 'b', "<Mouse>/rightButton", "", ";Keyboard&Mouse"},
        {"TrackedDevicePosition", 'b', "<XRController>/devicePosition", "", "XR"},
        {"TrackedDeviceOrientation", 'b', "<XRController>/deviceRotation", "", "XR"},
    };
    PlayerInputActions controls;
    // 12 for Move, 3 for Look, 5 for Fire and one each for Use, Dash and Heal make 23. A composite
    // and its parts count separately.
    EXPECT_EQ(controls.m_Player->bindings().size(), 23u);
    // Navigate alone has 24 of these, the other nine actions 14.
    EXPECT_EQ(controls.m_UI->bindings().size(), 38u);
    auto all = controls.bindings();
    // Fatal for the same reason as with the actions: the loop below trusts both lists to be
    // equally long.
    ASSERT_EQ(all.size(), std::size(rows));
    std::set<std::string> ids;
    for (size_t i = 0; i < all.size(); ++i) {
        const BindingRow& r = rows[i];
        const InputBinding& b = *all[i];
        // Counted from 1, so that a failure names the row as one would count it in the table.
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(b.action, r.action);
        EXPECT_EQ(b.path, r.path);
        EXPECT_EQ(b.name, r.name);
        EXPECT_EQ(b.groups, r.groups);
        // A plain binding has both flags false, so the two checks together tell the three kinds
        // apart.
        EXPECT_EQ(b.isComposite, r.kind == 'c');
        EXPECT_EQ(b.isPartOfComposite, r.kind == 'p');
        EXPECT_EQ(b.interactions, "");
        EXPECT_EQ(b.processors, "");
        EXPECT_TRUE(isUuid(b.id)) << b.id;
        ids.insert(b.id);
    }
    // The set drops repeats, so one id used twice makes it smaller than the list.
    EXPECT_EQ(ids.size(), all.size()) << "binding ids are unique";
}

TEST_F(PlayerInputActionsTest, SchemesAreLookedUpOnceAndCached) {
    PlayerInputActions controls;
    ASSERT_EQ(controls.controlSchemes().size(), 5u);
    // -1 marks a scheme that has not been looked up. Building the set must not fill the caches.
    for (int* index :
         {&controls.m_KeyboardMouseSchemeIndex, &controls.m_GamepadSchemeIndex, &controls.m_TouchSchemeIndex,
          &controls.m_JoystickSchemeIndex, &controls.m_XRSchemeIndex})
        EXPECT_EQ(*index, -1);
    // The first call searches for the scheme and stores its index; the check of
    // m_KeyboardMouseSchemeIndex further down sees the result.
    const auto& km = controls.KeyboardMouseScheme();
    EXPECT_EQ(km.name, "Keyboard&Mouse");
    EXPECT_EQ(km.bindingGroup, "Keyboard&Mouse");
    ASSERT_EQ(km.devices.size(), 2u);
    EXPECT_EQ(km.devices[0].devicePath, "<Keyboard>");
    EXPECT_EQ(km.devices[1].devicePath, "<Mouse>");
    EXPECT_FALSE(km.devices[0].isOptional);
    EXPECT_FALSE(km.devices[0].isOR);
    EXPECT_EQ(controls.m_KeyboardMouseSchemeIndex, 0);
    // Looked up out of order on purpose: the index stored is the place in the list, 4 for XR, and
    // not the number of lookups so far.
    EXPECT_EQ(controls.XRScheme().devices.at(0).devicePath, "<XRController>");
    EXPECT_EQ(controls.m_XRSchemeIndex, 4);
    EXPECT_EQ(controls.TouchScheme().name, "Touch");
    EXPECT_EQ(controls.m_TouchSchemeIndex, 2);
    EXPECT_EQ(controls.m_GamepadSchemeIndex, -1) << "not looked up yet";
}

TEST_F(PlayerInputActionsTest, SpacePressAndReleasePerformFireTwice) {
    PlayerInputActions controls;
    int fired = 0;
    controls.m_Player_Fire->performed += [&](const CallbackContext&) { ++fired; };
    // Enabling this one action is enough; the rest of the set stays off.
    controls.m_Player_Fire->enable(in);
    in.press("<Keyboard>/space");
    frame();
    EXPECT_EQ(fired, 1);
    // Frames with the key merely held must add nothing, so the second count can come from the
    // release alone.
    frame();
    frame();
    in.release("<Keyboard>/space");
    frame();
    // Fire carries Press(behavior=2), which performs on the press and again on the release.
    EXPECT_EQ(fired, 2);
}

TEST_F(PlayerInputActionsTest, EveryFireBindingFiresWhateverDeviceWasUsedLast) {
    PlayerInputActions controls;
    int fired = 0;
    controls.m_Player_Fire->performed += [&](const CallbackContext&) { ++fired; };
    controls.m_Player_Fire->enable(in);
    // One control for each of Fire's five bindings. The XR trigger is reached through the binding
    // to {PrimaryAction}, not by its own name.
    const char* buttons[] = {"<Gamepad>/rightTrigger", "<Keyboard>/space", "<Mouse>/rightButton",
                             "<Joystick>/trigger", "<XRController>/trigger"};
    int expected = 0;
    for (const char* b : buttons) {
        in.press(b);
        frame();
        in.release(b);
        frame();
        // Press and release each perform once. The running total also catches a count carried over
        // late from the previous device.
        expected += 2;
        EXPECT_EQ(fired, expected) << b;
    }
}

TEST_F(PlayerInputActionsTest, ShiftHeldDashesOnceAndQHealsOnce) {
    PlayerInputActions controls;
    int dashes = 0, heals = 0;
    controls.m_Player_Dash->performed += [&](const CallbackContext&) { ++dashes; };
    controls.m_Player_Heal->performed += [&](const CallbackContext&) { ++heals; };
    controls.m_Player_Dash->enable(in);
    controls.m_Player_Heal->enable(in);
    // Dash is bound to the general shift control, and pressing the left key has to reach it.
    in.press("<Keyboard>/leftShift");
    in.press("<Keyboard>/q");
    // Half a minute is not needed: 30 frames of holding are enough to show that neither action
    // repeats, and the release afterwards adds nothing, since both lack Fire's Press interaction.
    for (int i = 0; i < 30; ++i)
        frame();
    in.release("<Keyboard>/leftShift");
    in.release("<Keyboard>/q");
    frame();
    EXPECT_EQ(dashes, 1);
    EXPECT_EQ(heals, 1);
}

TEST_F(PlayerInputActionsTest, MoveCountsOneDirectionForTwoKeys) {
    PlayerInputActions controls;
    InputAction* move = controls.Player().Move();
    move->enable(in);
    // Presses the keys together, reads the value after one frame, then lets go and runs another
    // frame so that the next combination starts from rest.
    auto moveWith = [&](std::vector<const char*> keys) {
        for (const char* k : keys)
            in.press(k);
        frame();
        Vec2 v = move->readValue<Vec2>();
        for (const char* k : keys)
            in.release(k);
        frame();
        return v;
    };
    Vec2 w = moveWith({"<Keyboard>/w"});
    EXPECT_EQ(w, (Vec2{0, 1}));
    EXPECT_EQ(moveWith({"<Keyboard>/upArrow"}), w);
    // Two keys for the same direction still give (0, 1), not (0, 2).
    EXPECT_EQ(moveWith({"<Keyboard>/w", "<Keyboard>/upArrow"}), w);
    Vec2 diag = moveWith({"<Keyboard>/d", "<Keyboard>/rightArrow", "<Keyboard>/s"});
    // Right and down give about (0.71, -0.71): a diagonal is scaled to length 1, so it is no
    // faster than a straight walk.
    EXPECT_NEAR(diag.length(), 1.0f, 1e-5f);
    EXPECT_GT(diag.x, 0.0f);
    EXPECT_LT(diag.y, 0.0f);
}

TEST_F(PlayerInputActionsTest, MoveReadsSticksOfEveryKind) {
    PlayerInputActions controls;
    controls.m_Player_Move->enable(in);
    const char* sticks[] = {"<Gamepad>/leftStick", "<Joystick>/stick", "<XRController>/primary2DAxis"};
    for (const char* s : sticks) {
        // Both parts are exact in binary and the stick is only partly tilted, so the value must
        // come through unchanged, neither rounded nor stretched to length 1.
        in.setControlValue(s, Vec2{-0.5f, 0.25f}, InputSource::OnScreen);
        frame();
        EXPECT_EQ(controls.m_Player_Move->readValue<Vec2>(), (Vec2{-0.5f, 0.25f})) << s;
        // Back to rest before the next stick, so that its reading can't come from this one.
        in.setControlValue(s, Vec2{0, 0}, InputSource::OnScreen);
        frame();
        EXPECT_EQ(controls.m_Player_Move->readValue<Vec2>(), (Vec2{0, 0})) << s;
    }
}

TEST_F(PlayerInputActionsTest, MoveEnabledWhileAKeyIsHeldPicksItUp) {
    PlayerInputActions controls;
    in.press("<Keyboard>/a");
    // This frame uses up the key's press while Move is still off. After enabling, the held state
    // is all that is left to tell Move about the key.
    frame();
    controls.m_Player_Move->enable(in);
    frame();
    EXPECT_EQ(controls.m_Player_Move->readValue<Vec2>(), (Vec2{-1, 0}));
}

TEST_F(PlayerInputActionsTest, DisabledActionsReachNothing) {
    PlayerInputActions controls;
    int calls = 0;
    for (InputAction* a :
         {controls.m_Player_Move, controls.m_Player_Fire, controls.m_Player_Dash, controls.m_Player_Heal}) {
        a->performed += [&](const CallbackContext&) { ++calls; };
        // Enabled first and then disabled, which tests that disabling really disconnects; an
        // action that was never enabled would pass too easily.
        a->enable(in);
        a->disable();
    }
    for (const char* k : {"<Keyboard>/w", "<Keyboard>/space", "<Keyboard>/shift", "<Keyboard>/q"})
        in.press(k);
    frame();
    EXPECT_EQ(calls, 0);
    // Reading a disabled action is allowed and gives zero, even with w held down.
    EXPECT_EQ(controls.m_Player_Move->readValue<Vec2>(), (Vec2{0, 0}));
}

// Counts the calls that arrive through the callback interface. It counts each phase, started and
// performed alike, so its numbers run higher than those of a handler on performed alone.
struct CountingPlayer : IPlayerActions {
    int fire = 0, move = 0, other = 0;
    void OnMove(const CallbackContext&) override { ++move; }
    void OnLook(const CallbackContext&) override { ++other; }
    void OnFire(const CallbackContext&) override { ++fire; }
    void OnUse(const CallbackContext&) override { ++other; }
    void OnDash(const CallbackContext&) override { ++other; }
    void OnHeal(const CallbackContext&) override { ++other; }
};

TEST_F(PlayerInputActionsTest, SetCallbacksReplacesTheHandlerObject) {
    PlayerInputActions controls;
    CountingPlayer first, second;
    // The set keeps the bare pointer, so the handler must outlive it or be replaced first; here
    // both handlers are locals declared after the set, and the test ends with nullptr installed.
    controls.Player().SetCallbacks(&first);
    EXPECT_EQ(controls.m_PlayerActionsCallbackInterface, &first);
    controls.Player().Enable(in);
    EXPECT_TRUE(controls.Player().enabled());
    in.press("<Keyboard>/space");
    frame();
    EXPECT_EQ(first.fire, 2) << "started and performed";
    // Swapped while space is held, so the release goes to the new handler. The old one must have
    // been taken off, or its count would rise as well.
    controls.Player().SetCallbacks(&second);
    in.release("<Keyboard>/space");
    frame();
    EXPECT_EQ(first.fire, 2);
    EXPECT_EQ(second.fire, 1) << "performed at the release";
    // nullptr removes the present handler and puts none in its place.
    controls.Player().SetCallbacks(nullptr);
    in.press("<Keyboard>/space");
    frame();
    EXPECT_EQ(second.fire, 1);
    // Silence alone could come from a disabled action, so the three callback lists are checked to
    // be empty as well.
    for (auto& a : controls.m_Player->actions())
        EXPECT_EQ(a->started.size() + a->performed.size() + a->canceled.size(), 0u) << a->name();
}

TEST_F(PlayerInputActionsTest, UiSubmitComesFromEverySubmitControl) {
    PlayerInputActions controls;
    int submits = 0;
    controls.UI().Submit()->performed += [&](const CallbackContext&) { ++submits; };
    controls.UI().Enable(in);
    for (const char* b : {"<Keyboard>/enter", "<Gamepad>/buttonSouth", "<Joystick>/trigger"}) {
        in.press(b);
        frame();
        in.release(b);
        frame();
    }
    EXPECT_EQ(submits, 3);
    // Disabling the whole set must reach the UI map that was enabled on its own.
    controls.Disable();
    EXPECT_FALSE(controls.UI().enabled());
}

TEST_F(PlayerInputActionsTest, MissingMapOrActionFailsAtOnce) {
    // Silences the log for the failures provoked below; it is switched back at the end so that
    // later tests can log again.
    log::setQuiet(true);
    EXPECT_THROW(PlayerInputActions(R"({"name":"x","maps":[]})"), std::logic_error);
    // Has the Player map and its Move action but none of the others, so the failure comes from a
    // later lookup than in the case above.
    EXPECT_THROW(PlayerInputActions(R"({"maps":[{"name":"Player","actions":[{"name":"Move"}]}]})"),
                 std::logic_error);
    // Text that can't be parsed must give the same exception type as a missing map, so a caller
    // needs one handler.
    EXPECT_THROW(PlayerInputActions("not json"), std::logic_error);
    log::setQuiet(false);
}

TEST_F(PlayerInputActionsTest, DisposeDestroysTheSet) {
    PlayerInputActions controls;
    // Everything is enabled first, so Dispose has to take live actions off the input system.
    controls.Enable(in);
    // The set's destructor still runs at the end of the test, on a set that is already disposed.
    controls.Dispose();
    EXPECT_EQ(controls.asset, nullptr);
    EXPECT_EQ(controls.m_Player_Fire, nullptr);
    // A listener left behind would be reached through a destroyed action in the next frame.
    in.press("<Keyboard>/space");
    frame(); // no action is left listening
}

TEST_F(PlayerInputActionsTest, ReplayGivesTheKnownCallbackTrace) {
    // Lines of time in seconds, command, control and value. At 60 frames a second, 0.1 s is frame
    // 6 and 1.4 s is frame 84.
    auto script = ScriptedInput::parse("0.1 press <Keyboard>/d\n"
                                       "0.2 press <Keyboard>/w\n"
                                       "0.3 press <Keyboard>/space\n"
                                       "0.5 release <Keyboard>/space\n"
                                       "0.6 press <Keyboard>/leftShift\n"
                                       "1.0 release <Keyboard>/leftShift\n"
                                       "1.1 set <Gamepad>/leftStick 0 -0.5\n"
                                       "1.2 release <Keyboard>/d\n"
                                       "1.2 release <Keyboard>/w\n"
                                       "1.3 set <Gamepad>/leftStick 0 0\n"
                                       "1.4 press <Keyboard>/q\n"
                                       "1.4 release <Keyboard>/q\n");
    PlayerInputActions controls;
    std::vector<std::string> trace;
    // Lives outside the loop because the note lambda captures it by reference and stamps each
    // entry with the current frame.
    long long frameNo = 0;
    auto note = [&](const std::string& what) { trace.push_back(std::to_string(frameNo) + " " + what); };
    auto& p = controls;
    p.m_Player_Move->performed += [&](const CallbackContext& c) {
        char buf[64];
        // Two decimals hide the rounding of the diagonal, 0.7071 becoming 0.71, so the trace can
        // be compared as text.
        std::snprintf(buf, sizeof buf, "Move %.2f,%.2f", c.readValue<Vec2>().x, c.readValue<Vec2>().y);
        note(buf);
    };
    // Move reports its return to zero as canceled, not as a performed value of (0, 0).
    p.m_Player_Move->canceled += [&](const CallbackContext&) { note("Move stop"); };
    p.m_Player_Fire->performed += [&](const CallbackContext&) { note("Fire"); };
    p.m_Player_Dash->performed += [&](const CallbackContext&) { note("Dash"); };
    p.m_Player_Heal->performed += [&](const CallbackContext&) { note("Heal"); };
    for (InputAction* a : {p.m_Player_Move, p.m_Player_Fire, p.m_Player_Dash, p.m_Player_Heal})
        a->enable(in);

    double now = 0.0;
    for (frameNo = 1; frameNo <= 90; ++frameNo) {
        // 1.0f / 60.0f rounds slightly above one sixtieth, so six steps give a little over 0.1 and
        // the event at 0.1 s falls in frame 6 instead of 7.
        now += 1.0f / 60.0f;
        // The script has to write its controls before the frame begins, or each entry would come
        // one frame late.
        script.apply(now, in, nullptr, nullptr);
        in.beginFrame(now);
    }
    // Each write is evaluated on its own: releasing D, then W, in one frame passes through (0, 1).
    const std::vector<std::string> expected = {
        "6 Move 1.00,0.00",  "12 Move 0.71,0.71",  "18 Fire",      "30 Fire", "36 Dash",
        "72 Move 0.00,1.00", "72 Move 0.00,-0.50", "78 Move stop", "84 Heal"};
    // The stick set at 1.1 s leaves no entry at frame 66, as the held keys still drive Move. Its
    // (0, -0.5) shows at frame 72, once both keys are up. Fire appears at 18 and 30, for press and
    // release.
    EXPECT_EQ(trace, expected);
}

} // namespace
