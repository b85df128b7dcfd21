// Trigger notifications: enter and leave with tags, both sides, activation, removal in handlers.
#include <algorithm>

#include "tests/physics/physics_fixture.h"

using namespace physics_test;

namespace {

// Checks which enter and leave notifications a pair of colliders produces, by putting recorders on
// the objects, stepping the world and reading what each side heard. Zone builds a trigger without
// a body and walker a dynamic circle, and both attach the recorder before the object enters the
// scene. Parting by movement or by a change of shape reports a leave, while hiding, disabling or
// destroying a side drops the pair silently. A side that comes back while still overlapping is
// reported as a fresh enter.
struct TriggerTest : PhysicsTest {
    /// A static trigger box with a recorder, in the scene.
    TriggerRecorder* zone(const std::string& name, Vec2 pos, Vec2 size, const std::string& tag = "Pickup") {
        GameObject* o = object(name, pos, tag);
        auto* c = o->addComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = true;
        auto* r = o->addComponent<TriggerRecorder>();
        world.enterScene(o);
        return r;
    }
    /// A dynamic circle with a recorder, in the scene.
    TriggerRecorder* walker(const std::string& name, Vec2 pos, const std::string& tag = "Player",
                            Rigidbody2D** rbOut = nullptr) {
        GameObject* o = object(name, pos, tag);
        auto* rb = o->addComponent<Rigidbody2D>();
        o->addComponent<CircleCollider2D>()->radius = 0.25f;
        auto* r = o->addComponent<TriggerRecorder>();
        world.enterScene(o);
        if (rbOut) *rbOut = rb;
        return r;
    }
};

TEST_F(TriggerTest, BodyPassingThroughGetsOneEnterAndOneExitOnBothSides) {
    TriggerRecorder* pickup = zone("pickup", {3, 0}, {1, 1});
    Rigidbody2D* rb = nullptr;
    TriggerRecorder* hero = walker("hero", {0, 0}, "Player", &rb);
    rb->setVelocity({5, 0});
    steps(100);

    ASSERT_EQ(pickup->heard.size(), 2u);
    EXPECT_TRUE(pickup->heard[0].enter);
    EXPECT_FALSE(pickup->heard[1].enter);
    EXPECT_EQ(pickup->heard[0].otherTag, "Player");
    // Each side is given the collider of the opposite object, not its own.
    EXPECT_EQ(pickup->heard[0].other, hero->gameObject().getComponent<CircleCollider2D>());
    // Entered when the circle's edge (x + 0.25) reached the box's face at 2.5, left past 3.5.
    EXPECT_NEAR(pickup->heard[0].frame * kStep * 5, 2.25f, 0.15f);
    // The hero covers 0.1 per frame, so frame * kStep * 5 turns the frame of a notification into
    // distance travelled. The tolerance of 0.15 allows for one and a half frames.
    EXPECT_NEAR(pickup->heard[1].frame * kStep * 5, 3.75f, 0.15f);

    ASSERT_EQ(hero->heard.size(), 2u);
    EXPECT_TRUE(hero->heard[0].enter);
    EXPECT_EQ(hero->heard[0].otherTag, "Pickup");
    EXPECT_EQ(hero->heard[0].other, pickup->gameObject().getComponent<BoxCollider2D>());
    EXPECT_FALSE(hero->heard[1].enter);
    EXPECT_EQ(hero->heard[1].frame, pickup->heard[1].frame);
    EXPECT_EQ(world.physics().touchingTriggerPairs(), 0);
}

TEST_F(TriggerTest, TwoBodiesEnteringInOneStepAreEachReportedOnce) {
    TriggerRecorder* area = zone("area", {0, 0}, {4, 4}, "");
    walker("a", {-1, 0}, "Player");
    walker("b", {1, 0}, "Enemy");
    // Both walkers start at rest inside the area, which spans -2 to 2, so the enter comes from the
    // overlap found in the first step, not from movement.
    steps(1);
    ASSERT_EQ(area->enters(), 2);
    EXPECT_NE(area->heard[0].other, area->heard[1].other);
    EXPECT_EQ(area->heard[0].frame, area->heard[1].frame);
    steps(20);
    // Staying inside is not reported again: twenty more steps add nothing to the two enters.
    EXPECT_EQ(area->heard.size(), 2u);
}

TEST_F(TriggerTest, TriggersMeetEachOtherAndStaticSolidsWhenOnABody) {
    // A hit box on the hero's body (a child trigger) touching a static enemy collider.
    GameObject* enemy = object("enemy", {1, 0}, "Enemy");
    enemy->addComponent<CircleCollider2D>()->radius = 0.5f;
    auto* enemyEars = enemy->addComponent<TriggerRecorder>();
    world.enterScene(enemy);

    GameObject* hero = object("hero", {-3, 0}, "Player");
    // The enemy has no body, so the hit box can only meet it because this body on the parent
    // carries the child's shape.
    hero->addComponent<Rigidbody2D>();
    auto* heroEars = hero->addComponent<TriggerRecorder>();
    // The offset is relative to the hero at -3, which puts the hit box's centre at x = 0.5, right
    // on the left edge of the enemy's circle.
    GameObject* hitBox = object("attackR", {3.5f, 0}, "", hero);
    auto* hc = hitBox->addComponent<BoxCollider2D>();
    hc->isTrigger = true;
    auto* boxEars = hitBox->addComponent<TriggerRecorder>();
    // The hit box is hidden before the hero enters the scene, so the first three steps must pass
    // without a notification even though the shapes would overlap.
    hitBox->setActive(false);
    world.enterScene(hero);
    steps(3);
    EXPECT_TRUE(boxEars->heard.empty());

    // Showing the hit box over the enemy reports it at the next step.
    hitBox->setActive(true);
    steps(1);
    ASSERT_EQ(boxEars->enters(), 1);
    EXPECT_EQ(boxEars->heard[0].otherTag, "Enemy");
    EXPECT_EQ(heroEars->enters(), 1); // the body's object hears its shapes' notifications too
    ASSERT_EQ(enemyEars->enters(), 1);
    // The enemy is told of the child's collider itself, so a handler that wants the hero has to
    // look further than this object.
    EXPECT_EQ(enemyEars->heard[0].other, hc);

    // Hiding it again reports no leave; a second swing enters afresh.
    hitBox->setActive(false);
    steps(2);
    EXPECT_EQ(boxEars->exits(), 0);
    EXPECT_EQ(enemyEars->exits(), 0);
    hitBox->setActive(true);
    steps(1);
    EXPECT_EQ(boxEars->enters(), 2);
    EXPECT_EQ(enemyEars->enters(), 2);
}

TEST_F(TriggerTest, HiddenBodyLeavesTheWorldWithoutNotifications) {
    TriggerRecorder* shop = zone("shop", {0, 0}, {2, 2});
    Rigidbody2D* rb = nullptr;
    TriggerRecorder* hero = walker("hero", {0, 0}, "Player", &rb);
    steps(1);
    ASSERT_EQ(shop->enters(), 1);

    hero->gameObject().setActive(false);
    // This velocity is set while the body is hidden. It must not move the hero now, but it is kept
    // and carries the hero out of the shop later.
    rb->setVelocity({10, 0});
    steps(20);
    EXPECT_EQ(shop->heard.size(), 1u);
    EXPECT_EQ(hero->heard.size(), 1u);
    EXPECT_EQ(hero->gameObject().position(), (Vec2{0, 0}));
    EXPECT_EQ(world.physics().touchingTriggerPairs(), 0);

    // Shown again it is inside once more, then walks out.
    hero->gameObject().setActive(true);
    steps(1);
    EXPECT_EQ(shop->enters(), 2);
    // At 10 units per second twenty steps cover 4 units, well past the 1.25 at which the circle
    // clears the shop's edge.
    steps(20);
    EXPECT_EQ(shop->exits(), 1);
}

TEST_F(TriggerTest, DisabledColliderReportsNothingUntilEnabled) {
    TriggerRecorder* chest = zone("chest", {0, 0}, {2, 2});
    walker("hero", {0, 0});
    steps(1);
    ASSERT_EQ(chest->enters(), 1);
    auto* c = chest->gameObject().getComponent<BoxCollider2D>();
    c->setEnabled(false);
    steps(5);
    // Disabling the collider ends the pair without a leave, so the first enter is still the only
    // entry.
    EXPECT_EQ(chest->heard.size(), 1u);
    EXPECT_TRUE(world.physics().overlapCircle({0, 0}, 0.1f, true).size() == 1u); // only the hero
    c->setEnabled(true);
    steps(1);
    // The hero never moved, so enabling the collider finds the overlap again and reports it as a
    // second enter.
    EXPECT_EQ(chest->enters(), 2);
}

TEST_F(TriggerTest, ResizingATriggerKeepsItsPairsAndReportsRealPartings) {
    GameObject* o = object("npc", {0, 0}, "NPC");
    auto* area = o->addComponent<CircleCollider2D>();
    area->radius = 1.0f;
    area->isTrigger = true;
    auto* ears = o->addComponent<TriggerRecorder>();
    world.enterScene(o);
    walker("hero", {0.5f, 0});
    steps(1);
    ASSERT_EQ(ears->enters(), 1);

    // The radius changes while the pair is touching. Swapping the shape must not show up as a
    // leave followed by a new enter.
    area->radius = 2.0f; // still around the hero
    steps(3);
    EXPECT_EQ(ears->heard.size(), 1u);
    area->offset = {0.1f, 0};
    steps(3);
    EXPECT_EQ(ears->heard.size(), 1u);

    area->radius = 0.1f; // the hero is now outside
    // The area now ends at 0.1 + 0.1 = 0.2 and the hero's circle begins at 0.5 - 0.25 = 0.25.
    // Nothing moved, but the pair has really parted, so a leave is due.
    steps(1);
    ASSERT_EQ(ears->heard.size(), 2u);
    EXPECT_FALSE(ears->heard[1].enter);
    EXPECT_EQ(world.physics().touchingTriggerPairs(), 0);
}

TEST_F(TriggerTest, RemovingTheOtherObjectInsideTheHandlerIsSafe) {
    // The journal lives outside the recorders, because the walkers are destroyed during the step
    // and their own lists go with them.
    std::vector<std::string> journal;
    TriggerRecorder* trap = zone("trap", {0, 0}, {4, 4}, "Trap");
    trap->journal = &journal;
    walker("a", {-1, 0}, "Enemy")->journal = &journal;
    walker("b", {1, 0}, "Enemy")->journal = &journal;
    // The recorder writes to the journal before it calls this handler, so the entry for an enemy
    // exists by the time that enemy is destroyed.
    trap->onEnter = [&](Collider2D& other) { world.destroy(&other.gameObject()); };
    steps(1);
    // Each enemy was reported once and removed; the removed side heard nothing after that.
    // (Within one step the order is Box2D's.)
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (std::vector<std::string>{"trap>a", "trap>b"}));
    steps(5);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(world.physics().touchingTriggerPairs(), 0);
}

TEST_F(TriggerTest, RemovingItselfInsideTheHandlerIsSafe) {
    TriggerRecorder* seed = zone("seed", {0, 0}, {4, 4}, "Seed");
    TriggerRecorder* a = walker("a", {-1, 0});
    TriggerRecorder* b = walker("b", {1, 0});
    // The handler destroys the object whose recorder is calling it. From then on the seed pointer
    // must not be used, which is why the check below looks the object up by name.
    seed->onEnter = [&](Collider2D&) { world.destroy(&seed->gameObject()); };
    steps(1);
    EXPECT_EQ(world.find("seed"), nullptr);
    // Further steps would bring out a late leave or a leftover enter for the walkers.
    steps(3);
    // The first walker's pair was reported on the trigger's side (which then went); nothing
    // reached the walkers after the trigger was gone.
    EXPECT_EQ(a->heard.size() + b->heard.size(), 0u);
}

TEST_F(TriggerTest, HidingTheTriggerInsideTheHandlerDropsTheRest) {
    TriggerRecorder* gate = zone("gate", {0, 0}, {4, 4}, "Gate");
    walker("a", {-1, 0});
    walker("b", {1, 0});
    gate->onEnter = [&](Collider2D&) { gate->gameObject().setActive(false); };
    steps(1);
    // Both walkers overlap the gate in this step, but the first report hides it and the second
    // pair is dropped, giving 1 instead of 2.
    EXPECT_EQ(gate->enters(), 1);
    gate->gameObject().setActive(true);
    // The handler is removed before the step, otherwise the gate would hide itself again after the
    // first report. With it gone both walkers are reported, and 1 + 2 makes 3.
    gate->onEnter = nullptr;
    steps(1);
    EXPECT_EQ(gate->enters(), 3);
}

TEST_F(TriggerTest, TwoStaticShapesNeverMeet) {
    TriggerRecorder* z = zone("zone", {0, 0}, {2, 2});
    // The rock lies entirely within the zone, so the silence comes from neither object having a
    // body, not from a lack of overlap.
    box("rock", {0, 0}, {1, 1}, false);
    steps(5);
    EXPECT_TRUE(z->heard.empty());
}

TEST_F(TriggerTest, ClearDropsPairsAndShapesReturnAtTheNextStep) {
    TriggerRecorder* z = zone("zone", {0, 0}, {2, 2});
    walker("hero", {0, 0});
    steps(1);
    ASSERT_EQ(z->enters(), 1);
    // Clearing empties the physics side only. The objects and their components stay, so the
    // recorder pointer remains usable and the next step builds both bodies again.
    world.physics().clear();
    EXPECT_EQ(world.physics().touchingTriggerPairs(), 0);
    EXPECT_EQ(world.physics().bodyCount(), 0);
    steps(1);
    EXPECT_EQ(world.physics().bodyCount(), 2);
    // The old pair was forgotten with the clear, so the same overlap counts as a new enter.
    EXPECT_EQ(z->enters(), 2);
}

} // namespace

namespace {

TEST_F(TriggerTest, CrossingAThinTriggerWithinOneStepReportsEnterThenLeave) {
    TriggerRecorder* spike = zone("spike", {3, 0}, {0.05f, 2}, "Spike");
    GameObject* o = object("hero", {0.2f, 0}, "Player");
    auto* rb = o->addComponent<Rigidbody2D>();
    // The hero is built by hand because walker's radius of 0.25 is too large here: at x = 3.2 such
    // a circle would reach back to 2.95 and still touch the spike at the end of the step.
    o->addComponent<CircleCollider2D>()->radius = 0.05f;
    auto* hero = o->addComponent<TriggerRecorder>();
    world.enterScene(o);
    rb->setVelocity({25, 0}); // half a unit per step: 2.7 to 3.2 jumps over the spike
    steps(10);
    ASSERT_EQ(spike->heard.size(), 2u);
    EXPECT_TRUE(spike->heard[0].enter);
    EXPECT_FALSE(spike->heard[1].enter);
    // The spike spans 2.975 to 3.025, and the circle touches it at neither end of the jump. Equal
    // frames show that enter and leave both came from the step in between.
    EXPECT_EQ(spike->heard[0].frame, spike->heard[1].frame);
    EXPECT_EQ(spike->heard[0].otherTag, "Player");
    ASSERT_EQ(hero->heard.size(), 2u);
    EXPECT_TRUE(hero->heard[0].enter);
    EXPECT_FALSE(hero->heard[1].enter);
}

// Each case in the table makes at least one side a trigger, so every pass has notifications to
// count.
struct KinematicCase {
    bool moverIsTrigger;
    bool zoneIsTrigger;
};

TEST_F(TriggerTest, KinematicBodyMeetsStaticShapes) {
    for (KinematicCase kc :
         {KinematicCase{false, true}, KinematicCase{true, false}, KinematicCase{true, true}}) {
        SCOPED_TRACE(testing::Message() << kc.moverIsTrigger << kc.zoneIsTrigger);
        GameObject* zoneObj = object("zone", {3, 0}, "Zone");
        auto* zc = zoneObj->addComponent<BoxCollider2D>();
        zc->isTrigger = kc.zoneIsTrigger;
        auto* zoneEars = zoneObj->addComponent<TriggerRecorder>();
        world.enterScene(zoneObj);

        GameObject* mover = object("mover", {0, 0}, "Enemy");
        auto* rb = mover->addComponent<Rigidbody2D>();
        // The type is changed before the object enters the scene, so the body is kinematic from
        // its first step.
        rb->bodyType = RigidbodyType2D::Kinematic;
        auto* mc = mover->addComponent<CircleCollider2D>();
        mc->isTrigger = kc.moverIsTrigger;
        auto* moverEars = mover->addComponent<TriggerRecorder>();
        world.enterScene(mover);
        rb->setVelocity({5, 0});
        steps(30); // at x = 3, inside
        EXPECT_EQ(zoneEars->enters(), 1);
        EXPECT_EQ(moverEars->enters(), 1);
        EXPECT_EQ(zoneEars->exits(), 0);
        steps(30); // at x = 6, out again
        EXPECT_EQ(zoneEars->exits(), 1);
        EXPECT_EQ(moverEars->exits(), 1);
        EXPECT_NEAR(mover->position().x, 6.0f, 1e-3);

        // Hidden while inside: no leave, and nothing afterwards.
        mover->setPosition({3, 0});
        // Being placed inside by setPosition counts as entering, but only a step detects it. The
        // velocity is still 5, so the mover also goes 0.1 further.
        steps(1);
        EXPECT_EQ(zoneEars->enters(), 2);
        mover->setActive(false);
        steps(3);
        // The one leave is from the earlier walk through the zone; hiding the mover added none.
        EXPECT_EQ(zoneEars->exits(), 1);
        world.destroy(mover);
        world.destroy(zoneObj);
        // This step runs with both objects gone, before the next case builds its own pair in the
        // same places.
        steps(1);
    }
}

} // namespace
