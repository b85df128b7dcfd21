// The hero's weapon blows: the damage and critical rolls, one blow per entry, the blessing
// flags read at the blow, the shake and the dig and pickup sequences.
#include <map>
#include <set>

#include "combat/camera_manager.h"
#include "combat/dig_spot.h"
#include "combat/weapon_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/render/follow_camera.h"
#include "tests/combat/combat_fixture.h"

using namespace combat_test;

namespace {

// Tests the weapon on two levels: the rolls are called directly in large numbers and tallied here,
// while the blows come from a trigger box on a child of the hero that is switched on for a swing
// and off again. What a blow did is read from the enemy's health and flags, the log and the
// camera's noise. The box starts switched off, so enemies can be placed inside it before the swing
// begins, and the weapon takes its damage range from the hero's stats when it strikes.
struct RollStats {
    std::map<int, int> ordinary, critical;
    int criticals = 0;
};

// The critical roll must follow the damage roll, because it doubles the number just rolled. The
// tally uses the final damage, so a critical 12 is counted under 24.
RollStats roll(WeaponManager& w, int n) {
    RollStats s;
    for (int i = 0; i < n; ++i) {
        w.RandomDamage();
        w.CriticalRoll();
        if (w.isCriticalStrike) {
            ++s.critical[w.damage];
            ++s.criticals;
        } else {
            ++s.ordinary[w.damage];
        }
    }
    return s;
}

/// Stands in for an alatyr dig spot.
class TestDigSpot : public Behaviour, public DigSpot {
  public:
    const char* typeName() const override { return "TestDigSpot"; }
    int digs = 0;
    void Dig() override { ++digs; }
};

// Enters the camera first, then the hero, then the weapon, which looks for the camera manager on
// its first frame and so needs it in the scene by then.
class WeaponHits : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        cameraObj = world.createObject("Main Camera");
        cameraObj->tag = "MainCamera";
        follow = cameraObj->addComponent<FollowCamera>();
        shaker = cameraObj->addComponent<CameraManager>();
        world.enterScene(cameraObj);
        makeHero();
        // The upper bound is not rolled: 10 and 15 give 10 to 14, or an even number from 20 to 28
        // for a critical strike.
        pc->statsROD.damageMin = 10;
        pc->statsROD.damageMax = 15;
        weaponObj = world.createObject("AttackR", hero);
        weaponObj->transform.localPosition = {0.8f, 0.5f};
        weaponObj->setActive(false);
        auto* box = weaponObj->addComponent<BoxCollider2D>();
        box->isTrigger = true;
        // Around its centre at (0.8, 0.5) from the hero the box reaches from 0.15 to 1.45 across
        // and from -0.2 to 1.2 up. Enemies meant to be struck are placed within that, and one at
        // (6, 0) is well outside.
        box->size = {1.3f, 1.4f};
        weapon = weaponObj->addComponent<WeaponManager>();
        weapon->playerController.reset(hero);
        world.enterScene(weaponObj);
        frame();
    }
    /// An enemy with a body collider, far from the weapon until moved.
    EnemyController* target(Vec2 at, int health = 100000) {
        EnemyController* ec = makeEnemy(kind(health), at, false, [](EnemyController& e) {
            e.gameObject().addComponent<CircleCollider2D>()->radius = 0.3f;
        });
        frame();
        return ec;
    }
    /// One swing: the hit box on for `seconds`, then off.
    void swing(float seconds = 0.2f) {
        weaponObj->setActive(true);
        run(seconds);
        weaponObj->setActive(false);
        // One frame passes with the box off, so that two swings in a row are kept apart.
        frame();
    }
    // Measures from the default health of target(); an enemy made with another health needs that
    // number as `before`.
    float taken(EnemyController* ec, float before = 100000.0f) const { return before - ec->CurrentHealth; }

    GameObject* cameraObj = nullptr;
    FollowCamera* follow = nullptr;
    CameraManager* shaker = nullptr;
    GameObject* weaponObj = nullptr;
    WeaponManager* weapon = nullptr;
};

} // namespace

TEST_F(WeaponHits, DamageRollsStayInsideTheRangeAndCriticalsDoubleIt) {
    struct Case {
        int min, max;
        std::set<int> ordinary;
    };
    const Case cases[] = {
        {10, 15, {10, 11, 12, 13, 14}},
        {12, 12, {12}},
        {15, 10, {10, 11, 12, 13, 14}}, // written upside down: rolls between the two bounds
        {0, 1, {0}},
    };
    // Enough rolls for every value to turn up. About 800 criticals are expected at one in five,
    // and the limits of 680 and 920 leave more than four standard deviations on either side.
    const int n = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // Written to the weapon itself, since roll() strikes no one and so the hero's stats do not
        // replace the range.
        weapon->damageMin = c.min;
        weapon->damageMax = c.max;
        logged.clear();
        RollStats s = roll(*weapon, n);
        std::set<int> ord, crit, expectedCrit;
        for (auto& [v, k] : s.ordinary)
            ord.insert(v);
        for (auto& [v, k] : s.critical)
            crit.insert(v);
        for (int v : c.ordinary)
            expectedCrit.insert(2 * v);
        // Comparing whole sets checks both ways: no value outside the range came up, and none
        // inside it was left out.
        EXPECT_EQ(ord, c.ordinary);
        EXPECT_EQ(crit, expectedCrit);
        EXPECT_GT(s.criticals, n * 0.17);
        EXPECT_LT(s.criticals, n * 0.23);
        EXPECT_EQ(countLogged("this is "), s.criticals) << "one log line per critical strike";
    }
}

TEST_F(WeaponHits, CriticalStrikeLogRunsTheNumberIntoTheWords) {
    weapon->damageMin = 12;
    weapon->damageMax = 12;
    // Clearing the log in each pass leaves only the line of the last roll, the critical one that
    // ends the loop. Going 200 rolls without one is practically impossible at one in five.
    for (int i = 0; i < 200 && !weapon->isCriticalStrike; ++i) {
        logged.clear();
        weapon->RandomDamage();
        weapon->CriticalRoll();
    }
    ASSERT_TRUE(weapon->isCriticalStrike);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "this is 24critical strike!");
}

TEST_F(WeaponHits, EachEnemyThatEntersIsStruckOnceWithItsOwnRolls) {
    // Two enemies inside the box when it is shown enter in the same step.
    EnemyController* a = target({0.7f, 0.4f});
    EnemyController* b = target({1.1f, 0.7f});
    logged.clear();
    // The box stays on for a whole second, far longer than an entry takes, so two log lines mean
    // that staying inside brought no second blow.
    swing(1.0f);
    EXPECT_EQ(countLogged("i hit it for: "), 2);
    float ta = taken(a), tb = taken(b);
    for (float t : {ta, tb})
        EXPECT_TRUE((t >= 10 && t <= 14) || (t >= 20 && t <= 28 && int(t) % 2 == 0)) << t;
    // Staying inside a box that stays on is not struck again; the next swing strikes again.
    swing(0.2f);
    EXPECT_EQ(countLogged("i hit it for: "), 2);
    EXPECT_GT(taken(a), ta);
    EXPECT_GT(taken(b), tb);
}

TEST_F(WeaponHits, OnlyObjectsTaggedEnemyAreStruck) {
    EnemyController* e = target({0.8f, 0.5f});
    // Same place and same collider as an enemy that would be struck; only the tag differs.
    e->gameObject().tag = "Pickup";
    logged.clear();
    swing();
    EXPECT_EQ(countLogged("i hit it for: "), 0);
    EXPECT_FLOAT_EQ(taken(e), 0.0f);
}

TEST_F(WeaponHits, BlessingFlagsAreReadAtTheBlow) {
    struct Case {
        const char* op;
        bool poisoned, electrified;
    };
    const Case cases[] = {{"", false, false}, {"GetPoison", true, false}, {"GetElectrified", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        weapon->isPoison = weapon->isElectrified = false;
        // Both flags first, then the one blessing that wins.
        weapon->GetPoison();
        weapon->GetElectrified();
        weapon->isPoison = weapon->isElectrified = false;
        // Called by its name, so the test also covers the operation being reachable that way.
        if (*c.op) invokeOnObject(*weaponObj, c.op, OpArg::none());
        EnemyController* e = target({0.8f, 0.5f});
        swing();
        EXPECT_EQ(e->isPoisoned, c.poisoned);
        EXPECT_EQ(e->isElectrified, c.electrified);
        // An enemy left in the box would be struck again in the next case, and its flags would
        // already be set.
        world.destroy(&e->gameObject());
        frame();
    }
}

TEST_F(WeaponHits, ANewDamageRangeTakesEffectWithTheNextBlow) {
    EnemyController* e = target({0.8f, 0.5f});
    // Only the hero's stats change here. The weapon's own range must have followed by the end of
    // the swing, and with 50 and 51 the one possible roll is 50, or 100 when critical.
    pc->statsROD.damageMin = 50;
    pc->statsROD.damageMax = 51;
    swing();
    float t = taken(e);
    EXPECT_TRUE(t == 50.0f || t == 100.0f) << t;
    EXPECT_EQ(weapon->damageMin, 50);
    EXPECT_EQ(weapon->damageMax, 51);
}

TEST_F(WeaponHits, ABlowShakesTheCameraByItsKind) {
    EnemyController* e = target({0.8f, 0.5f});
    bool sawOrdinary = false, sawCritical = false;
    // Swings until both kinds of blow have been seen. With one critical in five, sixty swings
    // without one happen about once in 700,000 runs.
    for (int i = 0; i < 60 && !(sawOrdinary && sawCritical); ++i) {
        weaponObj->setActive(true);
        // Stops at the first frame with noise, while the shake is still running. This works only
        // if the amplitude was zero before the swing, which the check at the end of each pass
        // makes sure of.
        for (int f = 0; f < 3 && follow->noiseAmplitude == 0.0f; ++f)
            world.runFrame(0.01f);
        ASSERT_GT(follow->noiseAmplitude, 0.0f);
        EXPECT_FLOAT_EQ(follow->noiseAmplitude, weapon->isCriticalStrike ? 0.07f : 0.03f);
        EXPECT_EQ(weapon->cameraManager.get(), cameraObj->getComponent<CameraManager>())
            << "found on the weapon's first frame";
        EXPECT_GT(shaker->shakeTimer, 0.0f);
        (weapon->isCriticalStrike ? sawCritical : sawOrdinary) = true;
        weaponObj->setActive(false);
        run(0.1f);
        EXPECT_FLOAT_EQ(follow->noiseAmplitude, 0.0f);
    }
    EXPECT_TRUE(sawOrdinary);
    EXPECT_TRUE(sawCritical);
    EXPECT_GT(taken(e), 0.0f);
}

TEST_F(WeaponHits, ABlowOnADeadEnemyStillSoundsAndShakes) {
    // Five health is less than the lowest roll of 10, so the first swing kills.
    EnemyController* e = target({0.8f, 0.5f}, 5);
    swing();
    ASSERT_TRUE(e->isDead);
    logged.clear();
    // Reset by hand, so that any noise seen afterwards comes from the blow on the dead enemy.
    follow->noiseAmplitude = 0.0f;
    weaponObj->setActive(true);
    for (int f = 0; f < 3 && follow->noiseAmplitude == 0.0f; ++f)
        world.runFrame(0.01f);
    EXPECT_GT(follow->noiseAmplitude, 0.0f);
    EXPECT_EQ(countLogged("i hit it for: "), 0);
}

TEST_F(WeaponHits, DigCallsTheSpotAndPickupHidesTheWeaponASecondLater) {
    GameObject* spot = world.createObject("DigSpot");
    auto* dig = spot->addComponent<TestDigSpot>();
    auto* spotCol = spot->addComponent<CircleCollider2D>();
    world.enterScene(spot);
    weaponObj->setActive(true);
    // The target is the spot's collider, and the dig has to find its way from there to the DigSpot
    // component on the same object.
    weapon->target.reset(spotCol);
    EXPECT_TRUE(invokeOnObject(*weaponObj, "Dig", OpArg::none()));
    EXPECT_EQ(dig->digs, 1);

    auto* sprite = weaponObj->addComponent<SpriteRenderer>();
    weapon->spriteRenderer.reset(sprite);
    weapon->itemCollider.reset(weaponObj->getComponent<Collider2D>());
    // The two runs close in on the one second: at 0.9 s nothing is hidden yet, at 1.1 s both the
    // sprite and the collider are off.
    weapon->startSequence(weapon->Pickup());
    run(0.9f);
    EXPECT_TRUE(sprite->enabled);
    EXPECT_TRUE(weapon->itemCollider->enabled());
    run(0.2f);
    EXPECT_FALSE(sprite->enabled);
    EXPECT_FALSE(weapon->itemCollider->enabled());
}

TEST_F(WeaponHits, FlagsCountAsTheyAreWhenTheEnemyEntersNotWhenTheSwingBegan) {
    struct Case {
        bool atSwing, atEntry;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << c.atSwing << c.atEntry);
        EnemyController* e = target({6.0f, 0.0f});
        weapon->isPoison = c.atSwing;
        weaponObj->setActive(true);
        // The swing goes on with nobody in the box, so the flag can change after it began and
        // before the enemy is moved in.
        run(0.1f);
        weapon->isPoison = c.atEntry;
        e->gameObject().setPosition({0.8f, 0.5f});
        run(0.1f);
        weaponObj->setActive(false);
        EXPECT_GT(taken(e), 0.0f);
        EXPECT_EQ(e->isPoisoned, c.atEntry);
        world.destroy(&e->gameObject());
        frame();
    }
}
