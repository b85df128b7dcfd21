// The creature's wounds, death, poison and electricity, on the simulated clock.
#include <cmath>
#include <functional>

#include "engine/core/content_dir.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "tests/combat/combat_fixture.h"

using namespace combat_test;

namespace {

class EnemyDamage : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        director = makeDirector();
        makeHero();
        pc->heroStats.currentExp = 0.0f;
    }
    /// An enemy far from the hero (it never attacks), after its first frame.
    EnemyController* enemy(int maxHealth, int expGive = 10) {
        // Made with an agent, because the slow and the stop at death are read from pathAgent. The
        // frame after it lets the creature set itself up before a test hurts it.
        EnemyController* ec = makeEnemy(kind(maxHealth, 5, 1, 2, expGive), {8.0f, 0.0f}, true);
        frame();
        return ec;
    }
    /// Runs frames until `seconds` of game time have passed since `from`.
    void runUntil(double from, double seconds) {
        // Counting from a fixed start lets a test call this repeatedly without adding up the
        // overshoot of each call. The small tolerance keeps rounding in the summed time from
        // costing an extra frame.
        while (world.time.time - from < seconds - 1e-6)
            frame();
    }
    KillCounter* director = nullptr;
};

} // namespace

TEST_F(EnemyDamage, DiesOnTheBlowThatTakesHealthBelowOne) {
    struct Case {
        std::vector<float> blows;
        bool dies;
        float health;
    };
    // From 30 health, blows of 30 leave 0 and kill, 29 leave exactly 1 and do not, and a further
    // 0.5 leaves 0.5, which kills although it is above zero.
    const Case cases[] = {
        {{12, 12, 6}, true, 0.0f},
        {{12, 12, 5}, false, 1.0f},
        {{12, 12, 5, 0.5f}, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blows.size());
        EnemyController* ec = enemy(30);
        // The director outlives the cases, so kills are compared as a difference.
        int killsBefore = director->kills;
        for (float b : c.blows)
            ec->TakeDamage(b);
        EXPECT_EQ(ec->isDead, c.dies);
        EXPECT_FLOAT_EQ(ec->CurrentHealth, c.health);
        EXPECT_EQ(director->kills - killsBefore, c.dies ? 1 : 0);
    }
}

// A blow of 0 still logs a line and replaces the number shown. The three blows add up to 14.5,
// which leaves 85.5 of 100.
TEST_F(EnemyDamage, AWoundLogsShowsItsNumberAndFlashes) {
    EnemyController* ec = enemy(100);
    logged.clear();
    ec->TakeDamage(12.0f);
    ec->TakeDamage(2.5f);
    ec->TakeDamage(0.0f);
    ASSERT_GE(logged.size(), 3u);
    EXPECT_EQ(logged[0], "i hit it for: 12");
    EXPECT_EQ(logged[1], "i hit it for: 2.5");
    EXPECT_EQ(logged[2], "i hit it for: 0");
    EXPECT_EQ(ec->dmgTakenText->text, "0");
    EXPECT_FLOAT_EQ(ec->CurrentHealth, 85.5f);
    EXPECT_TRUE(ec->animator->getBool("isDamage"));
    // The flash starts in the frame of the blow.
    frame();
    Color over = ec->body->getComponent<SpriteRenderer>()->getColorProperty("_Overcolor");
    EXPECT_GT(over.r, 0.0f);
}

TEST_F(EnemyDamage, DeathCountsGivesExperienceOnceAndRemovesTheEnemyFourSecondsLater) {
    EnemyController* ec = enemy(20, 35);
    // The creature is destroyed before the test ends, so its removal is asked of this Ref and not
    // of ec, which must not be used after that.
    Ref<GameObject> obj(&ec->gameObject());
    double t0 = world.time.time;
    ec->TakeDamage(25.0f);
    EXPECT_TRUE(ec->isDead);
    EXPECT_FALSE(ec->canMove);
    EXPECT_FALSE(ec->pathAgent->canMove);
    EXPECT_TRUE(ec->deathVFX->activeSelf());
    EXPECT_FALSE(ec->animator->getBool("isMoving"));
    EXPECT_TRUE(ec->animator->getBool("isDead"));
    EXPECT_TRUE(ec->animator->getBool("die"));
    EXPECT_EQ(director->kills, 1);
    EXPECT_FLOAT_EQ(pc->heroStats.currentExp, 35.0f);

    // Blows, poison and thunder in the last 4 s change nothing and say nothing.
    logged.clear();
    ec->TakeDamage(10.0f);
    ec->GetPoisoned();
    ec->GetElectrified();
    // Called twice because only a later electric blow can bring thunder, whose 20 damage would
    // show in the health.
    ec->GetElectrified();
    runUntil(t0, 3.9);
    ASSERT_TRUE(obj);
    EXPECT_EQ(countLogged("i hit it for: "), 0);
    EXPECT_EQ(director->kills, 1);
    EXPECT_FLOAT_EQ(pc->heroStats.currentExp, 35.0f);
    // Health is not held at zero: 20 - 25 gives -5, and it must still be -5 here.
    EXPECT_FLOAT_EQ(ec->CurrentHealth, -5.0f);
    runUntil(t0, 4.05);
    EXPECT_FALSE(obj);
}

// The blow at 0 s hides the panel at 2 s even though a second blow at 1 s would have kept it until
// 3 s. A later blow does not extend the time.
TEST_F(EnemyDamage, DamagePanelShowsAfterTheFirstBlowAndHidesTwoSecondsLater) {
    EnemyController* ec = enemy(500);
    double t0 = world.time.time;
    ec->TakeDamage(5.0f);
    EXPECT_FALSE(ec->dmgNums->activeSelf()) << "a wait of 0 lasts until a later frame";
    frame();
    EXPECT_TRUE(ec->dmgNums->activeSelf());
    runUntil(t0, 1.0);
    ec->TakeDamage(5.0f);
    runUntil(t0, 1.95);
    EXPECT_TRUE(ec->dmgNums->activeSelf());
    runUntil(t0, 2.05);
    EXPECT_FALSE(ec->dmgNums->activeSelf()) << "the first blow's panel time ends it";
}

// The series begun at 0 s ticks at 2, 4, 6, 8 and 10 s, the one begun at 1 s at 3, 5, 7, 9 and 11
// s. Ten ticks of 10 take 1000 down to 900.
TEST_F(EnemyDamage, PoisonTicksEveryTwoSecondsAndOverlappingSeriesEachDealFive) {
    EnemyController* ec = enemy(1000);
    double t0 = world.time.time;
    ec->GetPoisoned();
    EXPECT_TRUE(ec->isPoisoned);
    EXPECT_TRUE(ec->poisonGO->activeSelf());
    EXPECT_EQ(ec->numOfPoisonStacks, 5);
    std::vector<double> ticks;
    // Both start at the value that fails, so the test cannot pass if no tick is seen near 10 s.
    bool hiddenAt10 = false, poisonedAfter = true;
    float last = ec->CurrentHealth;
    while (world.time.time - t0 < 12.0) {
        // Half a frame either side of 1 s picks out a single frame for the second dose.
        if (std::abs(world.time.time - t0 - 1.0) < kFrame * 0.5) ec->GetPoisoned();
        frame();
        if (ec->CurrentHealth != last) {
            EXPECT_FLOAT_EQ(last - ec->CurrentHealth, 10.0f);
            ticks.push_back(world.time.time - t0);
            last = ec->CurrentHealth;
            double since = world.time.time - t0;
            // The window takes in the tick at 10 s but not those at 9 and 11 s. One tick is still
            // to come when the flag and picture go off.
            if (std::abs(since - 10.0) < 0.05) {
                hiddenAt10 = !ec->poisonGO->activeSelf();
                poisonedAfter = ec->isPoisoned;
            }
        }
    }
    const double expected[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_EQ(ticks.size(), 10u);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], expected[i], 1.5 * kFrame) << i;
    EXPECT_TRUE(hiddenAt10) << "the first series to end hides the effect";
    EXPECT_FALSE(poisonedAfter);
    EXPECT_FLOAT_EQ(ec->CurrentHealth, 900.0f);
}

TEST_F(EnemyDamage, PoisonTicksCanKill) {
    EnemyController* ec = enemy(15);
    ec->GetPoisoned();
    // Ticks at 2 and 4 s take 15 to 5 and then to -5, so the second one kills.
    run(4.1f);
    EXPECT_TRUE(ec->isDead);
    EXPECT_EQ(director->kills, 1);
}

TEST_F(EnemyDamage, FirstElectricBlowSlowsForFiveSecondsWithoutThunder) {
    EnemyController* ec = enemy(1000);
    // Differs from both the slowed speed of 0.5 and the final speed of 1, so either change can be
    // seen.
    ec->pathAgent->maxSpeed = 3.0f;
    double t0 = world.time.time;
    // Were thunder possible on a first blow at about even odds, 50 tries would almost surely show
    // it. No frame runs between them, so their timers all end together at 5 s.
    for (int i = 0; i < 50; ++i) {
        ec->isElectrified = false; // every one of these is a first blow
        ec->GetElectrified();
    }
    EXPECT_FLOAT_EQ(ec->CurrentHealth, 1000.0f);
    EXPECT_TRUE(ec->isElectrified);
    EXPECT_TRUE(ec->electrifiedGO->activeSelf());
    EXPECT_FLOAT_EQ(ec->pathAgent->maxSpeed, 0.5f);
    runUntil(t0, 4.9);
    EXPECT_FLOAT_EQ(ec->pathAgent->maxSpeed, 0.5f);
    runUntil(t0, 5.05);
    EXPECT_FALSE(ec->isElectrified);
    EXPECT_FALSE(ec->electrifiedGO->activeSelf());
    EXPECT_FLOAT_EQ(ec->pathAgent->maxSpeed, 1.0f) << "the speed after the effect is 1, whatever it was";
}

TEST_F(EnemyDamage, LaterElectricBlowsBringThunderAboutHalfTheTime) {
    // The template holds nothing but a name, which is how the strikes are counted below.
    world.context().templates().add("test/thunder", nlohmann::json{{"name", "Thunder"}});
    EnemyController* ec = enemy(100000);
    ec->thundeStrike.path = "test/thunder";
    // This first blow brings no thunder, so each of the 400 that follow is a later one. Even 400
    // strikes would take only 8000 health, and the creature lives throughout.
    ec->GetElectrified();
    const int blows = 400;
    for (int i = 0; i < blows; ++i)
        ec->GetElectrified();
    // This local hides the fixture's own made, which counts enemies.
    int made = 0;
    for (const auto& o : world.objects())
        if (o->name == "Thunder" && !o->removed()) ++made;
    float dealt = 100000.0f - ec->CurrentHealth;
    EXPECT_FLOAT_EQ(dealt, 20.0f * static_cast<float>(made)) << "each strike deals 20";
    // Even odds give about 200 strikes with a standard deviation of 10, so the limits of 160 and
    // 240 lie four deviations out and a chance failure is very rare.
    EXPECT_GT(made, blows * 0.4);
    EXPECT_LT(made, blows * 0.6);
}

TEST_F(EnemyDamage, TheEarliestElectricTimerEndsTheEffect) {
    EnemyController* ec = enemy(100000);
    double t0 = world.time.time;
    ec->GetElectrified();
    runUntil(t0, 3.0);
    ec->GetElectrified();
    runUntil(t0, 5.05);
    EXPECT_FALSE(ec->isElectrified) << "the first timer ends it although a later blow came";
    EXPECT_FLOAT_EQ(ec->pathAgent->maxSpeed, 1.0f);
    // A speed other than 1 makes the second timer's write at 8 s visible.
    ec->pathAgent->maxSpeed = 2.0f;
    runUntil(t0, 8.05);
    EXPECT_FLOAT_EQ(ec->pathAgent->maxSpeed, 1.0f) << "the later timer ends an effect already over";
}

TEST_F(EnemyDamage, TheBuzzLoopsWhileElectrified) {
    ASSERT_EQ(loadContentDescriptions(world.context(), world.context().contentDir), 0);
    // An authored creature is used because makeEnemy sets no audio objects.
    GameObject* e = world.instantiate("enemies/wolf", {8.0f, 0.0f});
    auto* ec = e->getComponent<EnemyController>();
    frame();
    auto* buzz = ec->audioElectrified->getComponent<AudioManager>();
    ASSERT_NE(buzz, nullptr);
    ec->GetElectrified();
    EXPECT_TRUE(buzz->isLoop);
    run(5.1f);
    EXPECT_FALSE(buzz->isLoop);
}

TEST_F(EnemyDamage, EffectsOnADeadCreatureStayOnButFadeWithItsBody) {
    ASSERT_EQ(loadContentDescriptions(world.context(), world.context().contentDir), 0);
    GameObject* e = world.instantiate("enemies/leshy_sprout", {8.0f, 0.0f});
    auto* ec = e->getComponent<EnemyController>();
    frame();
    ec->GetElectrified();
    frame();
    std::vector<SpriteRenderer*> sprites;
    ec->electrifiedGO->getComponentsInChildren<SpriteRenderer>(sprites);
    // Guards the read of the first sprite, and keeps the loop at the end from passing with nothing
    // to check.
    ASSERT_FALSE(sprites.empty());
    EXPECT_GT(sprites[0]->color.a, 0.1f);
    ec->TakeDamage(1000.0f);
    // Long enough for the fade, yet short of both the effect's 5 s and the creature's removal at 4
    // s.
    run(1.5f);
    EXPECT_TRUE(ec->electrifiedGO->activeSelf()) << "the effect runs out its own time";
    for (SpriteRenderer* s : sprites)
        EXPECT_FLOAT_EQ(s->color.a, 0.0f);
}

// Hidden while an effect lasts, the creature loses it at once (flags, pictures and the slow),
// and shown again it can get it again.
TEST_F(EnemyDamage, EffectsCutShortByHidingComeOffAndCanComeBack) {
    struct Case {
        const char* what;
        void (EnemyController::*give)();
        std::function<bool(EnemyController&)> on; // the effect as the creature shows it
    };
    // Each row pairs a way to start an effect with a test for any trace of it. The damage panel
    // has no method of its own, so its null entry means an ordinary blow.
    const Case cases[] = {
        {"poison", &EnemyController::GetPoisoned,
         [](EnemyController& e) { return e.isPoisoned || e.poisonGO->activeSelf(); }},
        {"electricity", &EnemyController::GetElectrified,
         [](EnemyController& e) {
             return e.isElectrified || e.electrifiedGO->activeSelf() || e.pathAgent->maxSpeed != 1.0f;
         }},
        {"damage panel", nullptr, [](EnemyController& e) { return e.dmgNums->activeSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyController* ec = enemy(1000);
        // The electric row takes any speed other than 1 as a sign of the slow, so the creature has
        // to start at 1.
        ec->pathAgent->maxSpeed = 1.0f;
        auto give = [&] {
            if (c.give)
                (ec->*c.give)();
            else
                ec->TakeDamage(1.0f);
        };
        give();
        // Within the life of each effect, the shortest being the panel's 2 s.
        run(1.0f);
        ASSERT_TRUE(c.on(*ec));
        ec->gameObject().setActive(false);
        // No frame runs after hiding, so the effect must come off within setActive itself.
        EXPECT_FALSE(c.on(*ec));
        run(1.0f);
        ec->gameObject().setActive(true);
        frame();
        // Showing the creature again must not bring the old effect back. Only the new dose below
        // may do that.
        EXPECT_FALSE(c.on(*ec));
        give();
        run(0.5f);
        EXPECT_TRUE(c.on(*ec));
        world.destroy(&ec->gameObject());
        frame();
    }
}
