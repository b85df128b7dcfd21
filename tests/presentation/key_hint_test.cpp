// The key names beside the action button's picture show only while keys or a pad are used.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "presentation/key_hint.h"
#include "tests/core/test_world.h"

using namespace seven;

// Switches between touch and gamepad input and checks which child objects a KeyHint shows.
// Children listed in keysOnly and touchOnly are always in opposite states here, and the last input
// used decides which are on. The input system's frame has to begin before the world's, which the
// frame lambda sees to.
TEST(KeyHint, KeyNamesShowWithKeysAndPadAndGiveWayToTouch) {
    log::setQuiet(true);
    test::TestWorld world;
    auto& in = world.context().input();
    GameObject* picture = world.createObject("ActionSwing");
    GameObject* key = world.createObject("SwingKey", picture);
    GameObject* touchOnly = world.createObject("TouchLabel", picture);
    auto* hint = picture->addComponent<KeyHint>();
    hint->keysOnly = {Ref<GameObject>(key)};
    hint->touchOnly = {Ref<GameObject>(touchOnly)};
    world.enterScene(picture);
    auto frame = [&] {
        in.beginFrame();
        world.runFrame(1.0f / 60.0f);
    };
    frame();
    EXPECT_TRUE(key->activeSelf()) << "nothing touched yet: the keys are the way to play";
    EXPECT_FALSE(touchOnly->activeSelf());

    in.setControlValue("<Touchscreen>/touch0/position", Vec2{0.5f, 0.5f});
    in.setControlValue("<Touchscreen>/touch0/press", 1.0f);
    frame();
    EXPECT_FALSE(key->activeSelf());
    EXPECT_TRUE(touchOnly->activeSelf());

    // The first touch was never lifted, so the newer input must win over one that is still held.
    in.setControlValue("<Gamepad>/leftStick", Vec2{0.9f, 0.0f});
    frame();
    EXPECT_TRUE(key->activeSelf());
    EXPECT_FALSE(touchOnly->activeSelf());

    // A picture shown again (another action in reach) is right from its first frame.
    picture->setActive(false);
    // A fresh touch arrives while the picture is hidden. No frame runs after it is shown again, so
    // showing it must itself bring the children up to date.
    in.setControlValue("<Touchscreen>/touch1/position", Vec2{0.4f, 0.5f});
    in.setControlValue("<Touchscreen>/touch1/press", 1.0f);
    frame();
    picture->setActive(true);
    EXPECT_FALSE(key->activeSelf());
    world.clear();
}
