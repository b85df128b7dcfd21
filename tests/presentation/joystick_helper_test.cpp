// Touch reaches the hero: the on-screen stick through JoystickHelper, the fire button through
// its control path, both at once.
#include "tests/hero/hero_fixture.h"

#include "engine/ui/on_screen_button.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/ui_rect.h"
#include "presentation/joystick_helper.h"

using namespace hero_test;

namespace {

// Puts simulated fingers on the touchscreen controls and checks what the hero does in the frames
// that follow. The stick's value passes through JoystickHelper to the gamepad's left stick and the
// fire button's press to the right trigger, so the hero is steered by gamepad controls in either
// case. The centres below must agree with the layout in makeControls().
constexpr Vec2 kStickCentre{140, 580}; // 200 x 200 at the bottom left, travel 80 px
constexpr Vec2 kFireCentre{1160, 620}; // 160 x 160 at the bottom right

class TouchHero : public HeroFixture {
  protected:
    // Anchor and pivot share a corner, so the offset is the gap to that corner. On a 1280 x 720
    // screen the stick covers x 40 to 240 and y 480 to 680, which gives the centre (140, 580).
    void makeControls() {
        auto* stickObj = world.createObject("Joystick");
        auto* r = stickObj->addComponent<UiRect>();
        r->anchor = {0, 1};
        r->pivot = {0, 1};
        r->offset = {40, -40};
        r->size = {200, 200};
        stick = stickObj->addComponent<OnScreenStick>();
        helper = stickObj->addComponent<JoystickHelper>();
        helper->controlTypePath = "<Gamepad>/leftStick";
        auto* fireObj = world.createObject("FireButton");
        auto* fr = fireObj->addComponent<UiRect>();
        fr->anchor = {1, 1};
        fr->pivot = {1, 1};
        fr->offset = {-40, -20};
        fr->size = {160, 160};
        fire = fireObj->addComponent<OnScreenButton>();
        fire->controlPath = "<Gamepad>/rightTrigger";
        world.enterScene(stickObj);
        world.enterScene(fireObj);
    }
    // Takes pixels and writes the position as a fraction of the screen. The position goes in
    // before the press, so the press begins at the right place.
    void finger(int i, Vec2 screen) {
        std::string base = "<Touchscreen>/touch" + std::to_string(i) + "/";
        in.setControlValue(base + "position", Vec2{screen.x / kScreenWidth, screen.y / kScreenHeight});
        in.press(base + "press");
    }
    void lift(int i) { in.release("<Touchscreen>/touch" + std::to_string(i) + "/press"); }

    OnScreenStick* stick = nullptr;
    JoystickHelper* helper = nullptr;
    OnScreenButton* fire = nullptr;
};

} // namespace

TEST_F(TouchHero, TheHelperFindsTheStickOnItsOwnObject) {
    makeHero();
    makeControls();
    EXPECT_EQ(helper->joystick.get(), stick);
}

TEST_F(TouchHero, AFingerOnTheStickWalksTheHero) {
    makeHero();
    makeControls();
    Vec2 start = hero->position();
    finger(0, kStickCentre + Vec2{80, -80}); // up and right, clamped to length 1
    run(1.0f);
    EXPECT_NEAR(pc->moveDirection.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(pc->moveDirection.y, 0.7071f, 1e-3f);
    EXPECT_GT(hero->position().x, start.x + 1.5f);
    EXPECT_GT(hero->position().y, start.y + 1.5f);
    EXPECT_TRUE(pc->isFacingRight);
    lift(0);
    run(0.2f);
    EXPECT_EQ(pc->moveDirection, (Vec2{0, 0}));
    EXPECT_EQ(in.lastUsedScheme(), input::ControlScheme::Touch);
}

TEST_F(TouchHero, StickAndFireTogetherWalkAndSwing) {
    makeHero();
    makeControls();
    setStamina(100.0f);
    // Finger 1 holds the stick and finger 0 fires, so neither control may rely on a fixed finger
    // number.
    finger(1, kStickCentre + Vec2{-80, 0});
    run(0.3f);
    finger(0, kFireCentre);
    run(0.1f);
    EXPECT_TRUE(pc->isAttacking);
    EXPECT_TRUE(attackL->activeSelf()) << "walking left, the left hit box shows";
    // One swing costs 25 of the 100 stamina set above.
    EXPECT_EQ(pc->statsROD.currentStamina, 75.0f);
    EXPECT_LT(body->velocity().x, -1.0f);
    lift(0);
    run(0.5f);
    EXPECT_EQ(pc->moveDirection, (Vec2{-1, 0})) << "the stick is still held";
}

TEST_F(TouchHero, AHiddenStickLeavesARealGamepadAlone) {
    makeHero();
    makeControls();
    // The stick is used and let go first, so the helper has already sent a value and then its
    // zero. It must not go on sending that zero over the real gamepad's -0.8.
    finger(0, kStickCentre + Vec2{80, 0});
    run(0.2f);
    lift(0);
    // The player picks up a gamepad: its stick is a device write and hides the touch controls.
    in.setControlValue("<Gamepad>/leftStick", Vec2{0.0f, -0.8f});
    run(0.5f);
    EXPECT_FALSE(stick->shown());
    EXPECT_NEAR(pc->moveDirection.y, -0.8f, 1e-5f);
    EXPECT_EQ(helper->lastSent(), (Vec2{0, 0}));
}
