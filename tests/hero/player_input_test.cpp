// The hero driven by devices: which presses reach its handlers, and what walking, facing,
// dashing and stamina do with them, on the simulated clock.
#include "tests/hero/hero_fixture.h"

#include "engine/input/input_action.h"

using namespace hero_test;

namespace {

// The tests here hold two measures side by side: the counters show how often an action performed,
// while stamina and the state flags show what the hero did with it. Presses and releases are
// followed by frame() or run() before anything is read, since the hero reacts while the clock
// advances.
class HeroInput : public HeroFixture {
  protected:
    /// Counts the performs of one of the hero's actions (its handler runs on each).
    int* countPerforms(input::InputAction* action) {
        // The handler keeps this address, so the slots live in a fixed member array that never
        // moves. Each call takes a new slot, which gives a test at most four counters.
        auto* n = &counts[countUsed++];
        *n = 0;
        action->performed += [n](const input::CallbackContext&) { ++*n; };
        return n;
    }
    int counts[4] = {};
    int countUsed = 0;
};

} // namespace

// Fire performs on both edges of the key, and each accepted swing costs 25: 100, then 75, then 50.
// Stamina is frozen so that regeneration during the half second of holding can't blur the exact
// values.
TEST_F(HeroInput, FireRunsAtPressAndAgainAtRelease) {
    makeHero();
    int* fires = countPerforms(pc->fire);
    freezeStamina(100.0f);
    press("<Keyboard>/space");
    frame();
    EXPECT_EQ(*fires, 1);
    EXPECT_EQ(pc->statsROD.currentStamina, 75.0f);
    // Held past the 0.3 s guard, the release swings a second time.
    run(0.5f);
    release("<Keyboard>/space");
    frame();
    EXPECT_EQ(*fires, 2);
    EXPECT_EQ(pc->statsROD.currentStamina, 50.0f);
}

TEST_F(HeroInput, AQuickTapSwingsOnceBecauseTheReleaseIsGuarded) {
    makeHero();
    int* fires = countPerforms(pc->fire);
    setStamina(100.0f);
    tap("<Keyboard>/space");
    // Both edges still perform; the guard refuses the swing, not the event, so only one cost of 25
    // is taken.
    EXPECT_EQ(*fires, 2);
    EXPECT_EQ(pc->statsROD.currentStamina, 75.0f);
}

// Three taps give two performs each, so 6, but one swing each, so 75 stamina. The 0.4 s pauses
// outlast the 0.3 s guard, which would otherwise refuse the next press.
TEST_F(HeroInput, GamepadTriggerAndSpaceBothFireWhateverWasUsedLast) {
    makeHero();
    freezeStamina(1000.0f);
    int* fires = countPerforms(pc->fire);
    tap("<Gamepad>/rightTrigger");
    run(0.4f);
    tap("<Keyboard>/space");
    run(0.4f);
    tap("<Gamepad>/rightTrigger");
    EXPECT_EQ(*fires, 6);
    EXPECT_EQ(pc->statsROD.currentStamina, 1000.0f - 3 * 25.0f);
}

TEST_F(HeroInput, HeldShiftDashesOnceAndQHealsOnce) {
    makeHero();
    int* dashes = countPerforms(pc->dash);
    int* heals = countPerforms(pc->heal);
    press("<Keyboard>/shift");
    // Longer than a dash and its cooldown together, so a key that repeated while held would be
    // counted again.
    run(2.5f);
    EXPECT_EQ(*dashes, 1);
    release("<Keyboard>/shift");
    frame();
    EXPECT_EQ(*dashes, 1);
    tap("<Keyboard>/q");
    EXPECT_EQ(*heals, 1);
}

TEST_F(HeroInput, WAndUpArrowTogetherGiveOneDirection) {
    makeHero();
    press("<Keyboard>/w");
    frame();
    // A copy, so the later checks compare with the one-key direction and not with the live field.
    Vec2 alone = pc->moveDirection;
    press("<Keyboard>/upArrow");
    frame();
    EXPECT_EQ(alone, (Vec2{0, 1}));
    EXPECT_EQ(pc->moveDirection, alone);
    release("<Keyboard>/w");
    frame();
    EXPECT_EQ(pc->moveDirection, alone) << "the arrow still holds the direction";
    release("<Keyboard>/upArrow");
    frame();
    EXPECT_EQ(pc->moveDirection, (Vec2{0, 0}));
}

TEST_F(HeroInput, ADeactivatedHeroGetsNothing) {
    makeHero();
    setStamina(100.0f);
    // Switched off before the presses, and the keys stay down until the end of the test.
    hero->setActive(false);
    press("<Keyboard>/space");
    press("<Keyboard>/shift");
    press("<Keyboard>/q");
    press("<Keyboard>/d");
    run(0.5f);
    EXPECT_EQ(pc->statsROD.currentStamina, 100.0f);
    EXPECT_FALSE(pc->isAttacking);
    EXPECT_FALSE(pc->isDashing);
    EXPECT_EQ(pc->moveDirection, (Vec2{0, 0}));
    // Back on, the held keys count only once pressed again; walking is read at once.
    hero->setActive(true);
    frame();
    frame();
    EXPECT_FALSE(pc->isAttacking);
    EXPECT_FALSE(pc->isDashing);
    EXPECT_EQ(pc->moveDirection, (Vec2{1, 0}));
}

// The cost is 15: exactly 15 is refused and left untouched, while 15.5 passes and leaves 0.5.
TEST_F(HeroInput, DashNeedsStaminaStrictlyAboveItsCost) {
    struct Case {
        float stamina;
        bool dashes;
        float left;
    };
    const Case cases[] = {{15.0f, false, 15.0f}, {15.5f, true, 0.5f}, {100.0f, true, 85.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamina);
        // Without a fresh start, the dash, cooldown or held key of one case would decide the next.
        world.clear();
        in.reset();
        makeHero();
        setStamina(c.stamina);
        tap("<Keyboard>/shift");
        EXPECT_EQ(pc->isDashing, c.dashes);
        EXPECT_EQ(anim->getBool("Dash"), c.dashes);
        EXPECT_FLOAT_EQ(pc->statsROD.currentStamina, c.left);
    }
}

TEST_F(HeroInput, DashThrowsTheBodyForOneSecondThenRestoresGravity) {
    makeHero();
    setStamina(100.0f);
    // A direction has to be held before the dash, which otherwise has no speed.
    press("<Keyboard>/d");
    run(0.5f);
    press("<Keyboard>/shift");
    frame();
    ASSERT_TRUE(pc->isDashing);
    EXPECT_EQ(body->gravityScale, 0.0f);
    run(0.5f);
    EXPECT_NEAR(body->velocity().x, 25.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f);
    // Steering during the dash changes nothing.
    release("<Keyboard>/d");
    press("<Keyboard>/w");
    run(0.3f);
    EXPECT_NEAR(body->velocity().x, 25.0f, 1e-3f);
    // Time since the dash began is now 0.5 + 0.3 + 0.3 = 1.1 s, just past its one second.
    run(0.3f);
    EXPECT_FALSE(pc->isDashing);
    EXPECT_EQ(body->gravityScale, kGravity);
    EXPECT_FALSE(pc->canDash) << "cooling down";
    run(1.0f);
    EXPECT_TRUE(pc->canDash);
}

TEST_F(HeroInput, ADashWithoutInputStandsStill) {
    makeHero();
    setStamina(100.0f);
    tap("<Keyboard>/shift");
    run(0.5f);
    EXPECT_TRUE(pc->isDashing);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
}

TEST_F(HeroInput, RegenerationStopsAtTheMaximum) {
    makeHero();
    pc->statsROD.maxStamina = 100.0f;
    pc->statsROD.currentStamina = 99.0f;
    // At 30 a second this could add 9 and reach 108, so the cap is really met.
    run(0.3f);
    EXPECT_EQ(pc->statsROD.currentStamina, 100.0f);
    pc->statsROD.currentStamina = 40.0f;
    run(1.0f);
    // Up to 30 a second, a little less because each step starts on the frame after the last.
    EXPECT_GT(pc->statsROD.currentStamina, 60.0f);
    EXPECT_LE(pc->statsROD.currentStamina, 70.0f);
}

TEST_F(HeroInput, WalkingSidewaysTurnsTheFigureAndPlaysSteps) {
    makeHero();
    press("<Keyboard>/a");
    run(0.2f);
    EXPECT_EQ(figure->transform.localScale, (Vec2{-0.1f, 0.1f}));
    EXPECT_FALSE(pc->isFacingRight);
    EXPECT_TRUE(pc->isStepsAudioPlaying);
    release("<Keyboard>/a");
    press("<Keyboard>/rightArrow");
    run(0.2f);
    EXPECT_EQ(figure->transform.localScale, (Vec2{0.1f, 0.1f}));
    EXPECT_TRUE(pc->isFacingRight);
    // The walk is a soft follow of the input toward 5 units per second.
    run(1.0f);
    // Velocity only approaches 5, hence the tolerance; the animator values are that velocity
    // divided by 5.
    EXPECT_NEAR(body->velocity().x, 5.0f, 0.05f);
    EXPECT_NEAR(anim->getFloat("Speed"), 1.0f, 0.02f);
    EXPECT_NEAR(anim->getFloat("Horizontal"), 1.0f, 0.02f);
}

TEST_F(HeroInput, WalkingUpKeepsTheFacingAndPlaysNoSteps) {
    makeHero();
    // Turns the hero left first, so a walk upwards that reset the facing would show.
    tap("<Keyboard>/a");
    run(0.7f); // the footstep of the turn is over
    ASSERT_FALSE(pc->isStepsAudioPlaying);
    press("<Keyboard>/w");
    // Checked on each frame, because a short step sound could be over before a single check at the
    // end.
    for (int i = 0; i < 60; ++i) {
        frame();
        ASSERT_FALSE(pc->isStepsAudioPlaying) << "frame " << i;
    }
    EXPECT_FALSE(pc->isFacingRight);
    EXPECT_EQ(figure->transform.localScale, (Vec2{-0.1f, 0.1f}));
    EXPECT_GT(body->velocity().y, 4.0f);
    EXPECT_NEAR(anim->getFloat("Vertical"), body->velocity().y / 5.0f, 1e-4f);
}
