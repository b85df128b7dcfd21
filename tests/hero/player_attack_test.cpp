// The hero's swing and its three-step combo, driven by the space key on the simulated clock.
#include "tests/hero/hero_fixture.h"

using namespace hero_test;

namespace {

// Swing tests on a hero that the test makes itself with makeHero; setStamina and god mode then
// decide whether its swings can be paid for.
class HeroAttack : public HeroFixture {
  protected:
    /// One short press of space, then frames up to `gap` seconds after the press.
    void swingAndWait(float gap) {
        // The tap's own frames belong to the gap, so three frames come off the wait. Two calls
        // with 0.5 therefore put their presses 0.5 s apart.
        tap("<Keyboard>/space");
        run(gap - 3 * kFrame);
    }
    // The step last given to the animator, which trails the controller's counter: after the first
    // swing this is 0 while pc->comboNum is already 1.
    int comboNum() const { return anim->getInteger("ComboNum"); }
};

} // namespace

TEST_F(HeroAttack, AttackNeedsStaminaStrictlyAboveItsCost) {
    struct Case {
        float stamina;
        bool god;
        bool swings;
        float left;
    };
    // A swing costs 25: 26 leaves 1, while exactly 25 is refused and stays 25.
    const Case cases[] = {
        {25.0f, false, false, 25.0f},
        {26.0f, false, true, 1.0f},
        {25.0f, true, false, 25.0f},
        {26.0f, true, true, 26.0f}, // god mode needs the stamina but spends none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamina << (c.god ? " god" : ""));
        world.clear();
        // Space is still held when a case ends, so the input is reset to make the next press a new
        // one.
        in.reset();
        makeHero();
        setStamina(c.stamina);
        pc->isGodModeOn = c.god;
        press("<Keyboard>/space");
        frame();
        EXPECT_EQ(pc->isAttacking, c.swings);
        EXPECT_EQ(anim->getBool("atkTrigger"), c.swings);
        EXPECT_FLOAT_EQ(pc->statsROD.currentStamina, c.left);
    }
}

TEST_F(HeroAttack, FacingChoosesTheHitBox) {
    struct Case {
        const char* key;
        bool right;
    };
    for (const Case& c : {Case{"<Keyboard>/a", false}, Case{"<Keyboard>/d", true}}) {
        SCOPED_TRACE(c.key);
        world.clear();
        in.reset();
        makeHero();
        setStamina(100.0f);
        // The short tap sets the facing before the swing starts.
        tap(c.key);
        press("<Keyboard>/space");
        frame();
        EXPECT_EQ(attackR->activeSelf(), c.right);
        EXPECT_EQ(attackL->activeSelf(), !c.right);
        EXPECT_FALSE(pc->canMove);
        // 0.35 s is past the swing but inside the recovery, so movement is back before canAttack
        // is.
        run(0.35f);
        EXPECT_FALSE(attackR->activeSelf());
        EXPECT_FALSE(attackL->activeSelf());
        EXPECT_TRUE(pc->canMove);
        EXPECT_FALSE(pc->canAttack) << "still recovering";
        run(1.0f);
        EXPECT_TRUE(pc->canAttack);
    }
}

TEST_F(HeroAttack, ASwingFreezesTheWalkingDirection) {
    makeHero();
    setStamina(100.0f);
    press("<Keyboard>/d");
    run(0.3f);
    press("<Keyboard>/space");
    frame();
    // The key goes up while the swing holds the direction, so (1, 0) remains at 0.1 s and the
    // release shows once the swing is over.
    release("<Keyboard>/d");
    run(0.1f);
    EXPECT_EQ(pc->moveDirection, (Vec2{1, 0})) << "the hero keeps drifting during the swing";
    run(0.3f);
    EXPECT_EQ(pc->moveDirection, (Vec2{0, 0}));
}

TEST_F(HeroAttack, ThreeQuickSwingsRunTheComboAndALateOneStartsAgain) {
    makeHero();
    pc->isGodModeOn = true;
    setStamina(100.0f);
    int seen[4];
    for (int i = 0; i < 3; ++i) {
        tap("<Keyboard>/space");
        // Read before the wait. The next press, 0.5 s after this one, falls inside step 0's window
        // of 0.65 s and step 1's of 1.2 s.
        seen[i] = comboNum();
        run(0.5f - 3 * kFrame);
    }
    run(1.0f); // 1.5 s after the third: step 2's window of 0.9 s has closed
    EXPECT_EQ(comboNum(), 0);
    tap("<Keyboard>/space");
    seen[3] = comboNum();
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[3], 0);
}

TEST_F(HeroAttack, SwingsFurtherApartThanTheWindowStayAtStepZero) {
    makeHero();
    pc->isGodModeOn = true;
    setStamina(100.0f);
    // 0.7 s outlasts step 0's window of 0.65 s, so the second swing counts as a first one.
    swingAndWait(0.7f);
    EXPECT_EQ(comboNum(), 0);
    tap("<Keyboard>/space");
    EXPECT_EQ(comboNum(), 0);
    EXPECT_EQ(pc->comboNum, 1);
}

TEST_F(HeroAttack, AFourthSwingInsideTheLastWindowStartsTheComboAgain) {
    makeHero();
    pc->isGodModeOn = true;
    setStamina(100.0f);
    swingAndWait(0.5f);
    swingAndWait(0.5f);
    swingAndWait(0.5f); // third swing: step 2, its 0.9 s window is open
    ASSERT_EQ(comboNum(), 2);
    // The counter stands one past the last step, 2, so the next swing has to wrap to 0 and leave
    // it at 1.
    ASSERT_EQ(pc->comboNum, 3);
    tap("<Keyboard>/space");
    EXPECT_EQ(comboNum(), 0);
    EXPECT_EQ(pc->comboNum, 1);
    EXPECT_FLOAT_EQ(pc->comboTimerCap, 0.65f);
    // And the combo carries on from there.
    run(0.5f - 3 * kFrame);
    tap("<Keyboard>/space");
    EXPECT_EQ(comboNum(), 1);
}

TEST_F(HeroAttack, TheComboWindowClosesOnItsOwn) {
    makeHero();
    pc->isGodModeOn = true;
    setStamina(100.0f);
    swingAndWait(0.5f);
    tap("<Keyboard>/space");
    ASSERT_EQ(comboNum(), 1);
    run(1.3f); // step 1's window is 1.2 s
    EXPECT_FALSE(pc->isComboTimerRunning);
    EXPECT_EQ(pc->comboNum, 0);
    EXPECT_EQ(comboNum(), 0);
}
