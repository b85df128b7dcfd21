// The hero hidden in the middle of each of its timed sequences: whatever the sequence had
// switched on is switched off at once, and shown again the hero can do the same thing again.
#include <functional>

#include "tests/hero/hero_combat_fixture.h"

using namespace hero_test;

namespace {
// Hides the hero part-way through a sequence. A case names its own start, its checks after the
// hide and its second attempt; the single test below drives them in the same way.
class HeroHidden : public HeroCombatFixture {
  protected:
    /// A fresh hero for the next case.
    void rebuild() {
        // World and input are emptied before the hero is built anew, so no flag, timer or held key
        // passes from one case to the next.
        world.clear();
        in.reset();
        HeroCombatFixture::SetUp();
    }
};
} // namespace

TEST_F(HeroHidden, EverySequenceCutShortLetsTheHeroDoItAgain) {
    // The hero is hidden between begin and undone, and shown again before again. The lambdas
    // capture by reference, so they work on the hero of the latest rebuild and not on the one
    // present when the table was made.
    struct Case {
        const char* what;
        std::function<void()> begin;  // starts the sequence (and runs into it)
        std::function<void()> undone; // checked right after the hero is hidden
        std::function<void()> again;  // shown again: the same thing works once more
    };
    const Case cases[] = {
        {"swing",
         [&] {
             setStamina(100.0f);
             tap("<Keyboard>/space");
             ASSERT_TRUE(pc->isAttacking);
             ASSERT_TRUE(attackR->activeSelf());
         },
         [&] {
             EXPECT_FALSE(pc->isAttacking);
             EXPECT_TRUE(pc->canMove);
             EXPECT_TRUE(pc->canAttack);
             EXPECT_FALSE(attackR->activeSelf());
             EXPECT_FALSE(attackL->activeSelf());
         },
         [&] {
             run(0.35f); // the swing's own timer runs out
             tap("<Keyboard>/space");
             EXPECT_TRUE(pc->isAttacking);
             EXPECT_TRUE(attackR->activeSelf());
         }},
        {"recovery after a swing",
         [&] {
             setStamina(100.0f);
             tap("<Keyboard>/space");
             // By 0.5 s the swing itself is over but the recovery is not, so canAttack is the flag
             // still held back.
             run(0.5f);
             ASSERT_FALSE(pc->canAttack);
         },
         [&] { EXPECT_TRUE(pc->canAttack); },
         [&] {
             tap("<Keyboard>/space");
             EXPECT_TRUE(pc->isAttacking);
         }},
        {"dash",
         [&] {
             setStamina(100.0f);
             tap("<Keyboard>/d");
             tap("<Keyboard>/shift");
             // 0.3 s falls inside the dash, while gravity is switched off.
             run(0.3f);
             ASSERT_TRUE(pc->isDashing);
             ASSERT_EQ(body->gravityScale, 0.0f);
         },
         [&] {
             EXPECT_FALSE(pc->isDashing);
             EXPECT_TRUE(pc->canDash);
             // A gravity scale left at 0 would stay with the hero after it is shown again.
             EXPECT_EQ(body->gravityScale, kGravity);
         },
         [&] {
             press("<Keyboard>/d");
             frame();
             EXPECT_EQ(pc->moveDirection, (Vec2{1, 0})) << "walks";
             release("<Keyboard>/d");
             tap("<Keyboard>/shift");
             EXPECT_TRUE(pc->isDashing);
         }},
        {"footstep",
         [&] {
             press("<Keyboard>/a");
             run(0.1f);
             // The key is up before the check, so the flag is held by the footstep's own timer and
             // not by walking.
             release("<Keyboard>/a");
             frame();
             ASSERT_TRUE(pc->isStepsAudioPlaying);
         },
         [&] { EXPECT_FALSE(pc->isStepsAudioPlaying); },
         [&] {
             press("<Keyboard>/d");
             run(0.1f);
             EXPECT_TRUE(pc->isStepsAudioPlaying);
             release("<Keyboard>/d");
         }},
        {"stamina regeneration",
         [&] {
             pc->statsROD.maxStamina = 100.0f;
             pc->statsROD.currentStamina = 50.0f;
             frame();
             // This flag reads the other way round from its name: false while a step is pending,
             // true when the next one may begin. Left false by the hide, it would keep
             // regeneration from starting again.
             ASSERT_FALSE(pc->isStaminaReagenActive) << "a step is under way";
         },
         [&] { EXPECT_TRUE(pc->isStaminaReagenActive); },
         [&] {
             float before = pc->statsROD.currentStamina;
             run(0.5f);
             EXPECT_GT(pc->statsROD.currentStamina, before + 5.0f);
         }},
        {"blessing hold",
         [&] {
             // Long enough for 0.3 s to fall inside the hold, when the hero stands still and the
             // weapons are already charged.
             pc->perunSyncDelay = 1.0f;
             pc->PutOnPerun();
             run(0.3f);
             ASSERT_FALSE(pc->canMove);
             ASSERT_TRUE(weaponR->isElectrified);
         },
         [&] {
             EXPECT_TRUE(pc->canMove);
             EXPECT_FALSE(pc->isPerunOn);
             EXPECT_FALSE(weaponL->isElectrified || weaponR->isElectrified);
             EXPECT_FALSE(anim->getBool("isPowerUpThunder"));
         },
         [&] {
             pc->PutOnPerun();
             EXPECT_TRUE(pc->isPerunOn);
             EXPECT_TRUE(weaponR->isElectrified);
         }},
        {"blessing",
         [&] {
             pc->PutOnVeles();
             run(2.0f);
             ASSERT_TRUE(pc->isVelesOn);
             ASSERT_TRUE(anim->getBool("isPoison"));
         },
         [&] {
             EXPECT_FALSE(pc->isVelesOn);
             EXPECT_FALSE(weaponL->isPoison || weaponR->isPoison);
             EXPECT_FALSE(anim->getBool("isPoison"));
         },
         [&] {
             pc->PutOnVeles();
             EXPECT_TRUE(pc->isVelesOn);
             EXPECT_TRUE(weaponR->isPoison);
         }},
        {"level-up",
         [&] {
             // One past the threshold, because reaching it exactly gives no level.
             pc->GetExp(pc->heroStats.expToNextLevel + 1.0f);
             run(1.0f);
             ASSERT_TRUE(levelUp->activeSelf());
         },
         [&] {
             EXPECT_FALSE(levelUp->activeSelf());
             EXPECT_FLOAT_EQ(pc->heroStats.currentExp, 0.0f)
                 << "the level was given; a kill does not give it again";
         },
         [&] {
             float level = pc->heroStats.level;
             // The total is 0 after the hide, so a single point gives no level. Adding the full
             // threshold then makes it one past, which does.
             pc->GetExp(1.0f);
             EXPECT_FLOAT_EQ(pc->heroStats.level, level);
             pc->GetExp(pc->heroStats.expToNextLevel);
             EXPECT_FLOAT_EQ(pc->heroStats.level, level + 1.0f);
             EXPECT_TRUE(levelUp->activeSelf());
         }},
        {"damage number",
         [&] {
             pc->TakeDamage(1.0f);
             ASSERT_EQ(numbersShown(), 1);
         },
         [&] { EXPECT_EQ(numbersShown(), 0); },
         [&] {
             pc->TakeDamage(1.0f);
             EXPECT_EQ(numbersShown(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        c.begin();
        // A failed ASSERT inside a lambda leaves the lambda and not the test, so the loop has to
        // be ended here.
        if (HasFatalFailure()) return;
        hero->setActive(false);
        // The sequences themselves must be gone. Resetting just their flags would let an old timer
        // act on the hero later.
        EXPECT_EQ(pc->runningSequences(), 0);
        c.undone();
        // Time passes while the hero is hidden, so a timer that had survived would get its chance
        // to disturb the state.
        run(2.0f);
        hero->setActive(true);
        // The shown hero gets one frame of updates before the case acts on it.
        frame();
        c.again();
    }
}
