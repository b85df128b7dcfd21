// Bodies: velocity, gravity scale, drag, mass, constraints, teleports, blocking, activation.
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "tests/core/test_world.h"
#include "tests/physics/physics_fixture.h"

using namespace physics_test;

namespace {

// Checks how bodies move and how colliders block, sense and answer queries, by setting up objects
// in the fixture's world, stepping it and comparing the result with hand-calculated motion. Each
// steps(1) call runs one frame of kStep, 0.02 s, so a free body covers velocity * 0.02 per step.
// Fields and velocities are set between steps and take effect on the object's position once the
// world steps. Loops that try several cases share one world, so each pass destroys its object
// before the next one starts.
struct TypeCase {
    RigidbodyType2D type;
    bool moves;
};

TEST_F(PhysicsTest, BodyMovesVelocityTimesStepEachStep) {
    for (TypeCase tc : {TypeCase{RigidbodyType2D::Dynamic, true}, TypeCase{RigidbodyType2D::Kinematic, true},
                        TypeCase{RigidbodyType2D::Static, false}}) {
        SCOPED_TRACE(static_cast<int>(tc.type));
        Rigidbody2D* rb = nullptr;
        GameObject* o = ball("b", {1, 1}, 0.25f, "", &rb);
        rb->bodyType = tc.type;
        // The static case gets the same velocity as the others, which shows that the body type,
        // not a missing velocity, keeps it in place.
        rb->setVelocity({3, -2});
        steps(1);
        Vec2 expect = tc.moves ? Vec2{1 + 3 * kStep, 1 - 2 * kStep} : Vec2{1, 1};
        EXPECT_NEAR(o->position().x, expect.x, 1e-4);
        EXPECT_NEAR(o->position().y, expect.y, 1e-4);
        steps(9);
        // Ten steps last 0.2 s, so a moving body goes from (1, 1) to (1.6, 0.6). The tolerance is
        // wider than after one step because rounding adds up.
        expect = tc.moves ? Vec2{1 + 3 * 10 * kStep, 1 - 2 * 10 * kStep} : Vec2{1, 1};
        EXPECT_NEAR(o->position().x, expect.x, 1e-3);
        EXPECT_NEAR(o->position().y, expect.y, 1e-3);
        world.destroy(o);
    }
}

TEST_F(PhysicsTest, VelocityFromSceneFileIsTheStartingVelocity) {
    GameObject* o = object("b", {0, 0});
    auto rb = ComponentRegistry::create("Rigidbody2D");
    ASSERT_NE(rb, nullptr);
    LoadContext ctx(world, o);
    // The fields are loaded before the component is attached and before any body can be simulated,
    // so the loaded velocity has to be kept until the first step. The checks below tie bodyType 1
    // to Kinematic and the constraints value 4 to a frozen rotation.
    rb->loadFields(nlohmann::json::parse(R"({"velocity":[2,0],"bodyType":1,"constraints":4})"), ctx);
    // Ownership moves to the object here, so the rest of the test uses the raw pointer that attach
    // returns.
    auto* body = static_cast<Rigidbody2D*>(o->attach(std::move(rb)));
    auto circle = ComponentRegistry::create("CircleCollider2D");
    ASSERT_NE(circle, nullptr);
    circle->loadFields(nlohmann::json::parse(R"({"radius":0.75,"isTrigger":true,"offset":[0,1]})"), ctx);
    o->attach(std::move(circle));
    world.enterScene(o);
    EXPECT_EQ(body->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(body->freezeRotation());
    auto* c = o->getComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(c->radius, 0.75f);
    EXPECT_TRUE(c->isTrigger);
    steps(5);
    EXPECT_NEAR(o->position().x, 2 * 5 * kStep, 1e-4);
    // The object stays at y = 0, so the centre's y comes from the loaded offset (0, 1) alone.
    EXPECT_NEAR(c->worldCenter().y, 1.0f, 1e-5);
}

TEST_F(PhysicsTest, GravityScaleMultipliesTheWorldGravity) {
    // The fixture's world has no gravity by default, so this test has to set its own.
    world.physics().setGravity({0, -10});
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Rigidbody2D* rb = nullptr;
        GameObject* o = ball("b", {0, 0}, 0.25f, "", &rb);
        rb->gravityScale = scale;
        steps(50); // one second
        EXPECT_NEAR(rb->velocity().y, -10.0f * scale, 1e-3);
        EXPECT_NEAR(o->position().x, 0.0f, 1e-6);
        // At scale 0 the strict comparison would ask for 0 < 0 and fail, so that case is checked
        // for equality. Otherwise an ideal fall of one second covers 5 * scale units, and the
        // bound of 4 * scale leaves room for the error of stepping.
        if (scale == 0.0f)
            EXPECT_FLOAT_EQ(o->position().y, 0.0f);
        else
            EXPECT_LT(o->position().y, -4.0f * scale);
        world.destroy(o);
    }
}

TEST_F(PhysicsTest, TopDownWorldHasNoGravity) {
    Rigidbody2D* rb = nullptr;
    GameObject* o = ball("b", {0, 0}, 0.25f, "", &rb);
    steps(50);
    EXPECT_EQ(o->position(), (Vec2{0, 0}));
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
}

TEST_F(PhysicsTest, LinearDragDampsVelocity) {
    Rigidbody2D* rb = nullptr;
    ball("b", {0, 0}, 0.25f, "", &rb);
    rb->linearDrag = 5.0f;
    rb->setVelocity({10, 0});
    steps(1);
    // The drag divides the velocity instead of subtracting from it: 10 / (1 + 0.02 * 5) is about
    // 9.09, where a plain subtraction would give 9.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + kStep * 5.0f), 1e-4);
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
    for (float mass : {1.0f, 4.0f}) {
        SCOPED_TRACE(mass);
        Rigidbody2D* rb = nullptr;
        GameObject* o = ball("b", {0, 0}, 0.5f, "", &rb);
        rb->mass = mass;
        steps(1); // the mass is applied with the body's settings at the step
        rb->addForce({8, 0}, ForceMode2D::Impulse);
        // No step runs between the impulse and this check, so the new velocity must be readable at
        // once: 8 for mass 1 and 2 for mass 4.
        EXPECT_NEAR(rb->velocity().x, 8.0f / mass, 1e-4);
        world.destroy(o);
    }
}

struct FreezeCase {
    int constraints;
    Vec2 expected; // position after 10 steps from the origin at velocity (5, 5)
};

TEST_F(PhysicsTest, ConstraintsFreezeTheirAxes) {
    // Five units per second over ten steps of 0.02 s make d equal to 1, the distance covered along
    // an axis that is left free.
    const float d = 5 * 10 * kStep;
    for (FreezeCase fc : {FreezeCase{RigidbodyConstraints2D::None, {d, d}},
                          FreezeCase{RigidbodyConstraints2D::FreezePositionX, {0, d}},
                          FreezeCase{RigidbodyConstraints2D::FreezePositionY, {d, 0}},
                          FreezeCase{RigidbodyConstraints2D::FreezeAll, {0, 0}}}) {
        SCOPED_TRACE(fc.constraints);
        Rigidbody2D* rb = nullptr;
        GameObject* o = ball("b", {0, 0}, 0.25f, "", &rb);
        rb->setVelocity({5, 5});
        rb->constraints = fc.constraints;
        steps(10);
        EXPECT_NEAR(o->position().x, fc.expected.x, 1e-3);
        EXPECT_NEAR(o->position().y, fc.expected.y, 1e-3);
        world.destroy(o);
    }
}

TEST_F(PhysicsTest, FrozenBodyIsNotPushedByAnother) {
    Rigidbody2D* frozen = nullptr;
    Rigidbody2D* pusher = nullptr;
    GameObject* still = ball("still", {1, 0}, 0.5f, "", &frozen);
    ball("pusher", {-1, 0}, 0.5f, "", &pusher);
    frozen->constraints = RigidbodyConstraints2D::FreezeAll;
    // The centres are 2 apart and the radii add up to 1, which leaves a gap of 1. At 5 units per
    // second the pusher closes it in about 10 of the 50 steps, so the two really do meet.
    pusher->setVelocity({5, 0});
    steps(50);
    EXPECT_EQ(still->position(), (Vec2{1, 0}));
}

TEST_F(PhysicsTest, FreezeRotationKeepsTheObjectUpright) {
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze);
        Rigidbody2D* rb = nullptr;
        GameObject* o = ball("b", {0, 0}, 0.5f, "", &rb);
        rb->setFreezeRotation(freeze);
        // The spin is set after the freeze, so the constraint has to hold against a later request.
        // The pass without the freeze shows that the same spin does turn the object.
        rb->setAngularVelocity(90.0f);
        steps(50);
        if (freeze)
            EXPECT_FLOAT_EQ(o->rotation(), 0.0f);
        else
            EXPECT_GT(o->rotation(), 80.0f); // about 88 after the spin's slight drag
        world.destroy(o);
    }
}

TEST_F(PhysicsTest, ObjectMovedByCodeTakesItsBodyAlong) {
    Rigidbody2D* rb = nullptr;
    GameObject* o = ball("b", {0, 0}, 0.25f, "", &rb);
    rb->setVelocity({1, 0});
    steps(1);
    // The place is written to the object, not to the body. The next step must start from it and
    // keep the velocity, giving x = 10.02 instead of continuing from 0.02.
    o->setPosition({10, 10});
    steps(1);
    EXPECT_NEAR(o->position().x, 10 + kStep, 1e-4);
    EXPECT_NEAR(o->position().y, 10, 1e-4);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5);
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesInOneStep) {
    Rigidbody2D* rb = nullptr;
    GameObject* o = ball("b", {0, 0}, 0.25f, "", &rb);
    rb->bodyType = RigidbodyType2D::Kinematic;
    rb->movePosition({0.5f, -0.25f});
    steps(1);
    EXPECT_NEAR(o->position().x, 0.5f, 1e-4);
    EXPECT_NEAR(o->position().y, -0.25f, 1e-4);
    // The move is a single displacement and leaves no velocity behind. The three further steps
    // confirm that the body does not drift past its target.
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    steps(3);
    EXPECT_NEAR(o->position().x, 0.5f, 1e-4);
}

TEST_F(PhysicsTest, StaticColliderBlocksDynamicBody) {
    box("wall", {2, 0}, {1, 4}, false);
    Rigidbody2D* rb = nullptr;
    GameObject* hero = ball("hero", {0, 0}, 0.5f, "Player", &rb);
    for (int i = 0; i < 100; ++i) {
        // The velocity is renewed before each step because contact with the wall takes it away.
        // Unblocked, the hero would travel 10 units in these 100 steps.
        rb->setVelocity({5, 0});
        steps(1);
    }
    // Wall face at 1.5, hero radius 0.5: it stops near 1.0.
    EXPECT_LT(hero->position().x, 1.05f);
    // The lower bound shows that the hero reached the wall, so a body that never moved would not
    // pass.
    EXPECT_GT(hero->position().x, 0.9f);
}

TEST_F(PhysicsTest, TriggerDoesNotBlock) {
    box("zone", {2, 0}, {1, 4}, true);
    Rigidbody2D* rb = nullptr;
    GameObject* hero = ball("hero", {0, 0}, 0.5f, "Player", &rb);
    // The velocity is set only once, so any speed lost in the zone between 1.5 and 2.5 would leave
    // the hero short of 5.
    rb->setVelocity({5, 0});
    steps(50);
    EXPECT_NEAR(hero->position().x, 5.0f, 1e-3);
}

TEST_F(PhysicsTest, ChildColliderIsAShapeOfTheParentBody) {
    box("wall", {3, 0}, {1, 10}, false);
    GameObject* hero = object("hero", {0, 0});
    auto* rb = hero->addComponent<Rigidbody2D>();
    GameObject* feet = object("feet", {1, 0}, "", hero);
    feet->addComponent<CircleCollider2D>()->radius = 0.5f;
    // The body sits on the parent and the collider on the child. Entering the scene through the
    // parent, after both are in place, brings in the whole tree.
    world.enterScene(hero);
    // The child has no body of its own, yet its collider is not static, because the parent's body
    // carries it.
    EXPECT_FALSE(feet->getComponent<CircleCollider2D>()->isStatic());
    for (int i = 0; i < 100; ++i) {
        rb->setVelocity({5, 0});
        steps(1);
    }
    // The child's circle (at +1) meets the wall face at 2.5, so the body stops near 1.0.
    EXPECT_NEAR(hero->position().x, 1.0f, 0.05f);
    EXPECT_NEAR(feet->position().x, 2.0f, 0.05f);
}

TEST_F(PhysicsTest, HiddenBodyStopsAndResumesWhenShown) {
    Rigidbody2D* rb = nullptr;
    GameObject* o = ball("b", {0, 0}, 0.25f, "", &rb);
    rb->setVelocity({2, 0});
    steps(5);
    float x = o->position().x;
    o->setActive(false);
    EXPECT_FALSE(rb->isSimulated());
    steps(20);
    // At 2 units per second these 20 steps would have added 0.8, so equality shows that the hidden
    // body was not simulated.
    EXPECT_FLOAT_EQ(o->position().x, x);
    EXPECT_TRUE(world.physics().overlapCircle(o->position(), 1.0f).empty());
    o->setActive(true);
    steps(5);
    // The velocity is not set again: the body keeps 2 units per second while hidden and covers
    // another 0.2 after it is shown.
    EXPECT_NEAR(o->position().x, x + 2 * 5 * kStep, 1e-3);
}

TEST_F(PhysicsTest, HiddenWallNoLongerBlocks) {
    GameObject* wall = box("wall", {2, 0}, {1, 4}, false);
    wall->setActive(false);
    Rigidbody2D* rb = nullptr;
    GameObject* hero = ball("hero", {0, 0}, 0.5f, "", &rb);
    rb->setVelocity({5, 0});
    steps(50);
    EXPECT_NEAR(hero->position().x, 5.0f, 1e-3);
}

TEST_F(PhysicsTest, RemovalDestroysTheBody) {
    int before = world.physics().bodyCount();
    GameObject* o = ball("b", {0, 0});
    box("wall", {5, 0}, {1, 1}, false);
    // The wall has no Rigidbody2D but still counts, since a static collider gets a body as well.
    EXPECT_EQ(world.physics().bodyCount(), before + 2);
    world.destroy(o);
    // The count falls as soon as the object is destroyed, without waiting for a step. The later
    // check makes sure that stepping does not bring the body back.
    EXPECT_EQ(world.physics().bodyCount(), before + 1);
    steps(2);
    EXPECT_EQ(world.physics().bodyCount(), before + 1);
}

TEST_F(PhysicsTest, WorldWithBodiesTearsDownSafely) {
    // A world of its own lets the test destroy it here, with bodies and a trigger still inside,
    // instead of in the fixture's teardown.
    auto w = std::make_unique<test::TestWorld>();
    GameObject* o = w->createObject("b");
    o->addComponent<Rigidbody2D>()->setVelocity({1, 0});
    o->addComponent<BoxCollider2D>();
    GameObject* z = w->createObject("zone");
    z->addComponent<CircleCollider2D>()->isTrigger = true;
    w->enterScene(o);
    w->enterScene(z);
    w->runFrame(kStep);
    w.reset();
    SUCCEED();
}

TEST_F(PhysicsTest, BadSizeFallsBackToATinyShapeWithAWarning) {
    std::vector<std::string> warnings;
    log::setCapture([&](std::string_view m, bool warning) {
        if (warning) warnings.emplace_back(m);
    });
    GameObject* o = object("flat", {0, 0});
    o->addComponent<BoxCollider2D>()->size = {0, -1};
    world.enterScene(o);
    steps(1);
    // The capture refers to the local vector, so it is removed before the ASSERT below, which can
    // leave the function early.
    log::setCapture(nullptr);
    // Both sides of the box are bad, 0 and -1, and a step has run as well, yet a single warning is
    // expected.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("flat"), std::string::npos);
}

TEST_F(PhysicsTest, QueriesSeeActiveShapes) {
    box("wall", {3, 0}, {1, 4}, false);
    box("zone", {0, 3}, {2, 2}, true);
    GameObject* hidden = box("hiddenWall", {-3, 0}, {1, 4}, false);
    hidden->setActive(false);
    ball("mover", {0, 0}, 0.5f);

    auto near = world.physics().overlapCircle({0, 1.5f}, 1.0f);
    ASSERT_EQ(near.size(), 2u); // the mover's circle and the zone
    // With the last argument false the zone is left out and the mover remains. Its centre is 1.5
    // from the query's centre, exactly the sum of the radii 1.0 and 0.5, so touching counts as
    // overlapping.
    EXPECT_EQ(world.physics().overlapCircle({0, 1.5f}, 1.0f, false).size(), 1u);
    EXPECT_TRUE(world.physics().overlapCircle({-3, 0}, 0.5f).empty());

    RaycastHit2D hit = world.physics().raycast({1, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "wall");
    // The ray starts at x = 1 and meets the wall's near face at 3 - 0.5 = 2.5. The same ray with
    // length 1 ends at x = 2 and finds nothing.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4);
    EXPECT_FALSE(world.physics().raycast({1, 0}, {1, 0}, 1.0f));
    EXPECT_EQ(world.physics().raycast({0, 6}, {0, -1}, 10.0f, true).collider->gameObject().name, "zone");

    std::vector<std::string> statics;
    world.physics().forEachStaticCollider([&](Collider2D& c) { statics.push_back(c.gameObject().name); });
    // The zone is left out as a trigger, hiddenWall as inactive and the mover because it has a
    // body.
    EXPECT_EQ(statics, std::vector<std::string>{"wall"});
    Bounds2D b = world.find("wall")->getComponent<Collider2D>()->bounds();
    EXPECT_EQ(b.min, (Vec2{2.5f, -2}));
    EXPECT_EQ(b.max, (Vec2{3.5f, 2}));
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedWithAWarning) {
    int warnings = 0;
    log::setCapture([&](std::string_view, bool warning) { warnings += warning; });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Rigidbody2D* rb = nullptr;
    GameObject* o = ball("b", {0, 0}, 0.25f, "", &rb);
    GameObject* other = ball("other", {5, 0}, 0.25f);
    rb->setVelocity({1, 0});
    rb->setVelocity({nan, 0});
    EXPECT_EQ(warnings, 1);
    steps(1);
    // The refused NaN leaves the earlier velocity (1, 0) in force, so the body moves 0.02.
    EXPECT_NEAR(o->position().x, kStep, 1e-5);

    other->setPosition({nan, 0});
    steps(5);
    log::setCapture(nullptr);
    // The bad place stays set for five steps but is reported once, not at each step.
    EXPECT_EQ(warnings, 2); // once for the velocity, once for the place
    EXPECT_NEAR(o->position().x, 6 * kStep, 1e-4);
    // The valid body, now at x = 0.12, is the one shape found. The bad place of the other has not
    // upset its movement or the query.
    EXPECT_EQ(world.physics().overlapCircle({0.1f, 0}, 0.5f).size(), 1u);
}

} // namespace
