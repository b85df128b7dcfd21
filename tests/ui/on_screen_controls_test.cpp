// The on-screen stick and buttons: fingers, multi-touch, and showing only for touch input.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/on_screen_button.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"
#include "tests/render/recording_canvas.h"

using namespace seven;

namespace {

// The stick's rectangle: 200 x 200 at the bottom left, centre (140, 580); knob travel 80 px.
constexpr Vec2 kStickCentre{140, 580};
// The button: 160 x 160 at the bottom right, centre (1160, 620).
constexpr Vec2 kButtonCentre{1160, 620};

class OnScreenControls : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        auto* stickObj = world.createObject("Stick");
        auto* r = stickObj->addComponent<UiRect>();
        r->anchor = {0, 1};
        r->pivot = {0, 1};
        r->offset = {40, -40};
        r->size = {200, 200};
        stick = stickObj->addComponent<OnScreenStick>();
        auto* buttonObj = world.createObject("Fire");
        auto* br = buttonObj->addComponent<UiRect>();
        br->anchor = {1, 1};
        br->pivot = {1, 1};
        br->offset = {-40, -20};
        br->size = {160, 160};
        button = buttonObj->addComponent<OnScreenButton>();
        button->controlPath = "<Keyboard>/shift";
        world.enterScene(stickObj);
        world.enterScene(buttonObj);
    }
    void TearDown() override { world.clear(); }

    /// Puts finger `i` at a screen pixel (down or lifted).
    void finger(int i, Vec2 screen, bool down = true) {
        std::string base = "<Touchscreen>/touch" + std::to_string(i) + "/";
        in.setControlValue(base + "position", Vec2{screen.x / kScreenWidth, screen.y / kScreenHeight});
        in.setControlValue(base + "press", down ? 1.0f : 0.0f);
    }
    void lift(int i) { in.release("<Touchscreen>/touch" + std::to_string(i) + "/press"); }
    void frame() {
        in.beginFrame();
        world.runFrame(1.0f / 60.0f);
    }
    int drawnTriangles(Drawable& d) {
        test::RecordingCanvas c;
        d.draw(c);
        return static_cast<int>(c.triangles.size());
    }

    test::TestWorld world;
    input::InputSystem& in = world.context().input();
    OnScreenStick* stick = nullptr;
    OnScreenButton* button = nullptr;
};

} // namespace

TEST_F(OnScreenControls, StickValueIsTheKnobOffsetOverItsTravel) {
    struct Case {
        Vec2 offset; // pixels from the centre, y down
        Vec2 value;  // y up
    };
    const Case cases[] = {
        {{40, -40}, {0.5f, 0.5f}},   {{0, 80}, {0.0f, -1.0f}},
        {{-20, 0}, {-0.25f, 0.0f}},  {{400, 0}, {1.0f, 0.0f}}, // past the ring: clamped to length 1
        {{300, 400}, {0.6f, -0.8f}},
    };
    finger(0, kStickCentre + Vec2{1, 0});
    frame();
    ASSERT_EQ(stick->finger(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        finger(0, kStickCentre + c.offset);
        frame();
        EXPECT_NEAR(stick->value().x, c.value.x, 1e-5f);
        EXPECT_NEAR(stick->value().y, c.value.y, 1e-5f);
    }
    lift(0);
    frame();
    EXPECT_EQ(stick->value(), (Vec2{0, 0}));
    EXPECT_EQ(stick->finger(), -1);
}

TEST_F(OnScreenControls, AFingerThatLandsOutsideNeverTakesTheStick) {
    finger(0, {640, 300});
    frame();
    finger(0, kStickCentre + Vec2{40, 0});
    frame();
    EXPECT_EQ(stick->value(), (Vec2{0, 0}));
    EXPECT_FALSE(button->held());
}

TEST_F(OnScreenControls, ButtonHoldsItsControlWithoutTakingTheScheme) {
    finger(0, kButtonCentre);
    frame();
    EXPECT_TRUE(button->held());
    frame(); // the control's write lands at the next frame
    EXPECT_TRUE(in.isPressed("<Keyboard>/shift"));
    EXPECT_EQ(in.lastUsedScheme(), input::ControlScheme::Touch);
    EXPECT_GT(drawnTriangles(*button), 0);
    lift(0);
    frame();
    frame();
    EXPECT_FALSE(button->held());
    EXPECT_FALSE(in.isPressed("<Keyboard>/shift"));
    EXPECT_EQ(in.lastUsedScheme(), input::ControlScheme::Touch);
}

TEST_F(OnScreenControls, ACornerOfTheButtonRectangleOutsideTheCircleIsNotTheButton) {
    finger(0, kButtonCentre + Vec2{75, 75});
    frame();
    EXPECT_FALSE(button->held());
}

TEST_F(OnScreenControls, ATapShorterThanAFrameStillPressesAndReleases) {
    finger(0, kButtonCentre);
    lift(0);
    frame();
    EXPECT_TRUE(button->held());
    frame();
    EXPECT_TRUE(in.wasPressedThisFrame("<Keyboard>/shift"));
    EXPECT_FALSE(button->held());
    frame();
    EXPECT_FALSE(in.isPressed("<Keyboard>/shift"));
}

TEST_F(OnScreenControls, TwoThumbsDriveStickAndButtonAtOnce) {
    finger(3, kStickCentre + Vec2{80, 0});
    finger(0, kButtonCentre);
    frame();
    EXPECT_EQ(stick->finger(), 3);
    EXPECT_EQ(button->finger(), 0);
    EXPECT_NEAR(stick->value().x, 1.0f, 1e-5f);
    EXPECT_TRUE(button->held());
    // Lifting the button's thumb leaves the stick alone, and the other way round.
    lift(0);
    frame();
    EXPECT_FALSE(button->held());
    EXPECT_NEAR(stick->value().x, 1.0f, 1e-5f);
    finger(0, kButtonCentre);
    lift(3);
    frame();
    EXPECT_TRUE(button->held());
    EXPECT_EQ(stick->value(), (Vec2{0, 0}));
}

TEST_F(OnScreenControls, HiddenUntilTouchedAndAsideWhileKeysOrGamepadAreUsed) {
    frame();
    EXPECT_FALSE(stick->shown());
    EXPECT_EQ(drawnTriangles(*stick), 0);
    EXPECT_EQ(drawnTriangles(*button), 0);

    finger(0, kStickCentre + Vec2{40, 0});
    finger(1, kButtonCentre);
    frame();
    EXPECT_TRUE(stick->shown());
    EXPECT_GT(drawnTriangles(*stick), 0);
    EXPECT_TRUE(button->held());

    // A key press hides them and lets go of what they held.
    in.press("<Keyboard>/k");
    frame();
    EXPECT_FALSE(stick->shown());
    EXPECT_EQ(stick->value(), (Vec2{0, 0}));
    EXPECT_FALSE(button->held());
    frame();
    EXPECT_FALSE(in.isPressed("<Keyboard>/shift"));

    // The fingers still down do not come back by themselves; a new touch brings the controls back.
    finger(2, kButtonCentre);
    frame();
    EXPECT_TRUE(button->shown());
    EXPECT_TRUE(button->held());
    in.setControlValue("<Gamepad>/leftStick", Vec2{0.9f, 0.0f});
    frame();
    EXPECT_FALSE(button->shown());
    EXPECT_FALSE(button->held());
}

TEST_F(OnScreenControls, DeactivatingAHeldButtonReleasesItsControl) {
    finger(0, kButtonCentre);
    frame();
    frame();
    ASSERT_TRUE(in.isPressed("<Keyboard>/shift"));
    button->gameObject().setActive(false);
    frame();
    EXPECT_FALSE(in.isPressed("<Keyboard>/shift"));
}

TEST_F(OnScreenControls, FingersAreConvertedThroughTheInstalledConversion) {
    // A window with bars: the left 10% of the window is not the screen.
    world.context().touchToScreen = [](Vec2 t) {
        return Vec2{(t.x - 0.1f) / 0.8f * kScreenWidth, t.y * kScreenHeight};
    };
    Vec2 onScreen = kStickCentre;
    in.setControlValue("<Touchscreen>/touch0/position",
                       Vec2{onScreen.x / kScreenWidth * 0.8f + 0.1f, onScreen.y / kScreenHeight});
    in.press("<Touchscreen>/touch0/press");
    frame();
    EXPECT_EQ(stick->finger(), 0);
    EXPECT_NEAR(stick->value().length(), 0.0f, 1e-3f);
}

// A floating stick on a wide phone screen with a notch margin: it centres under each thumb
// that lands in the left half, while a second thumb holds the button.
TEST_F(OnScreenControls, FloatingStickCentresWhereTheThumbLandsWhileAnotherThumbFires) {
    world.context().screen.size = {1600, 720};
    world.context().screen.safeArea = {80, 0, 80, 0};
    stick->floating = true;
    stick->radius = 80;
    in.setLastUsedScheme(input::ControlScheme::Touch);
    auto at = [&](int i, Vec2 screen) {
        std::string base = "<Touchscreen>/touch" + std::to_string(i) + "/";
        in.setControlValue(base + "position", Vec2{screen.x / 1600.0f, screen.y / 720.0f});
        in.setControlValue(base + "press", 1.0f);
    };
    struct Case {
        Vec2 land;  // where the thumb lands
        bool takes; // inside the left half, below the top quarter, clear of the margin
    };
    const Case cases[] = {
        {{500, 400}, true},  {{120, 700}, true},
        {{780, 300}, true},  {{60, 500}, false}, // on the notch margin
        {{900, 500}, false},                     // the right half belongs to the buttons
        {{400, 100}, false},                     // the top quarter keeps the heads-up display
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.land.x << "," << c.land.y);
        at(0, c.land);
        frame();
        ASSERT_EQ(stick->finger() == 0, c.takes);
        if (c.takes) {
            EXPECT_NEAR(stick->centre().x, c.land.x, 0.5f);
            EXPECT_NEAR(stick->centre().y, c.land.y, 0.5f);
            EXPECT_NEAR(stick->value().length(), 0.0f, 1e-4f) << "the knob starts under the thumb";
            // A second thumb on the button while the first pushes 40 px right and up.
            at(0, c.land + Vec2{40, -40});
            Rect b = UiRect::rectOf(button->gameObject());
            at(1, b.center());
            frame();
            EXPECT_NEAR(stick->value().x, 0.5f, 1e-3f);
            EXPECT_NEAR(stick->value().y, 0.5f, 1e-3f);
            EXPECT_TRUE(button->held());
            EXPECT_EQ(button->finger(), 1);
            lift(1);
        }
        lift(0);
        frame();
        frame();
        EXPECT_EQ(stick->finger(), -1);
        EXPECT_FALSE(button->held());
        EXPECT_EQ(stick->centre(), UiRect::rectOf(stick->gameObject()).center()) << "back at rest";
    }
}
