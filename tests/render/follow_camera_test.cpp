// The smooth-damp step and the follow camera, on the simulated clock.
#include <gtest/gtest.h>

#include "engine/core/smooth_damp.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "tests/core/test_world.h"

using namespace seven;

// Checks the smoothing step alone with fixed inputs, then the follow camera inside a running
// world. The fixture enters a hero tagged Player into the scene but leaves the camera object out,
// so a test can set the follow options and the hero's position before it calls enter(). After that
// run() advances whole frames, and the results are read from the camera object's position and from
// the camera's shakeOffset.
TEST(SmoothDamp, StepGivesTheCriticallyDampedValues) {
    struct Case {
        float pos, goal, vel, smoothTime, dt;
        float wantPos, wantVel;
    };
    // Values worked out by hand from w = 2 / smoothTime, x = w dt, k = 1 / (1 + x + 0.48x^2 + 0.235x^3).
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f, 0.25f, 0.02f, 0.1129389f, 10.909861f},
        {3.0f, -1.0f, -2.0f, 0.5f, 1.0f / 60.0f, 2.9605703f, -2.7443322f},
        {5.0f, 5.0f, 4.0f, 0.25f, 0.02f, 5.0681866f, 2.8638384f}, // at the goal, moving away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << " -> " << c.goal);
        float v = c.vel;
        // The velocity goes in by reference and comes back updated, so v is checked after the
        // call. First row: w = 8 and x = 0.16 give k = 0.85233, so the position is 10 - 11.6k =
        // 0.11294 and the velocity 12.8k = 10.9099.
        EXPECT_NEAR(smoothDampStep(c.pos, c.goal, v, c.smoothTime, c.dt), c.wantPos, 1e-5f);
        EXPECT_NEAR(v, c.wantVel, 1e-4f);
        // The 2D step does the same on each axis when the goal is not passed.
        Vec2 v2{c.vel, 0.0f};
        Vec2 p = smoothDampStep(Vec2{c.pos, 0.0f}, Vec2{c.goal, 0.0f}, v2, c.smoothTime, c.dt);
        EXPECT_NEAR(p.x, c.wantPos, 1e-5f);
        EXPECT_NEAR(v2.x, c.wantVel, 1e-4f);
    }
}

TEST(SmoothDamp, AStepThatWouldPassTheGoalStopsOnIt) {
    float v = 100.0f;
    // Without the stop this step would land near 1.72: 1 + (-1 + 1.84) * 0.8523. The speed must be
    // cleared too, or the next step would carry the value past the goal.
    EXPECT_EQ(smoothDampStep(0.0f, 1.0f, v, 0.25f, 0.02f), 1.0f);
    EXPECT_EQ(v, 0.0f);
    // Judged on the whole vector: sideways speed alone does not count as passing.
    Vec2 v2{100.0f, 3.0f};
    // The sideways part alone would have drifted to about 0.05. The stop puts both axes exactly on
    // the goal and clears both speeds.
    EXPECT_EQ(smoothDampStep(Vec2{0, 0}, Vec2{1, 0}, v2, 0.25f, 0.02f), (Vec2{1, 0}));
    EXPECT_EQ(v2, (Vec2{0, 0}));
}

TEST(SmoothDamp, ConvergesWithoutPassingAndSurvivesAZeroTime) {
    Vec2 pos{0, 0}, v;
    for (int i = 0; i < 100; ++i) {
        // 100 steps of 0.02 s make 2 s, eight times the smooth time. The bounds are checked on
        // each step because a brief overshoot would not show in the final position.
        pos = smoothDampStep(pos, Vec2{4, -2}, v, 0.25f, 0.02f);
        ASSERT_LE(pos.x, 4.0f);
        ASSERT_GE(pos.y, -2.0f);
    }
    EXPECT_NEAR(pos.x, 4.0f, 1e-3f);
    EXPECT_NEAR(pos.y, -2.0f, 1e-3f);
    float fv = 0.0f;
    // w = 2 / smoothTime has no finite value at zero, so this input needs its own handling: the
    // result stays finite and arrives within a single step.
    float p = smoothDampStep(0.0f, 1.0f, fv, 0.0f, 0.02f);
    EXPECT_TRUE(std::isfinite(p));
    EXPECT_NEAR(p, 1.0f, 1e-3f);
}

namespace {

class FollowCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hero = world.createObject("Hero");
        hero->tag = "Player";
        world.enterScene(hero);
        camObj = world.createObject("Main Camera");
        camObj->tag = "MainCamera";
        cam = camObj->addComponent<Camera>();
        follow = camObj->addComponent<FollowCamera>();
    }
    void enter() { world.enterScene(camObj); }
    void run(float seconds) {
        // Rounds to the nearest whole frame: 0.1 s gives 6. Without the 0.5, a product just under
        // 1 for 1/60 s would be cut to no frame at all.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            world.runFrame(1.0f / 60.0f);
    }

    test::TestWorld world;
    GameObject* hero = nullptr;
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
    FollowCamera* follow = nullptr;
};

} // namespace

TEST_F(FollowCameraTest, JumpsToTheTaggedTargetThenGlidesAfterIt) {
    hero->setPosition({3, 2});
    follow->offset = {0, 1};
    enter();
    run(1.0f / 60.0f);
    // Exact equality holds because the first frame jumps instead of gliding: (3, 2) plus the
    // offset (0, 1).
    EXPECT_EQ(camObj->position(), (Vec2{3, 3}));
    hero->setPosition({13, 2});
    run(1.0f / 60.0f);
    float x = camObj->position().x;
    EXPECT_GT(x, 3.0f);
    EXPECT_LT(x, 5.0f);
    for (int i = 0; i < 120; ++i) {
        run(1.0f / 60.0f);
        ASSERT_LE(camObj->position().x, 13.0f + 1e-4f);
    }
    EXPECT_NEAR(camObj->position().x, 13.0f, 0.01f);
    EXPECT_NEAR(camObj->position().y, 3.0f, 0.01f);
}

TEST_F(FollowCameraTest, AnExplicitTargetWinsOverTheTag) {
    auto* other = world.createObject("Other");
    other->setPosition({-5, 0});
    world.enterScene(other);
    follow->target = other;
    enter();
    // The tagged hero rests at the origin, so a camera at x = -5 can only have followed the
    // explicit target.
    run(0.1f);
    EXPECT_EQ(camObj->position(), (Vec2{-5, 0}));
    EXPECT_EQ(follow->currentTarget(), other);
}

TEST_F(FollowCameraTest, StaysStillWhileTheTargetMovesInsideTheDeadZone) {
    // The zone reaches this far to each side of the camera: a target at 1.5 is inside, and one at
    // 5 pulls the camera to 5 - 2 = 3. Zero damping lets the position be compared exactly.
    follow->deadZone = {2, 1};
    follow->damping = 0.0f;
    enter();
    run(0.1f);
    hero->setPosition({1.5f, -0.5f});
    run(0.1f);
    EXPECT_EQ(camObj->position(), (Vec2{0, 0}));
    hero->setPosition({5, 0});
    run(0.1f);
    EXPECT_EQ(camObj->position(), (Vec2{3, 0})) << "pulled just enough to keep the target on the edge";
}

TEST_F(FollowCameraTest, BoundsKeepTheViewInsideTheLevel) {
    cam->orthographicHeight = 10.0f; // the view is 17.78 x 10 units
    follow->useBounds = true;
    follow->boundsMin = {-20, -8};
    follow->boundsMax = {20, 8};
    follow->damping = 0.0f;
    // The hero stands beyond both limits for the view's centre: x stops at 20 - 8.89 = 11.11 and y
    // at 8 - 5 = 3.
    hero->setPosition({19, 7});
    enter();
    run(0.1f);
    Vec2 p = camObj->position();
    EXPECT_NEAR(p.x, 20.0f - 10.0f * 1280.0f / 720.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(p.y, 3.0f, 1e-4f);
    // A level narrower than the view is centred.
    follow->boundsMin = {-4, -8};
    // The level is now 10 units wide against a view of 17.78, so no x satisfies both edges; the
    // middle is (-4 + 6) / 2 = 1.
    follow->boundsMax = {6, 8};
    run(0.1f);
    EXPECT_NEAR(camObj->position().x, 1.0f, 1e-4f);
}

TEST_F(FollowCameraTest, NoiseZeroIsStillAndOtherwiseShakesByItsAmplitude) {
    enter();
    run(0.5f);
    EXPECT_EQ(cam->shakeOffset, (Vec2{0, 0}));
    follow->noiseAmplitude = 0.07f;
    run(1.0f / 60.0f);
    Vec2 first = cam->shakeOffset;
    EXPECT_NEAR(first.length(), 0.07f, 1e-5f);
    run(1.0f / 60.0f);
    EXPECT_NEAR(cam->shakeOffset.length(), 0.07f, 1e-5f);
    EXPECT_NE(cam->shakeOffset, first) << "a fresh offset every frame";
    follow->noiseAmplitude = 0.0f;
    // Cleared by hand, so the check after the next frames shows that a zero amplitude writes no
    // new offset.
    cam->shakeOffset = {};
    run(0.2f);
    EXPECT_EQ(cam->shakeOffset, (Vec2{0, 0}));
    EXPECT_EQ(camObj->position(), (Vec2{0, 0})) << "the shake never moves the camera object";
}
