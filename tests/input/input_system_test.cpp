/*
 * Drives an InputSystem through path strings such as "<Keyboard>/space" and checks what later
 * frames report. Writes go into a queue, and beginFrame applies them, so the tests write first,
 * then call beginFrame, then read. Level queries such as isPressed hold their state across frames,
 * while the pressed and released queries report a change for a single frame. The remaining tests
 * cover controls derived from others, devices made or removed while running, and paths that match
 * nothing.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"

using namespace seven;
using namespace seven::input;

namespace {

class InputSystemTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so queued writes, virtual devices and the last
    // used scheme do not carry over.
    InputSystem in;
};

TEST_F(InputSystemTest, InputIsReadInTheFrameItArrives) {
    in.press("<Keyboard>/space");
    EXPECT_FALSE(in.isPressed("<Keyboard>/space")) << "writes wait for the next frame";
    in.beginFrame();
    EXPECT_TRUE(in.isPressed("<Keyboard>/space"));
    EXPECT_TRUE(in.wasPressedThisFrame("<Keyboard>/space"));
    // Nothing is queued here. The held level must outlive an empty frame, while the pressed edge
    // must not.
    in.beginFrame();
    EXPECT_TRUE(in.isPressed("<Keyboard>/space"));
    EXPECT_FALSE(in.wasPressedThisFrame("<Keyboard>/space")) << "held, not pressed again";
    in.release("<Keyboard>/space");
    in.beginFrame();
    EXPECT_TRUE(in.wasReleasedThisFrame("<Keyboard>/space"));
    EXPECT_FALSE(in.isPressed("<Keyboard>/space"));
}

TEST_F(InputSystemTest, PressAndReleaseInOneFrameAreBothSeen) {
    in.press("<Keyboard>/q");
    // Both writes land in one frame and the key ends up released. Comparing the level before and
    // after the frame would miss the tap, so each edge has to be recorded as its write is applied.
    in.release("<Keyboard>/q");
    in.beginFrame();
    EXPECT_TRUE(in.wasPressedThisFrame("<Keyboard>/q"));
    EXPECT_TRUE(in.wasReleasedThisFrame("<Keyboard>/q"));
    EXPECT_FALSE(in.isPressed("<Keyboard>/q"));
}

TEST_F(InputSystemTest, EitherShiftKeyIsShift) {
    in.press("<Keyboard>/rightShift");
    in.beginFrame();
    EXPECT_TRUE(in.isPressed("<Keyboard>/shift"));
    // The left key goes down before the right one comes up, so shift is held throughout the frame
    // and must not report a second press.
    in.press("<Keyboard>/leftShift");
    in.release("<Keyboard>/rightShift");
    in.beginFrame();
    EXPECT_TRUE(in.isPressed("<Keyboard>/shift")) << "left still held";
    EXPECT_FALSE(in.wasPressedThisFrame("<Keyboard>/shift"));
    in.release("<Keyboard>/leftShift");
    in.beginFrame();
    EXPECT_TRUE(in.wasReleasedThisFrame("<Keyboard>/shift"));
}

TEST_F(InputSystemTest, StickPartsFollowTheStickAndWriteIt) {
    in.setControlValue("<Gamepad>/leftStick", Vec2{-0.8f, 0.6f});
    in.beginFrame();
    auto one = [&](const char* p) { return in.resolve(p).at(0)->readFloat(); };
    EXPECT_FLOAT_EQ(one("<Gamepad>/leftStick/x"), -0.8f);
    EXPECT_FLOAT_EQ(one("<Gamepad>/leftStick/y"), 0.6f);
    // The four directions split each axis by sign and do not go below zero: x = -0.8 gives left
    // 0.8 and right 0.
    EXPECT_FLOAT_EQ(one("<Gamepad>/leftStick/left"), 0.8f);
    EXPECT_FLOAT_EQ(one("<Gamepad>/leftStick/up"), 0.6f);
    EXPECT_FLOAT_EQ(one("<Gamepad>/leftStick/right"), 0.0f);
    EXPECT_FLOAT_EQ(one("<Gamepad>/leftStick/down"), 0.0f);

    in.press("<Gamepad>/dpad/right");
    in.press("<Gamepad>/dpad/up");
    in.beginFrame();
    // Writing the parts builds up the parent: right gives x = 1 and up gives y = 1. The diagonal
    // stays (1, 1) and is not scaled to length one. Releasing up then clears y alone.
    EXPECT_EQ(in.resolve("<Gamepad>/dpad").at(0)->readVec2(), (Vec2{1, 1}));
    in.release("<Gamepad>/dpad/up");
    in.beginFrame();
    EXPECT_EQ(in.resolve("<Gamepad>/dpad").at(0)->readVec2(), (Vec2{1, 0}));
}

TEST_F(InputSystemTest, WritingAMissingDeviceMakesAVirtualOne) {
    ASSERT_EQ(in.firstDevice(DeviceKind::Gamepad), nullptr);
    in.setControlValue("<Gamepad>/leftStick", Vec2{0, 1}, InputSource::OnScreen);
    // The device exists as soon as the write is queued, but its stick value still waits for
    // beginFrame.
    InputDevice* pad = in.firstDevice(DeviceKind::Gamepad);
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isVirtual());
    in.beginFrame();
    EXPECT_EQ(pad->findControl("leftStick")->readVec2(), (Vec2{0, 1}));
    EXPECT_EQ(in.lastUsedScheme(), ControlScheme::KeyboardMouse) << "on-screen controls keep the scheme";
}

TEST_F(InputSystemTest, LastUsedSchemeFollowsTheDevices) {
    in.press("<Gamepad>/buttonSouth");
    in.beginFrame();
    EXPECT_EQ(in.lastUsedScheme(), ControlScheme::Gamepad);
    in.press("<Touchscreen>/touch0/press");
    in.beginFrame();
    EXPECT_EQ(in.lastUsedScheme(), ControlScheme::Touch);
    in.press("<Keyboard>/a");
    in.beginFrame();
    EXPECT_EQ(in.lastUsedScheme(), ControlScheme::KeyboardMouse);
}

TEST_F(InputSystemTest, DeltasAddUpWithinAFrameAndResetAfter) {
    InputControl* delta = in.firstDevice(DeviceKind::Mouse)->findControl("delta");
    in.queueDelta(*delta, {3, 4});
    // Deltas are summed, not overwritten: (3, 4) + (1, -1) = (4, 3). Unlike a stick, the control
    // returns to zero in a frame without new motion.
    in.queueDelta(*delta, {1, -1});
    in.beginFrame();
    EXPECT_EQ(delta->readVec2(), (Vec2{4, 3}));
    in.beginFrame();
    EXPECT_EQ(delta->readVec2(), (Vec2{0, 0}));
}

TEST_F(InputSystemTest, TouchScreenPointerFollowsTheFirstTouch) {
    in.setControlValue("<Touchscreen>/touch0/position", Vec2{0.25f, 0.75f});
    in.press("<Touchscreen>/touch0/press");
    // The second touch is written last and is not pressed, yet the screen's own position must stay
    // with touch0.
    in.setControlValue("<Touchscreen>/touch1/position", Vec2{0.9f, 0.1f});
    in.beginFrame();
    EXPECT_EQ(in.resolve("<Touchscreen>/position").at(0)->readVec2(), (Vec2{0.25f, 0.75f}));
    EXPECT_TRUE(in.isPressed("<Touchscreen>/press"));
    EXPECT_EQ(in.resolve("<Touchscreen>/touch1").at(0)->readVec2(), (Vec2{0.9f, 0.1f}));
}

TEST_F(InputSystemTest, BadPathsAreLoggedAndIgnored) {
    in.press("<Keyboard>/nosuchkey");
    in.press("<<bad");
    in.press("<Pointer>/nothing");
    // An unknown key, broken syntax and an unknown pointer control each leave the queue empty.
    EXPECT_EQ(in.queuedCount(), 0u);
    in.beginFrame();
}

TEST_F(InputSystemTest, RemovingADeviceDropsItsQueuedWrites) {
    InputDevice& pad = in.addDevice(DeviceKind::Gamepad);
    in.press("<Gamepad>/buttonSouth");
    in.press("<Keyboard>/a");
    // Two writes are queued, one for each device. Removing the pad drops its own, so the count
    // falls to 1 and the keyboard press still arrives.
    in.removeDevice(pad.id());
    EXPECT_EQ(in.queuedCount(), 1u);
    in.beginFrame();
    EXPECT_TRUE(in.isPressed("<Keyboard>/a"));
    EXPECT_FALSE(in.isPressed("<Gamepad>/buttonSouth"));
}

} // namespace
