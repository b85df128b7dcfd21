// The hero's wounds, death and healing on the simulated clock.
#include "engine/core/scene_registry.h"
#include "engine/nav/nav_agent.h"
#include "tests/hero/hero_combat_fixture.h"

using namespace hero_test;

namespace {
// Tests of wounds, death and healing. The fixture's SetUp has already made the hero, so a test
// begins by setting its numbers.
class HeroDamage : public HeroCombatFixture {};
} // namespace

TEST_F(HeroDamage, WoundsTakeHealthUnlessDashingOrInGodMode) {
    struct Case {
        const char* what;
        float health, amount;
        bool dashing, god;
        float after;
        bool dies, reacts;
    };
    // Death comes below 1 health, not at 0: 1.5 - 1 leaves 0.5 and kills, and a hero dashing at
    // 0.5 dies though the blow takes nothing. A dash keeps the health but still reacts, while god
    // mode skips the reaction and the number too.
    const Case cases[] = {
        {"more than is left", 20.0f, 30.0f, false, false, 0.0f, true, true},
        {"just below one", 1.5f, 1.0f, false, false, 0.5f, true, true},
        {"an ordinary blow", 100.0f, 30.0f, false, false, 70.0f, false, true},
        {"no damage", 100.0f, 0.0f, false, false, 100.0f, false, true},
        {"dashing", 100.0f, 30.0f, true, false, 100.0f, false, true},
        {"dashing below one", 0.5f, 30.0f, true, false, 0.5f, true, true},
        {"god mode", 20.0f, 30.0f, false, true, 20.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        in.reset();
        // Clearing the world took the old hero with it, so SetUp runs again to build a new one and
        // renew the fixture's pointers.
        SetUp();
        pc->statsROD.currentHealth = c.health;
        pc->isDashing = c.dashing;
        pc->isGodModeOn = c.god;
        pc->TakeDamage(c.amount);
        EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, c.after);
        EXPECT_EQ(pc->isDead, c.dies);
        EXPECT_EQ(anim->getBool("isDamage"), c.reacts);
        EXPECT_EQ(numbersShown(), c.reacts ? 1 : 0) << "a damage number, even when the hero dies";
    }
}

TEST_F(HeroDamage, DamageNumberShowsForOneSecond) {
    pc->TakeDamage(5.0f);
    EXPECT_EQ(numbersShown(), 1);
    // 0.95 s, then 1.05 s in all, bracket the number's one second.
    run(0.95f);
    EXPECT_EQ(numbersShown(), 1);
    run(0.1f);
    EXPECT_EQ(numbersShown(), 0);
}

TEST_F(HeroDamage, DeathFreezesHeroAndCreaturesAndIgnoresFurtherBlows) {
    GameObject* enemy = world.createObject("Wolf");
    enemy->tag = "Enemy";
    auto* agent = enemy->addComponent<NavAgent>();
    world.enterScene(enemy);
    frame();
    pc->statsROD.currentHealth = 10.0f;
    pc->TakeDamage(15.0f);
    EXPECT_TRUE(pc->isDead);
    EXPECT_FALSE(pc->canMove);
    // The disabled agent is the sign that the creature has stopped.
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(anim->getBool("isAlive"));
    EXPECT_TRUE(anim->getBool("isDead"));
    EXPECT_TRUE(anim->getBool("clearBuffs"));
    // The fatal blow set this flag. Without clearing it by hand, the check after the second blow
    // could not tell a new reaction from the old one.
    anim->setBool("isDamage", false);
    pc->TakeDamage(50.0f);
    EXPECT_FALSE(anim->getBool("isDamage"));
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 0.0f);
}

TEST_F(HeroDamage, DeathOpensTheLeaderboardAboutSixSecondsAfterTheFatalBlow) {
    // The scene has to be registered under this name before the death sequence asks for it.
    world.context().scenes().add("Leaderboard", [](World& w) { w.createObject("Board"); });
    double t0 = world.time.time;
    pc->TakeDamage(1000.0f);
    runUntil(t0, 6.0);
    EXPECT_NE(world.sceneName(), "Leaderboard");
    runUntil(t0, 6.2);
    EXPECT_EQ(world.sceneName(), "Leaderboard");
    // These point at objects of the scene that was left, so they are dropped before later code can
    // use them.
    hero = nullptr;
    pc = nullptr;
}

TEST_F(HeroDamage, HoneyHealsFiftyTwoSecondsAfterTheDrinkUpToTheMaximum) {
    pc->statsROD.maxHealth = 300.0f;
    // A jar is worth 50 health: 260 + 50 would be 310, so the maximum of 300 cuts it short. The
    // jar is used up at once, the health follows two seconds later.
    pc->statsROD.currentHealth = 260.0f;
    pc->statsROD.honeyJarStatus = 2;
    double t0 = world.time.time;
    pc->Heal();
    EXPECT_EQ(pc->statsROD.honeyJarStatus, 1);
    EXPECT_TRUE(anim->getBool("HealTrigger"));
    runUntil(t0, 2.0);
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 260.0f);
    runUntil(t0, 2.05);
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 300.0f);
}

TEST_F(HeroDamage, TwoDrinksASecondApartEachHealOnTheirOwnTime) {
    pc->statsROD.maxHealth = 300.0f;
    pc->statsROD.currentHealth = 100.0f;
    pc->statsROD.honeyJarStatus = 2;
    double t0 = world.time.time;
    pc->Heal();
    runUntil(t0, 1.0);
    // The second drink neither cancels nor delays the first. Begun at 0 and 1 s, they land at 2
    // and 3 s, taking the health from 100 to 150 to 200.
    pc->Heal();
    EXPECT_EQ(pc->statsROD.honeyJarStatus, 0);
    runUntil(t0, 2.05);
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 150.0f);
    runUntil(t0, 3.05);
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 200.0f);
}

TEST_F(HeroDamage, NoJarNoHealAndAFullHealUsesNone) {
    pc->statsROD.currentHealth = 100.0f;
    pc->statsROD.honeyJarStatus = 0;
    pc->Heal();
    // Longer than the two seconds a drink takes, so a heal begun without a jar would show.
    run(2.5f);
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 100.0f);
    EXPECT_FALSE(anim->getBool("HealTrigger"));
    pc->statsROD.honeyJarStatus = 2;
    pc->FullHeal();
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, pc->statsROD.maxHealth);
    EXPECT_EQ(pc->statsROD.honeyJarStatus, 2);
}
