// Experience from kills and the level-ups it brings.
#include "tests/hero/hero_combat_fixture.h"

using namespace hero_test;

namespace {
class HeroExperience : public HeroCombatFixture {
  protected:
    // Round numbers for the sums: level 3, a threshold of 1000, and 120 health, low enough for the
    // heal to show.
    void SetUp() override {
        HeroCombatFixture::SetUp();
        pc->heroStats.level = 3.0f;
        pc->heroStats.currentExp = 0.0f;
        pc->heroStats.expToNextLevel = 1000.0f;
        pc->statsROD.currentHealth = 120.0f;
    }
};
} // namespace

TEST_F(HeroExperience, PassingTheThresholdRaisesTheLevelAtOnceAndHealsThreeSecondsLater) {
    pc->GetExp(600.0f);
    EXPECT_FLOAT_EQ(pc->heroStats.level, 3.0f);
    pc->GetExp(400.0f);
    EXPECT_FLOAT_EQ(pc->heroStats.level, 3.0f) << "exactly the threshold is not past it";
    double t0 = world.time.time;
    pc->GetExp(100.0f);
    EXPECT_FLOAT_EQ(pc->heroStats.level, 4.0f);
    EXPECT_TRUE(levelUp->activeSelf());
    // The total stays at 1100 for three seconds after the level is given; the end of the sequence
    // clears it and heals.
    runUntil(t0, 2.95);
    EXPECT_FLOAT_EQ(pc->heroStats.currentExp, 1100.0f);
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 120.0f);
    runUntil(t0, 3.05);
    EXPECT_FALSE(levelUp->activeSelf());
    EXPECT_FLOAT_EQ(pc->heroStats.currentExp, 0.0f) << "nothing above the threshold carries over";
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, pc->statsROD.maxHealth);
}

TEST_F(HeroExperience, TwoKillsInQuickSuccessionCanRaiseTwoLevels) {
    double t0 = world.time.time;
    pc->GetExp(1100.0f);
    runUntil(t0, 1.0);
    // The first 1100 is not cleared until 3 s, so this small kill makes 1130, past 1000 again, and
    // brings a second level.
    pc->GetExp(30.0f);
    EXPECT_FLOAT_EQ(pc->heroStats.level, 5.0f);
    // The second sequence ends at 4 s, so by now both are over and neither has added a further
    // level.
    runUntil(t0, 4.1);
    EXPECT_FLOAT_EQ(pc->heroStats.level, 5.0f);
    EXPECT_FLOAT_EQ(pc->heroStats.currentExp, 0.0f);
}

TEST_F(HeroExperience, ACreatureWithNoExperienceGivesNone) {
    pc->GetExp(0.0f);
    EXPECT_FLOAT_EQ(pc->heroStats.currentExp, 0.0f);
    EXPECT_FLOAT_EQ(pc->heroStats.level, 3.0f);
}
