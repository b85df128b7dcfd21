// The "Get ready" countdown with its device hint, and a banner that fades away.
#include <gtest/gtest.h>

#include "data/settings.h"
#include "engine/input/input_system.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "hero/player_controller.h"
#include "presentation/battle_cues.h"
#include "presentation/blessing_badge.h"
#include "tests/core/test_world.h"
#include "tests/hero/hero_fixture.h"
#include "tests/render/recording_canvas.h"

using namespace seven;

namespace {
constexpr float kDt = 1.0f / 60.0f;
void run(test::TestWorld& w, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
        // Input goes first and gets the time the world is about to reach, so both count the same
        // frame.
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
    // Seconds left are rounded up: 4 - 0.5 = 3.5 shows 4, 2.5 shows 3 and 0.1 shows 1. The times
    // count from the start and must rise, as the loop runs only the difference.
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
    // 3.9 + 0.2 = 4.1 s, just past the 4 s hold.
    run(world, 0.2f);
    EXPECT_FALSE(panel->activeSelf()) << "gone when the hold ends";
    // The loop compares the hint with hintFor itself, so this makes sure that these two schemes do
    // not share one text.
    EXPECT_NE(GetReady::hintFor(0), GetReady::hintFor(2));
}

TEST(BattleCues, AKeyHintNamesOnlyKeysOfTheDeviceInUse) {
    test::TestWorld world;
    GameObject* obj = world.createObject("KeyHint");
    auto* label = obj->addComponent<Label>();
    label->text = "Esc quits";
    obj->addComponent<DeviceHint>()->keyboard = "Esc quits";
    world.enterScene(obj);
    // Touch comes first to show that the label's starting text is cleared, and the keyboard after
    // it to show that the text comes back.
    const std::pair<input::ControlScheme, const char*> cases[] = {
        {input::ControlScheme::Touch, ""},
        {input::ControlScheme::KeyboardMouse, "Esc quits"},
        {input::ControlScheme::Gamepad, ""},
    };
    for (const auto& [scheme, text] : cases) {
        world.context().input().setLastUsedScheme(scheme);
        run(world, kDt);
        EXPECT_EQ(label->text, text) << static_cast<int>(scheme);
    }
}

TEST(BattleCues, ABannerFadesAfterItsTimeAndShowsWholeWhenShownAgain) {
    test::TestWorld world;
    GameObject* banner = world.createObject("Banner");
    auto* fade = banner->addComponent<FadeAway>();
    fade->showFor = 2.0f;
    fade->fadeFor = 1.0f;
    auto* text = world.createObject("Text", banner)->addComponent<Label>();
    // An alpha below 1 shows that the fade scales the text's own value: at 1.9 + 0.6 = 2.5 s half
    // of the 1 s fade is over, and 0.8 * 0.5 = 0.4 is left.
    text->color = {1, 1, 1, 0.8f};
    world.enterScene(banner);
    run(world, 1.9f);
    EXPECT_FLOAT_EQ(text->color.a, 0.8f);
    run(world, 0.6f);
    EXPECT_NEAR(text->color.a, 0.4f, 0.03f) << "half way through the fade";
    run(world, 0.6f);
    EXPECT_FALSE(banner->activeSelf());
    banner->setActive(true);
    // No frame runs in between, so showing the banner has to restore the alpha at once.
    EXPECT_FLOAT_EQ(text->color.a, 0.8f);
    // One second is inside the 2 s of the new showing; with the old clock still counting, the
    // banner would be hidden again.
    run(world, 1.0f);
    EXPECT_TRUE(banner->activeSelf()) << "its time starts again";
}

namespace {
class BlessingPlace : public hero_test::HeroFixture {};
} // namespace

TEST_F(BlessingPlace, EachGodsBadgeShowsOnlyWhileItsBlessingIsOn) {
    makeHero();
    auto badge = [&](const char* god) {
        GameObject* o = world.createObject(std::string(god) + "CD");
        auto* r = o->addComponent<UiRect>();
        r->anchor = r->pivot = {0, 0};
        r->size = {110, 44};
        o->addComponent<Label>()->text = "12";
        auto* b = o->addComponent<BlessingBadge>();
        b->god = god;
        world.enterScene(o);
        return b;
    };
    BlessingBadge* perun = badge("Perun");
    BlessingBadge* veles = badge("Veles");
    struct Case {
        bool perunOn, velesOn;
    };
    // All four combinations, then both off again, so a badge that has been shown must also go
    // away.
    for (Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        pc->isPerunOn = c.perunOn;
        pc->isVelesOn = c.velesOn;
        frame();
        EXPECT_EQ(perun->on(), c.perunOn);
        EXPECT_EQ(veles->on(), c.velesOn);
        EXPECT_EQ(perun->gameObject().getComponent<Label>()->enabled, c.perunOn)
            << "the seconds hide with it";
        test::RecordingCanvas canvas;
        perun->draw(canvas);
        // The drawing goes to a recording canvas, and a badge that is off must leave no triangles
        // in it.
        EXPECT_EQ(canvas.triangles.empty(), !c.perunOn);
    }
}
