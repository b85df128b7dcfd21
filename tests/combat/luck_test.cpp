// The luck accumulator: lucky tries come at a steady rate, and the test panel shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/luck.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

struct LuckFixture : ::testing::Test {
    test::TestWorld world;
    Luck* make(int base) {
        GameObject* o = world.createObject("Luck");
        Luck* l = o->addComponent<Luck>();
        l->baseLuck = base;
        world.enterScene(o);
        return l;
    }
};

} // namespace

TEST_F(LuckFixture, ChanceClimbsAfterMissesAndDropsAfterAHit) {
    // baseLuck 20: after a lucky try at 20 the chance is -60, and the next four tries (at -60,
    // -40, -20, 0) can never be lucky; a run of misses climbs 20, 40, 60, 80, 100 and the try
    // at 100 is always lucky.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        world.context().seedRandom(seed);
        Luck* l = make(20);
        ASSERT_EQ(l->currentLuck, 20);
        int misses = 0;
        for (int i = 0; i < 60; ++i) {
            int before = l->currentLuck;
            bool lucky = l->IsLuckyThisTime();
            if (before <= 0) {
                EXPECT_FALSE(lucky) << "chance " << before;
            }
            if (before >= 100) {
                EXPECT_TRUE(lucky) << "chance " << before;
            }
            EXPECT_EQ(l->currentLuck, lucky ? before - 80 : std::min(before + 20, 100));
            misses = lucky ? 0 : misses + 1;
            // Four sure misses after a hit, then at most four more before the sure hit at 100.
            EXPECT_LE(misses, 8);
        }
        world.clear();
    }
}

TEST_F(LuckFixture, TheEndsOfTheRange) {
    struct Case {
        int base;
        bool alwaysLucky;
        int step; // change of currentLuck per try
    };
    for (Case c : {Case{0, false, 0}, Case{100, true, 0}, Case{150, true, 50}}) {
        world.context().seedRandom(7);
        Luck* l = make(c.base);
        for (int i = 0; i < 300; ++i) {
            int before = l->currentLuck;
            EXPECT_EQ(l->IsLuckyThisTime(), c.alwaysLucky) << "base " << c.base << " try " << i;
            EXPECT_EQ(l->currentLuck, before + c.step) << "base " << c.base;
            if (c.step) l->currentLuck = c.base; // keep 150 from climbing for ever
        }
        world.clear();
    }
}

TEST_F(LuckFixture, OverManyTriesTheShareIsTheBaseLuck) {
    world.context().seedRandom(3);
    for (int base : {5, 20, 25, 50}) {
        Luck* l = make(base);
        int lucky = 0;
        constexpr int kTries = 20000;
        for (int i = 0; i < kTries; ++i)
            lucky += l->IsLuckyThisTime() ? 1 : 0;
        EXPECT_NEAR(static_cast<double>(lucky) / kTries, base / 100.0, 0.01) << "base " << base;
        world.clear();
    }
}

TEST_F(LuckFixture, ThePanelShowsTheValuesAndRefreshesOnChange) {
    world.context().seedRandom(11);
    GameObject* panel = world.createObject("LuckPanel");
    auto label = [&](const char* n) {
        GameObject* o = world.createObject(n, panel);
        return o->addComponent<Label>();
    };
    Label* base = label("Base");
    Label* current = label("Current");
    Label* damage = label("Damage");
    Label* output = label("Output");
    Button* button = world.createObject("Simulate", panel)->addComponent<Button>();
    Luck* luck = panel->addComponent<Luck>();
    luck->baseLuck = 20;
    LuckTest* t = panel->addComponent<LuckTest>();
    t->txtBaseLuck = Ref<Label>(base);
    t->txtCurrentLuck = Ref<Label>(current);
    t->txtBaseDamage = Ref<Label>(damage);
    t->txtDamageOutput = Ref<Label>(output);
    t->btnSimulate = Ref<Button>(button);
    world.enterScene(panel);
    world.runFrame(0.02f);
    EXPECT_EQ(base->text, "20");
    EXPECT_EQ(current->text, "20");
    EXPECT_EQ(damage->text, "20");

    std::string last = current->text;
    for (int i = 0; i < 20; ++i) {
        button->click();
        EXPECT_TRUE(output->text == "20" || output->text == "40") << output->text;
        EXPECT_NE(current->text, last) << "every try moves the chance";
        EXPECT_EQ(current->text, std::to_string(luck->currentLuck));
        last = current->text;
    }

    // Values changed while the panel runs show on the next frame, without a click.
    t->baseDamage = 35;
    luck->baseLuck = 45;
    world.runFrame(0.02f);
    EXPECT_EQ(damage->text, "35");
    EXPECT_EQ(base->text, "45");
}

TEST_F(LuckFixture, APanelWithoutLuckSaysSoAndDoesNothing) {
    test::LogCapture log;
    GameObject* panel = world.createObject("LuckPanel");
    Button* button = world.createObject("Simulate", panel)->addComponent<Button>();
    LuckTest* t = panel->addComponent<LuckTest>();
    t->btnSimulate = Ref<Button>(button);
    world.enterScene(panel);
    world.runFrame(0.02f);
    button->click();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.front().find("has no Luck"), std::string::npos);
}
