// Perun's and Veles's blessings: the hold, the countdown, the take-off and the two together.
#include "tests/hero/hero_combat_fixture.h"

using namespace hero_test;

namespace {
// Tests of the timed blessings. The start time t0 is taken just before the first blessing is put
// on, so the runUntil limits count from that moment.
class HeroBlessings : public HeroCombatFixture {
  protected:
    /// Both weapons' flags: {electrified, poison}, and they must agree.
    std::pair<bool, bool> charge() const {
        // A mismatch between the two hands fails the test here, so the returned pair, read from
        // the right weapon, speaks for both.
        EXPECT_EQ(weaponL->isElectrified, weaponR->isElectrified);
        EXPECT_EQ(weaponL->isPoison, weaponR->isPoison);
        return {weaponR->isElectrified, weaponR->isPoison};
    }
};
} // namespace

TEST_F(HeroBlessings, ASecondTouchDuringTheBlessingNeitherRepeatsNorExtendsIt) {
    double t0 = world.time.time;
    pc->PutOnPerun();
    runUntil(t0, 2.0);
    pc->PutOnPerun();
    EXPECT_TRUE(pc->isPerunOn);
    // The first touch runs out at 5 s. Had the touch at 2 s restarted the blessing, it would still
    // be on here, until 7 s.
    runUntil(t0, 5.1);
    EXPECT_FALSE(pc->isPerunOn);
    EXPECT_EQ(charge(), std::make_pair(false, false));
}

TEST_F(HeroBlessings, TheHoldKeepsTheHeroStillWhileTheWeaponsAreAlreadyCharged) {
    struct Case {
        float hold;
        double offAt;
    };
    // The blessing's 5 s begin after the hold, so a hold of 1 s moves the end from 5 to 6.
    for (const Case& c : {Case{0.0f, 5.0}, Case{1.0f, 6.0}}) {
        SCOPED_TRACE(c.hold);
        pc->perunSyncDelay = c.hold;
        double t0 = world.time.time;
        pc->PutOnPerun();
        EXPECT_FALSE(pc->canMove);
        EXPECT_TRUE(anim->getBool("buffTrigger"));
        EXPECT_TRUE(anim->getBool("isPowerUpThunder"));
        EXPECT_EQ(charge(), std::make_pair(true, false)) << "charged from the start of the hold";
        frame();
        EXPECT_EQ(pc->canMove, c.hold == 0.0f) << "a hold of 0 lasts one frame";
        runUntil(t0, c.hold + 0.05);
        EXPECT_TRUE(pc->canMove);
        EXPECT_TRUE(anim->getBool("isThunder"));
        runUntil(t0, c.offAt - 0.05);
        EXPECT_TRUE(pc->isPerunOn);
        runUntil(t0, c.offAt + 0.05);
        EXPECT_FALSE(pc->isPerunOn);
        EXPECT_FALSE(anim->getBool("isThunder"));
        EXPECT_EQ(charge(), std::make_pair(false, false));
    }
}

TEST_F(HeroBlessings, CountdownShowsWhatIsLeftOnceASecond) {
    struct Case {
        float cooldown;
        std::vector<std::string> shown;
    };
    // Each tick shows the cooldown less the whole seconds gone: 2.5 gives 1.5, 0.5 and, at 3 s,
    // -0.5, one tick after the take-off at 2.5 s.
    const Case cases[] = {{5.0f, {"4", "3", "2", "1", "0"}}, {2.5f, {"1.5", "0.5", "-0.5"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cooldown);
        pc->velesCooldown = c.cooldown;
        velesLabel->text = "start";
        double t0 = world.time.time;
        pc->PutOnVeles();
        frame();
        EXPECT_EQ(velesLabel->text, "start") << "the label is left alone when the blessing starts";
        std::vector<std::string> seen;
        std::string last = velesLabel->text;
        bool offAtCooldown = false;
        while (world.time.time - t0 < c.cooldown + 1.5) {
            frame();
            // Records changes alone, so a text that stays for many frames gives one entry.
            if (velesLabel->text != last) seen.push_back(last = velesLabel->text);
            // Half a frame to either side picks the frame nearest to 0.05 s after the cooldown.
            if (std::abs(world.time.time - t0 - (c.cooldown + 0.05)) < kFrame * 0.5)
                offAtCooldown = !pc->isVelesOn;
        }
        EXPECT_EQ(seen, c.shown);
        EXPECT_TRUE(offAtCooldown) << "the take-off comes at the cooldown itself";
        // The same hero serves the next case, so this countdown gets time to end before the label
        // is set back to "start".
        run(1.0f);
    }
}

TEST_F(HeroBlessings, TheNewerBlessingWinsTheWeaponsWhileBothRun) {
    double t0 = world.time.time;
    pc->PutOnPerun();
    runUntil(t0, 2.0);
    pc->PutOnVeles();
    EXPECT_EQ(charge(), std::make_pair(false, true)) << "from 2 s the weapons poison";
    EXPECT_FALSE(anim->getBool("isThunder"));
    // Perun runs from 0 to 5 s and Veles from 2 to 7 s, so at 5.05 s just the first has ended.
    runUntil(t0, 5.05);
    EXPECT_FALSE(pc->isPerunOn);
    EXPECT_EQ(charge(), std::make_pair(false, true)) << "Perun's take-off leaves the poison alone";
    EXPECT_TRUE(pc->isVelesOn);
    runUntil(t0, 7.05);
    EXPECT_FALSE(pc->isVelesOn);
    EXPECT_EQ(charge(), std::make_pair(false, false));
}
