// Spikes and traps wound the hero on every entry; nothing else sets them off.
#include "combat/hazards.h"
#include "tests/battle/level_fixture.h"

using namespace level_test;

using Hazards = LevelFixture;

// Puts spikes, traps and an enemy attack area into a small level, walks the hero onto and off
// them, and reads his health, the flags and the log after each step. A wound belongs to an entry,
// so the repeating tests must call stepAway before the next stepTo counts again. The last test
// first sends creatures and the hero's own hit box across the areas, and only then the hero
// himself.
TEST_F(Hazards, ASpikeWoundsOnEveryEntryAndStrikes) {
    GameObject* o = area("Spike", {0.0f, 0.0f});
    auto* anim = o->addComponent<Animator>();
    anim->controllerPath = "../tests/battle/pickup_test_animator";
    auto* spike = o->addComponent<Spike>();
    spike->damage = 20.0f;
    enter(o);
    // The wanted health is worked out from this start and not from the last reading: 280, 260,
    // then 240. An entry that wounds twice or not at all therefore fails in its own pass.
    pc->statsROD.currentHealth = 300.0f;
    for (int entry = 1; entry <= 3; ++entry) {
        stepTo({0.0f, 0.0f});
        EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 300.0f - 20.0f * static_cast<float>(entry))
            << "entry " << entry;
        EXPECT_TRUE(spike->isAttacking);
        EXPECT_TRUE(anim->getBool("isAttacking"));
        stepAway();
    }
}

TEST_F(Hazards, ASpikeSetAsAttackedNeverWounds) {
    GameObject* o = area("Spike", {0.0f, 0.0f});
    auto* spike = o->addComponent<Spike>();
    spike->damage = 20.0f;
    // Set before the object enters the scene, so the spike has it from its first frame.
    spike->attacked = true;
    enter(o);
    stepTo({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, pc->statsROD.maxHealth);
    EXPECT_FALSE(spike->isAttacking);
}

TEST_F(Hazards, ATrapWoundsAndCriesOutOncePerEntry) {
    GameObject* o = area("Trap", {0.0f, 0.0f});
    o->addComponent<TrapController>()->damage = 25.0f;
    enter(o);
    pc->statsROD.currentHealth = 200.0f;
    for (int entry = 1; entry <= 3; ++entry) {
        stepTo({0.0f, 0.0f});
        run(0.3f); // standing in it does not wound again
        EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 200.0f - 25.0f * static_cast<float>(entry));
        EXPECT_EQ(count("oberwalem!!!"), entry);
        stepAway();
    }
}

TEST_F(Hazards, CreaturesAndTheHerosWeaponsSetNothingOff) {
    GameObject* trap = area("Trap", {0.0f, 0.0f});
    trap->addComponent<TrapController>()->damage = 25.0f;
    GameObject* spikeObj = area("Spike", {4.0f, 0.0f});
    auto* spike = spikeObj->addComponent<Spike>();
    spike->damage = 25.0f;
    GameObject* areaObj = area("EnemyAttack", {8.0f, 0.0f});
    auto* attack = areaObj->addComponent<EnemyAttackManager>();
    enter(trap);
    enter(spikeObj);
    enter(areaObj);
    // The three positions are those of the trap, the spike and the attack area, so each gets a
    // wolf of its own.
    for (Vec2 at : {Vec2{0.0f, 0.0f}, Vec2{4.0f, 0.0f}, Vec2{8.0f, 0.0f}}) {
        GameObject* wolf = world.createObject("Wolf");
        wolf->tag = "Enemy";
        wolf->transform.localPosition = at;
        wolf->addComponent<Rigidbody2D>();
        wolf->addComponent<CircleCollider2D>()->radius = 0.3f;
        enter(wolf);
        run(0.1f);
    }
    // The hero's hit box passes through the trap.
    attackR->addComponent<BoxCollider2D>()->isTrigger = true;
    attackR->transform.localPosition = {1.5f, 0.0f};
    attackR->setActive(true);
    hero->setPosition({-2.0f, 0.0f});
    run(0.1f);
    EXPECT_EQ(count("oberwalem!!!"), 0);
    EXPECT_FALSE(spike->isAttacking);
    EXPECT_FALSE(attack->target);
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, pc->statsROD.maxHealth);

    // The counter-check: the hero's body does become the target here, so the empty target above
    // comes from who entered and not from an area that never reacts.
    stepTo({8.0f, 0.0f});
    EXPECT_EQ(attack->target.get(), hero->getComponent<CircleCollider2D>());
}
