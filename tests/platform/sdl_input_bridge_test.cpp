/*
 * Checks the path from raw SDL events to input state. Hand-built events go into the bridge, which
 * feeds an InputSystem, and the results are read by control path after beginFrame, which makes the
 * events handled since the last frame visible. Typed text takes a second way out: it gathers in
 * the bridge until takeTextEdits empties it. Dead zone scaling is tested alone, as a plain
 * function on two floats.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input_system.h"
#include "engine/platform/sdl_input_bridge.h"

using namespace seven;
using namespace seven::input;

namespace {

class SdlInputBridgeTest : public ::testing::Test {
  protected:
    void key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        bridge.handle(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.dx = dx;
        e.tfinger.dy = dy;
        bridge.handle(&e);
    }
    InputSystem in;
    // Must stay below in: members are built in order, and the bridge takes the input system in its
    // constructor.
    platform::SdlInputBridge bridge{in};
};

TEST_F(SdlInputBridgeTest, KeysArriveByScancodeInTheNextFrame) {
    key(SDL_SCANCODE_SPACE, true);
    key(SDL_SCANCODE_RSHIFT, true);
    key(SDL_SCANCODE_UP, true);
    in.beginFrame();
    EXPECT_TRUE(in.wasPressedThisFrame("<Keyboard>/space"));
    EXPECT_TRUE(in.isPressed("<Keyboard>/shift"));
    EXPECT_TRUE(in.isPressed("<Keyboard>/upArrow"));
    key(SDL_SCANCODE_SPACE, true, true); // key repeat is not a new press
    in.beginFrame();
    EXPECT_FALSE(in.wasPressedThisFrame("<Keyboard>/space"));
    key(SDL_SCANCODE_SPACE, false);
    in.beginFrame();
    EXPECT_TRUE(in.wasReleasedThisFrame("<Keyboard>/space"));
}

TEST_F(SdlInputBridgeTest, MouseMotionGivesPositionAndSummedDelta) {
    for (int i = 0; i < 2; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 100 + i;
        e.motion.y = 50;
        e.motion.xrel = 3;
        e.motion.yrel = -2;
        bridge.handle(&e);
    }
    in.beginFrame();
    // Position keeps the last event, 100 + 1 = 101, while the deltas add up: 3 + 3 = 6 and -2 - 2
    // = -4.
    EXPECT_EQ(in.resolve("<Mouse>/position").at(0)->readVec2(), (Vec2{101, 50}));
    EXPECT_EQ(in.resolve("<Mouse>/delta").at(0)->readVec2(), (Vec2{6, -4}));
    EXPECT_EQ(in.lastUsedScheme(), ControlScheme::KeyboardMouse);
}

TEST_F(SdlInputBridgeTest, FingersTakeTouchSlotsInOrder) {
    // Slots go by order of arrival, not by id: 77 comes first and gets touch0 although 12 is
    // smaller.
    finger(SDL_FINGERDOWN, 77, 0.2f, 0.4f);
    finger(SDL_FINGERDOWN, 12, 0.8f, 0.6f);
    in.beginFrame();
    EXPECT_TRUE(in.isPressed("<Touchscreen>/touch0/press"));
    EXPECT_TRUE(in.isPressed("<Touchscreen>/touch1/press"));
    EXPECT_EQ(in.resolve("<Touchscreen>/touch1/position").at(0)->readVec2(), (Vec2{0.8f, 0.6f}));
    EXPECT_EQ(in.lastUsedScheme(), ControlScheme::Touch);
    finger(SDL_FINGERMOTION, 77, 0.25f, 0.4f, 0.05f, 0.0f);
    finger(SDL_FINGERUP, 12, 0.8f, 0.6f);
    in.beginFrame();
    EXPECT_EQ(in.resolve("<Touchscreen>/touch0/delta").at(0)->readVec2(), (Vec2{0.05f, 0.0f}));
    EXPECT_TRUE(in.wasReleasedThisFrame("<Touchscreen>/touch1/press"));
    finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f); // the freed slot is reused
    in.beginFrame();
    // Finger 77 still holds touch0, so the new one has to land in touch1.
    EXPECT_TRUE(in.wasPressedThisFrame("<Touchscreen>/touch1/press"));
}

TEST(SdlDeadZone, RescalesBetweenTheLimits) {
    struct Case {
        float x, y, expectedLength;
    };
    // The table fits limits of 0.125 and 0.925: 0.525 gives (0.525 - 0.125) / 0.8 = 0.5. Past the
    // upper limit the length is held at 1, as for 0.95 and for the corner (1, 1), whose raw length
    // is 1.41.
    const Case cases[] = {{0.1f, 0.0f, 0.0f},
                          {0.0f, 0.125f, 0.0f},
                          {0.525f, 0.0f, 0.5f},
                          {0.95f, 0.0f, 1.0f},
                          {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        platform::applyDeadZone(x, y);
        EXPECT_NEAR(std::sqrt(x * x + y * y), c.expectedLength, 1e-5f) << c.x << "," << c.y;
    }
}

} // namespace

TEST_F(SdlInputBridgeTest, TypingIsKeptOnlyWhileTextInputIsOn) {
    auto text = [&](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        bridge.handle(&e);
    };
    // Text input is switched through static calls, so its state is not tied to this bridge. The
    // test sets it off at the start and leaves it off at the end.
    platform::SdlInputBridge::stopTextInput();
    text("x");
    key(SDL_SCANCODE_BACKSPACE, true);
    key(SDL_SCANCODE_BACKSPACE, false);
    EXPECT_TRUE(bridge.takeTextEdits().empty()) << "no field is typing";

    platform::SdlInputBridge::startTextInput(10, 20, 300, 40);
    text("Ёж");
    key(SDL_SCANCODE_BACKSPACE, true);
    key(SDL_SCANCODE_BACKSPACE, true, true); // held: its repeats delete too
    key(SDL_SCANCODE_BACKSPACE, false);
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, true, true); // a held Enter submits once
    using K = TextEdit::Kind;
    std::vector<TextEdit> got = bridge.takeTextEdits();
    // The two letters come in one event and stay one edit; the repeated Enter and the key releases
    // add none. Fatal, because the lines below index the list.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, K::Insert);
    EXPECT_EQ(got[0].text, "Ёж");
    EXPECT_EQ(got[1].kind, K::Backspace);
    EXPECT_EQ(got[2].kind, K::Backspace);
    EXPECT_EQ(got[3].kind, K::Submit);
    EXPECT_TRUE(bridge.takeTextEdits().empty()) << "taken once";
    in.beginFrame();
    // No release was sent for Enter, so it is still held here.
    EXPECT_TRUE(in.isPressed("<Keyboard>/enter")) << "the keys still reach the keyboard";
    platform::SdlInputBridge::stopTextInput();
}
