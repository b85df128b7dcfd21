// The "Get ready" countdown with its device hint, and a banner that fades away.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/label.h"
#include "presentation/battle_cues.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {
constexpr float kDt = 1.0f / 60.0f;
void run(test::TestWorld& w, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
        w.context().input().beginFrame(w.time.unscaledTime + kDt);
        w.runFrame(kDt);
    }
}
} // namespace

TEST(BattleCues, GetReadyCountsDownTheHoldWithTheHintForTheDeviceInUse) {
    test::TestWorld world;
    GameObject* panel = world.createObject("GetReady");
    panel->addComponent<GetReady>()->holdFor = 4.0f;
    auto* count = world.createObject("Count", panel)->addComponent<Label>();
    auto* hint = world.createObject("Hint", panel)->addComponent<Label>();
    world.enterScene(panel);
    struct Case {
        float at;
        const char* count;
        input::ControlScheme scheme;
    };
    const Case cases[] = {
        {0.5f, "Get ready  4", input::ControlScheme::KeyboardMouse},
        {1.5f, "Get ready  3", input::ControlScheme::Touch},
        {3.9f, "Get ready  1", input::ControlScheme::Gamepad},
    };
    float t = 0.0f;
    for (const auto& c : cases) {
        world.context().input().setLastUsedScheme(c.scheme);
        run(world, c.at - t);
        t = c.at;
        EXPECT_EQ(count->text, c.count);
        EXPECT_EQ(hint->text, GetReady::hintFor(static_cast<int>(c.scheme)));
        EXPECT_TRUE(panel->activeSelf());
    }
    run(world, 0.2f);
    EXPECT_FALSE(panel->activeSelf()) << "gone when the hold ends";
    EXPECT_NE(GetReady::hintFor(0), GetReady::hintFor(2));
}

TEST(BattleCues, ABannerFadesAfterItsTimeAndShowsWholeWhenShownAgain) {
    test::TestWorld world;
    GameObject* banner = world.createObject("Banner");
    auto* fade = banner->addComponent<FadeAway>();
    fade->showFor = 2.0f;
    fade->fadeFor = 1.0f;
    auto* text = world.createObject("Text", banner)->addComponent<Label>();
    text->color = {1, 1, 1, 0.8f};
    world.enterScene(banner);
    run(world, 1.9f);
    EXPECT_FLOAT_EQ(text->color.a, 0.8f);
    run(world, 0.6f);
    EXPECT_NEAR(text->color.a, 0.4f, 0.03f) << "half way through the fade";
    run(world, 0.6f);
    EXPECT_FALSE(banner->activeSelf());
    banner->setActive(true);
    EXPECT_FLOAT_EQ(text->color.a, 0.8f);
    run(world, 1.0f);
    EXPECT_TRUE(banner->activeSelf()) << "its time starts again";
}
