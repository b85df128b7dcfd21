// The creature's reach, attack cycle, facing, appearing and waking, on the simulated clock.
#include <cmath>
#include <set>

#include "engine/core/content_dir.h"
#include "engine/core/scene_registry.h"
#include "engine/physics/collider2d.h"
#include "tests/combat/combat_fixture.h"

using namespace combat_test;

namespace {

// Places creatures at chosen distances from the hero and checks what they do frame by frame:
// measure the reach, wind up, strike, turn, appear and wake. Most tests use bare creatures from
// makeEnemy, and the last two use authored content. Reach is measured during a frame, so a test
// that moves a creature or kills the hero has to run one before it looks at inRange or deals a
// blow.
class EnemyBehaviour : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        makeHero();
    }
    float heroHealth() const { return pc->statsROD.currentHealth; }
};

} // namespace

TEST_F(EnemyBehaviour, ReachIsStrictlyInsideTheDistanceInXAndY) {
    struct Case {
        Vec2 at;
        bool inReach;
    };
    const Case cases[] = {
        {{2.0f, 0.0f}, false},                          // exactly the reach is out
        {{0.0f, -2.0f}, false}, {{1.999f, 0.0f}, true}, // a hair closer attacks the same frame
        {{1.5f, 1.5f}, false},                          // about 2.12 away
        {{1.2f, 1.2f}, true},                           // about 1.70 away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // Made without an agent, so nothing walks it away from the case's position before the
        // frame measures it.
        EnemyController* ec = makeEnemy(kind(50), c.at);
        frame();
        EXPECT_EQ(ec->inRange, c.inReach);
        EXPECT_EQ(ec->isAttacking, c.inReach);
        world.destroy(&ec->gameObject());
        frame();
    }
}

// With a wind-up of 1 s and a cooldown of 2 s the attack flag should rise at 1, 4 and 7 s and fall
// at 3, 6 and 9 s, so 10 s of frames hold the three rises and three falls asked for below.
TEST_F(EnemyBehaviour, AttacksOnceEveryWindUpPlusCooldownWhileTheHeroStaysClose) {
    EnemyController* ec = makeEnemy(kind(50, 5, 1, 2), {1.0f, 0.0f});
    frame(); // the attack begins this frame
    Animator* a = ec->animator.get();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(ec->isAttacking);
    // Times are counted from the frame in which the attack began, not from the spawn.
    double began = world.time.time;
    std::vector<double> rises, falls;
    bool was = false;
    for (int i = 0; i < static_cast<int>(10.0f / kFrame); ++i) {
        frame();
        // The flag is sampled once a frame and compared with the frame before, so each change is
        // recorded once.
        bool now = a->getBool("attack");
        if (now && !was) rises.push_back(world.time.time - began);
        if (!now && was) falls.push_back(world.time.time - began);
        was = now;
    }
    ASSERT_GE(rises.size(), 3u);
    ASSERT_GE(falls.size(), 3u);
    // Timers can only end on a frame, so each edge may come a little late. Two and a half frames
    // allow for that.
    const double slack = 2.5 * kFrame;
    EXPECT_NEAR(rises[0], 1.0, slack);
    EXPECT_NEAR(falls[0], 3.0, slack);
    EXPECT_NEAR(rises[1] - rises[0], 3.0, slack);
    EXPECT_NEAR(rises[2] - rises[1], 3.0, slack);
}

TEST_F(EnemyBehaviour, AttackVariantIsDrawnBelowTheNumberOfAttacks) {
    for (int variants : {1, 3}) {
        SCOPED_TRACE(variants);
        // No wind-up and no cooldown, so that 400 frames hold many attacks and many draws of the
        // variant.
        EnemyController* ec = makeEnemy(kind(50, 5, 0, 0), {1.0f, 0.0f}, false,
                                        [variants](EnemyController& e) { e.numOfAttacks = variants; });
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            frame();
            seen.insert(ec->animator->getInteger("attackID"));
        }
        std::set<int> expected;
        for (int v = 0; v < variants; ++v)
            expected.insert(v);
        // Comparing whole sets checks both sides at once: no ID outside 0 to variants - 1 turns
        // up, and none inside is left out. For three variants the set must be 0, 1 and 2.
        EXPECT_EQ(seen, expected);
        world.destroy(&ec->gameObject());
        frame();
    }
}

TEST_F(EnemyBehaviour, FacesTheWayItMovesAndKeepsTheLastFacingWhenStill) {
    struct Case {
        int drawRight;
        float dirX;
        Vec2 body, group, text;
    };
    // The sign of the x scale is the opposite of drawRight times the sign of dirX: 1 and 1 give
    // -1.2, while -1 and 1 give 1.2. The panel group and the text flip with the body but keep
    // sizes of 0.3 and 1. The -0.01 row shows that even a slight sideways move turns the creature.
    const Case cases[] = {
        {1, 1.0f, {-1.2f, 1.2f}, {-0.3f, 0.3f}, {-1.0f, 1.0f}},
        {1, -1.0f, {1.2f, 1.2f}, {0.3f, 0.3f}, {1.0f, 1.0f}},
        {-1, 1.0f, {1.2f, 1.2f}, {0.3f, 0.3f}, {1.0f, 1.0f}},
        {-1, -0.01f, {-1.2f, 1.2f}, {-0.3f, 0.3f}, {-1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawRight << " " << c.dirX);
        EnemyController* ec = makeEnemy(kind(50), {6.0f, 0.0f}, false, [&](EnemyController& e) {
            e.isDrawRight = c.drawRight;
            e.shrinkMod = 1.2f;
        });
        // No frame runs between setting the direction and calling faceVelocity, so the creature's
        // own update cannot replace the value.
        ec->direction = {c.dirX, 0.3f};
        ec->faceVelocity();
        auto expectScale = [](GameObject& o, Vec2 s) {
            EXPECT_NEAR(o.transform.localScale.x, s.x, 1e-5f) << o.name;
            EXPECT_NEAR(o.transform.localScale.y, s.y, 1e-5f) << o.name;
        };
        expectScale(ec->gameObject(), c.body);
        expectScale(*ec->dmgNumVFXgrp, c.group);
        expectScale(ec->dmgTakenText->gameObject(), c.text);
        // Standing still (or moving straight up) keeps the last facing.
        ec->direction = {0.0f, 2.0f};
        ec->faceVelocity();
        expectScale(ec->gameObject(), c.body);
        world.destroy(&ec->gameObject());
    }
}

// HitTarget and Hit each deal the creature's full damage, here 7, but only if the last frame found
// the hero in reach. Both are called by hand, so the attack cycle's timing plays no part.
TEST_F(EnemyBehaviour, TheBlowLandsOnlyWhileTheHeroIsInReachAndAlive) {
    EnemyController* ec = makeEnemy(kind(50, 7), {1.0f, 0.0f});
    frame();
    // The 1 s wind-up has only just begun, so the health read here is from before any blow.
    float before = heroHealth();
    ec->HitTarget();
    EXPECT_FLOAT_EQ(heroHealth(), before - 7.0f);
    ec->Hit();
    EXPECT_FLOAT_EQ(heroHealth(), before - 14.0f);

    // Moving the creature does not change inRange by itself. The frame that follows measures the
    // distance again.
    ec->gameObject().setPosition({5.0f, 0.0f});
    frame();
    ec->HitTarget();
    ec->Hit();
    EXPECT_FLOAT_EQ(heroHealth(), before - 14.0f);

    // A hero that has died is out of everyone's reach from the next frame on.
    ec->gameObject().setPosition({1.0f, 0.0f});
    frame();
    EXPECT_TRUE(ec->inRange);
    // Only the flag is set. The creature stays 1 unit away, so the loss of reach can come from
    // nothing but the hero's death.
    pc->isDead = true;
    frame();
    EXPECT_FALSE(ec->inRange);
    ec->HitTarget();
    EXPECT_FLOAT_EQ(heroHealth(), before - 14.0f);
}

// Clips name their events as text, so both handlers must be found under these exact names.
// Renaming either method without its registered name would leave the clips with no blow. Two blows
// of 4 make the 8.
TEST_F(EnemyBehaviour, AnimationEventsDealTheBlowByName) {
    EnemyController* ec = makeEnemy(kind(50, 4), {1.0f, 0.0f});
    frame();
    float before = heroHealth();
    EXPECT_TRUE(invokeOnObject(ec->gameObject(), "HitTarget", OpArg::none()));
    EXPECT_TRUE(invokeOnObject(ec->gameObject(), "Hit", OpArg::none()));
    EXPECT_FLOAT_EQ(heroHealth(), before - 8.0f);
}

// Looks at 0.4 s and again at 0.55 s, on either side of the half second.
TEST_F(EnemyBehaviour, BodyAppearsHalfASecondAfterTheFirstFrame) {
    EnemyController* ec = makeEnemy(kind(50), {6.0f, 0.0f});
    frame();
    run(0.4f);
    EXPECT_FALSE(ec->body->activeSelf());
    run(0.15f);
    EXPECT_TRUE(ec->body->activeSelf());
}

TEST_F(EnemyBehaviour, BodyHiddenBeforeItAppearedShowsWhenTheCreatureReturns) {
    EnemyController* ec = makeEnemy(kind(50), {6.0f, 0.0f});
    frame();
    run(0.2f);
    // Hidden at 0.2 s, before the body's half second is up, and kept hidden well past it.
    ec->gameObject().setActive(false);
    run(1.0f);
    ec->gameObject().setActive(true);
    // Checked with no frame in between, so the body has to come back during setActive itself.
    // activeInHierarchy also requires its parents to be active.
    EXPECT_TRUE(ec->body->activeInHierarchy());
}

// The trigger handler is called directly with each collider, so no physics overlap is needed. The
// stone must leave the creature asleep and without a target, while the hero's collider wakes it
// and becomes the target.
TEST_F(EnemyBehaviour, OnlyTheHeroWakesASleepingEnemy) {
    GameObject* stone = world.createObject("Stone");
    stone->tag = "Untagged";
    auto* stoneCol = stone->addComponent<CircleCollider2D>();
    auto* heroCol = hero->addComponent<CircleCollider2D>();
    world.enterScene(stone);

    EnemyController* ec =
        makeEnemy(kind(50), {6.0f, 0.0f}, false, [](EnemyController& e) { e.isActivated = false; });
    frame();
    Behaviour& asBehaviour = *ec;
    asBehaviour.onTriggerEnter(*stoneCol);
    EXPECT_FALSE(ec->isActivated);
    EXPECT_FALSE(ec->target);
    asBehaviour.onTriggerEnter(*heroCol);
    EXPECT_TRUE(ec->isActivated);
    EXPECT_TRUE(ec->animator->getBool("activate"));
    EXPECT_EQ(ec->target.get(), heroCol);

    EnemyController* dead =
        makeEnemy(kind(50), {-6.0f, 0.0f}, false, [](EnemyController& e) { e.isActivated = false; });
    frame();
    // A dead sleeper ignores even the hero, so neither its flag nor its animator changes.
    dead->isDead = true;
    static_cast<Behaviour&>(*dead).onTriggerEnter(*heroCol);
    EXPECT_FALSE(dead->isActivated);
    EXPECT_FALSE(dead->animator->getBool("activate"));
}

// Starts out of reach so that no attack is under way when it dies. With no wind-up or cooldown to
// wait for, only being dead can hold the attack back once it stands 1 unit away.
TEST_F(EnemyBehaviour, ADeadEnemyStartsNoAttackButStillMeasures) {
    EnemyController* ec = makeEnemy(kind(50, 5, 0, 0), {5.0f, 0.0f});
    frame();
    ec->isDead = true;
    ec->gameObject().setPosition({1.0f, 0.0f});
    frame();
    EXPECT_NEAR(ec->distanceToPlayer, 1.0f, 1e-4f);
    EXPECT_TRUE(ec->inRange);
    EXPECT_FALSE(ec->isAttacking);
}

// Hidden in the middle of their sequences and shown again, neither side is left stuck: the
// creature winds up and strikes again, the hero walks and swings again.
TEST_F(EnemyBehaviour, CreatureAndHeroHiddenMidSequenceFightOnWhenShown) {
    // A swing costs stamina, and this test needs two of them.
    setStamina(100.0f);
    EnemyController* ec = makeEnemy(kind(50, 5, 1, 2), {1.0f, 0.0f});
    frame();
    ASSERT_TRUE(ec->isAttacking);
    run(1.2f); // past the wind-up: the attack clip is playing
    ASSERT_TRUE(ec->animator->getBool("attack"));
    tap("<Keyboard>/space");
    ASSERT_TRUE(pc->isAttacking) << "the hero is mid-swing";
    ASSERT_TRUE(attackR->activeSelf());

    ec->gameObject().setActive(false);
    hero->setActive(false);
    // These checks run straight after setActive, without a frame, so hiding itself must reset both
    // sides. Frames no longer drive the sequences of a hidden object, and a flag left set would
    // stay set.
    EXPECT_FALSE(ec->isAttacking);
    EXPECT_FALSE(ec->animator->getBool("attack"));
    EXPECT_FALSE(pc->isAttacking);
    EXPECT_TRUE(pc->canMove);
    EXPECT_TRUE(pc->canAttack);
    EXPECT_FALSE(attackR->activeSelf()) << "the hit box goes with the swing";
    run(3.0f);
    hero->setActive(true);
    ec->gameObject().setActive(true);

    // One frame is enough to measure the reach and begin a new wind-up. The attack flag stays down
    // until that wind-up's full second has passed, which the 1.05 s run just covers.
    frame();
    EXPECT_TRUE(ec->isAttacking) << "a new attack begins at once";
    EXPECT_FALSE(ec->animator->getBool("attack"));
    run(1.05f);
    EXPECT_TRUE(ec->animator->getBool("attack")) << "and its wind-up ends on time";

    float x = hero->position().x;
    press("<Keyboard>/d");
    run(0.3f);
    release("<Keyboard>/d");
    frame();
    EXPECT_GT(hero->position().x, x + 0.2f) << "the hero walks";
    float stamina = pc->statsROD.currentStamina;
    tap("<Keyboard>/space");
    EXPECT_LT(pc->statsROD.currentStamina, stamina) << "and swings";
    EXPECT_TRUE(pc->isAttacking);
    EXPECT_TRUE(attackR->activeSelf());
    EXPECT_FALSE(pc->canMove);
    run(0.35f);
    EXPECT_TRUE(pc->canMove);
    EXPECT_FALSE(attackR->activeSelf());
}

// The authored creatures: each template chases the hero from afar, turns toward it, shows its
// body and plays differently from the others.
TEST_F(EnemyBehaviour, EveryCreatureTemplateChasesAndStrikesTheHero) {
    // The templates must be loaded before instantiate can find them by path.
    ASSERT_EQ(loadContentDescriptions(world.context(), world.context().contentDir), 0);
    struct Kind {
        const char* path;
        int attacks;
    };
    const Kind kinds[] = {
        {"enemies/leshy_sprout", 1}, {"enemies/wolf", 2}, {"enemies/boar", 2}, {"enemies/kikimora", 3}};
    // A set drops equal values, so a final size of four proves that no two kinds share a speed or
    // a reach.
    std::set<float> speeds, reaches;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.path);
        // Health is filled up for each kind. Otherwise a wound from the kind before would satisfy
        // the check for a landed blow.
        pc->statsROD.currentHealth = pc->statsROD.maxHealth;
        GameObject* e = world.instantiate(k.path, {-6.0f, 0.0f});
        ASSERT_NE(e, nullptr);
        auto* ec = e->getComponent<EnemyController>();
        ASSERT_NE(ec, nullptr);
        EXPECT_EQ(e->tag, "Enemy");
        ASSERT_TRUE(ec->creature);
        EXPECT_EQ(ec->numOfAttacks, k.attacks);
        ASSERT_TRUE(ec->pathAgent);
        EXPECT_EQ(ec->pathAgent->seekTag, "Player");
        speeds.insert(ec->pathAgent->maxSpeed);
        reaches.insert(ec->inRangeDistance);
        EXPECT_TRUE(ec->getHitAudio && ec->dieAudio && ec->attackAudio && ec->audioElectrified);
        EXPECT_TRUE(ec->dmgTakenText && ec->dmgNums && ec->poisonGO && ec->electrifiedGO && ec->body);
        EXPECT_FALSE(ec->thundeStrike.path.empty());
        frame();
        EXPECT_FLOAT_EQ(ec->CurrentHealth, static_cast<float>(ec->creature->maxHealth));
        EXPECT_FALSE(ec->body->activeSelf());
        // Read after the first frame, since the distance is measured in a frame.
        float start = ec->distanceToPlayer;
        run(1.0f);
        EXPECT_TRUE(ec->body->activeSelf());
        EXPECT_LT(ec->distanceToPlayer, start - 0.5f);
        EXPECT_LT(e->transform.localScale.x, 0.0f) << "moving right mirrors the left-facing art";
        // Given time it reaches the hero and its attack clip's event lands a blow.
        run(8.0f);
        EXPECT_TRUE(ec->inRange);
        EXPECT_LT(pc->statsROD.currentHealth, pc->statsROD.maxHealth);
        world.destroy(e);
        frame();
    }
    EXPECT_EQ(speeds.size(), 4u) << "each kind runs at a speed of its own";
    EXPECT_EQ(reaches.size(), 4u) << "each kind has a reach of its own";
}

// The Arena scene: the hero, both totems and one creature of each kind, fighting on their own.
TEST_F(EnemyBehaviour, ArenaSceneCreaturesCloseInAndStrike) {
    ASSERT_EQ(loadContentDescriptions(world.context(), world.context().contentDir), 0);
    ASSERT_TRUE(world.loadSceneNow("Arena"));
    std::vector<GameObject*> enemies = world.findAllWithTag("Enemy");
    ASSERT_EQ(enemies.size(), 6u); // one of each kind, the spitter and the aurochs included
    GameObject* h = world.findWithTag("Player");
    ASSERT_NE(h, nullptr);
    // The hero is looked up by tag after the scene has loaded, and health is read from that one
    // instead of pc.
    auto* arenaHero = h->getComponent<PlayerController>();
    float start = arenaHero->statsROD.currentHealth;
    for (int i = 0; i < static_cast<int>(6.0f / kFrame); ++i)
        world.runFrame(kFrame);
    EXPECT_LT(arenaHero->statsROD.currentHealth, start);
    int inReach = 0;
    // The list is fetched again so that creatures removed during the fight are not touched. Each
    // true adds one, and a single creature in reach is enough, as others may still be on their
    // way.
    for (GameObject* e : world.findAllWithTag("Enemy"))
        inReach += e->getComponent<EnemyController>()->inRange;
    EXPECT_GE(inReach, 1);
}
