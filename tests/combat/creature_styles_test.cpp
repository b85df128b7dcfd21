// The charger's wind-up and run, and a ranged creature's shot, on the simulated clock.
#include "combat/creature_styles.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/combat/combat_fixture.h"

using namespace combat_test;

namespace {
// Times a charge phase by phase and flies single shots, reading each blow as an exact drop in the
// hero's health. Setup gives the hero a round 200. The tests then build the attacker, let a
// stretch of simulated time pass and compare health before and after.
class CreatureStyles : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        makeHero();
        pc->statsROD.currentHealth = pc->statsROD.maxHealth = 200;
    }
    float health() const { return pc->statsROD.currentHealth; }
};
} // namespace

// Measured from the spawn, the wind-up ends near 0.6 s, so the checks at 0.5 s and 0.75 s bracket
// it. At 8 units per second the 4 units to the hero take about 0.5 s, inside the next 0.6 s, and
// 200 - 18 leaves 182.
TEST_F(CreatureStyles, AChargerWindsUpThenRunsAtTheHeroAndHitsOncePerCharge) {
    Charger* charger = nullptr;
    // No swing of its own (damage 0), so only the charge hurts.
    EnemyController* ec = makeEnemy(kind(80, 0), {4.0f, 0.0f}, false, [&](EnemyController& e) {
        e.gameObject().addComponent<Rigidbody2D>()->gravityScale = 0.0f;
        charger = e.gameObject().addComponent<Charger>();
        charger->windUp = 0.6f;
        charger->speed = 8.0f;
        charger->damage = 18.0f;
        charger->rest = 3.0f;
    });
    ASSERT_NE(charger, nullptr);
    run(0.5f);
    EXPECT_FALSE(charger->charging()) << "still winding up";
    EXPECT_NEAR(ec->gameObject().position().x, 4.0f, 1e-3f) << "it stands still to wind up";
    EXPECT_EQ(health(), 200.0f);
    run(0.25f);
    EXPECT_TRUE(charger->charging());
    run(0.6f);
    EXPECT_EQ(charger->hits(), 1);
    EXPECT_EQ(health(), 182.0f);
    EXPECT_LT(ec->gameObject().position().x, 1.2f) << "it ran in a straight line at the hero";
    // Resting: no second blow however close it stands.
    run(2.0f);
    // About 3.35 s have passed, while the 3 s rest could not end before 3.6 s even if it began
    // with the run.
    EXPECT_EQ(charger->hits(), 1);
    EXPECT_EQ(health(), 182.0f);
}

TEST_F(CreatureStyles, AShotStrikesTheHeroOnceAndAMissFadesAway) {
    struct Case {
        Vec2 from;
        Vec2 velocity;
        float hurt;
    };
    const Case cases[] = {
        {{3.0f, 0.5f}, {-6.0f, 0.0f}, 10.0f}, // straight at the hero's chest
        {{3.0f, 3.0f}, {-6.0f, 0.0f}, 0.0f},  // well above: flies past
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.y);
        float before = health();
        GameObject* shot = world.createObject("Shot");
        shot->transform.localPosition = c.from;
        auto* p = shot->addComponent<Projectile>();
        p->velocity = c.velocity;
        p->damage = 10.0f;
        p->lifetime = 2.0f;
        world.enterScene(shot);
        // Reads as false once the object is gone, so it can still be asked after the shot is
        // removed.
        Ref<GameObject> alive(shot);
        run(1.0f);
        EXPECT_EQ(before - health(), c.hurt);
        EXPECT_EQ(static_cast<bool>(alive), c.hurt == 0.0f) << "a hit removes the shot at once";
        // In all 2.2 s have now passed, just over the shot's 2 s lifetime.
        run(1.2f);
        EXPECT_FALSE(alive) << "gone after its lifetime";
        EXPECT_EQ(before - health(), c.hurt) << "never twice";
    }
}
