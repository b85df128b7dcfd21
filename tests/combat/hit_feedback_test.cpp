// The hit flash and the camera's shake and glide, on the simulated clock.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/camera_manager.h"
#include "combat/overcolor_effector.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Plays the hit flash and the camera's shake and glide frame by frame and compares tints,
// amplitudes and positions with values worked out beforehand. Each test that uses the scene builds
// its objects, enters them, starts an effect and then advances the world by frames of a fixed
// length, so elapsed time is a frame count times that length. The flash tests read the tint back
// from the renderer's _Overcolor property, while the shake tests read it from the follow camera,
// or from the view when there is none.
void expectColor(Color got, Color want, float tol = 0.01f) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

class HitFeedback : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { world.clear(); }
    test::TestWorld world;
};

} // namespace

TEST_F(HitFeedback, FlashRisesToWhiteAtHalfASecondAndFallsBackByOne) {
    enum class Target { Sprite, Figure };
    // The effector is handed the object and not the renderer, so the same expectations must hold
    // whichever of the two components draws it.
    for (Target kind : {Target::Sprite, Target::Figure}) {
        SCOPED_TRACE(kind == Target::Sprite ? "sprite" : "figure");
        GameObject* e = world.createObject("Enemy");
        GameObject* body = world.createObject("Body", e);
        SpriteRenderer* sprite = nullptr;
        SkeletonAnimation* figure = nullptr;
        if (kind == Target::Sprite)
            sprite = body->addComponent<SpriteRenderer>();
        else
            figure = body->addComponent<SkeletonAnimation>();
        auto* fx = e->addComponent<OvercolorEffector>();
        fx->targetRenderer.reset(body);
        world.enterScene(e);
        // Just one of the two pointers is set in each pass, so the null test picks the renderer in
        // use.
        auto over = [&] {
            return sprite ? sprite->getColorProperty("_Overcolor") : figure->getColorProperty("_Overcolor");
        };
        world.runFrame(0.05f);
        fx->DamageAnimation(); // the first step runs now: 0.05 s in
        // The first step already counts 0.05 s, so n further frames put the flash at 0.05 * (n +
        // 1). Four frames give 0.25 s, where the default curve is 0.5; five more give 0.5 s and
        // the peak of 1; ten more give 1.0 s and 0 again.
        for (int i = 0; i < 4; ++i)
            world.runFrame(0.05f);
        expectColor(over(), {0.5f, 0.5f, 0.5f, 0.0f});
        for (int i = 0; i < 5; ++i)
            world.runFrame(0.05f);
        expectColor(over(), {1.0f, 1.0f, 1.0f, 0.0f});
        for (int i = 0; i < 10; ++i)
            world.runFrame(0.05f);
        expectColor(over(), {0.0f, 0.0f, 0.0f, 0.0f}, 1e-5f);
        // The tint is back at zero at 1.0 s, but the sequence is only required to be gone one
        // frame later.
        world.runFrame(0.05f);
        EXPECT_EQ(fx->runningSequences(), 0);
        world.destroy(e);
        world.runFrame(0.05f);
    }
}

TEST_F(HitFeedback, AFlashCutShortLeavesNoTint) {
    GameObject* e = world.createObject("Enemy");
    GameObject* body = world.createObject("Body", e);
    auto* sprite = body->addComponent<SpriteRenderer>();
    auto* fx = e->addComponent<OvercolorEffector>();
    fx->targetRenderer.reset(body);
    world.enterScene(e);
    world.runFrame(0.05f);
    fx->DamageAnimation();
    // Eight frames after the first step the flash is at 0.45 s, near its peak, so there is a
    // strong tint to remove.
    for (int i = 0; i < 8; ++i)
        world.runFrame(0.05f);
    ASSERT_GT(sprite->getColorProperty("_Overcolor").r, 0.5f);
    // No frame runs between this call and the check, so switching the object off must itself clear
    // the tint.
    e->setActive(false);
    expectColor(sprite->getColorProperty("_Overcolor"), {0.0f, 0.0f, 0.0f, 0.0f}, 1e-5f);
}

TEST_F(HitFeedback, FlashLastsAsLongAsItsCurve) {
    GameObject* e = world.createObject("Enemy");
    auto* sprite = e->addComponent<SpriteRenderer>();
    auto* fx = e->addComponent<OvercolorEffector>();
    fx->targetRenderer.reset(e);
    fx->color1 = {1.0f, 0.2f, 0.2f, 0.8f};
    // Twice as long as the default curve, with its peak at 1 s. With 0.1 s frames and a first step
    // at once, nine frames reach the peak, where the tint equals color1 with its alpha, and nine
    // more reach 1.9 s.
    fx->damageAnimationCurve = AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    world.enterScene(e);
    world.runFrame(0.1f);
    fx->DamageAnimation();
    for (int i = 0; i < 9; ++i)
        world.runFrame(0.1f);
    expectColor(sprite->getColorProperty("_Overcolor"), {1.0f, 0.2f, 0.2f, 0.8f});
    for (int i = 0; i < 9; ++i)
        world.runFrame(0.1f);
    EXPECT_EQ(fx->runningSequences(), 1) << "still running at 1.9 s";
    world.runFrame(0.1f);
    world.runFrame(0.1f);
    EXPECT_EQ(fx->runningSequences(), 0);
    expectColor(sprite->getColorProperty("_Overcolor"), {0, 0, 0, 0}, 1e-5f);
}

TEST_F(HitFeedback, DefaultCurveIsASmoothBump) {
    AnimationCurve c = OvercolorEffector::defaultCurve();
    // Between keys the curve follows 3u² - 2u³, where u is the share of the half second gone by.
    // At 0.125 s u is 0.25, which gives 0.1875 - 0.03125 = 0.15625. Times before the first key and
    // after the last give the end value, 0.
    const struct {
        float t, v;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f},  {0.25f, 0.5f},
                 {0.5f, 1.0f},  {0.75f, 0.5f}, {0.125f, 3 * 0.0625f - 2 * 0.015625f},
                 {1.0f, 0.0f},  {3.0f, 0.0f}};
    for (const auto& k : cases)
        EXPECT_NEAR(c.evaluate(k.t), k.v, 1e-5f) << k.t;
    EXPECT_FLOAT_EQ(c.duration(), 1.0f);
}

TEST_F(HitFeedback, ShakeDropsToZeroOnTheFirstFrameItsTimeHasPassed) {
    GameObject* cam = world.createObject("Cam");
    auto* follow = cam->addComponent<FollowCamera>();
    auto* cm = cam->addComponent<CameraManager>();
    world.enterScene(cam);
    world.runFrame(0.02f);
    // The first 0.02 s frame leaves 0.01 s, and the amplitude is still full because it does not
    // fade; the second frame passes the end.
    cm->Shake(0.07f, 0.03f);
    EXPECT_FLOAT_EQ(follow->noiseAmplitude, 0.07f);
    world.runFrame(0.02f);
    EXPECT_FLOAT_EQ(follow->noiseAmplitude, 0.07f);
    world.runFrame(0.02f);
    EXPECT_FLOAT_EQ(follow->noiseAmplitude, 0.0f);

    // A new shake replaces the old one's amplitude and time; they do not add up.
    cm->Shake(0.07f, 1.0f);
    cm->Shake(0.03f, 0.03f);
    EXPECT_FLOAT_EQ(follow->noiseAmplitude, 0.03f);
    world.runFrame(0.02f);
    world.runFrame(0.02f);
    EXPECT_FLOAT_EQ(follow->noiseAmplitude, 0.0f);

    // With no time the amplitude stays until a later shake runs out.
    cm->Shake(0.05f, 0.0f);
    for (int i = 0; i < 20; ++i)
        world.runFrame(0.02f);
    EXPECT_FLOAT_EQ(follow->noiseAmplitude, 0.05f);
    cm->Shake(0.03f, 0.02f);
    // A single frame uses up exactly the 0.02 s, and reaching zero is enough to end the shake.
    world.runFrame(0.02f);
    EXPECT_FLOAT_EQ(follow->noiseAmplitude, 0.0f);
}

TEST_F(HitFeedback, ShakeWithoutAFollowCameraMovesTheViewItself) {
    GameObject* camObj = world.createObject("Cam");
    auto* cam = camObj->addComponent<Camera>();
    auto* cm = camObj->addComponent<CameraManager>();
    world.enterScene(camObj);
    cm->Shake(0.07f, 0.1f);
    world.runFrame(0.02f);
    // Only the length of the offset is checked, so the view may be pushed in any direction.
    EXPECT_NEAR(std::hypot(cam->shakeOffset.x, cam->shakeOffset.y), 0.07f, 1e-5f);
    EXPECT_FLOAT_EQ(cm->amplitude(), 0.07f);
    for (int i = 0; i < 6; ++i)
        world.runFrame(0.02f);
    EXPECT_FLOAT_EQ(cm->amplitude(), 0.0f);
}

TEST_F(HitFeedback, GlideIsTheCriticallyDampedSmoothDampStep) {
    GameObject* target = world.createObject("Target");
    target->transform.localPosition = {10.0f, 5.0f};
    GameObject* cam = world.createObject("Cam");
    auto* cm = cam->addComponent<CameraManager>();
    cm->target.reset(target);
    cm->offset = {0.0f, 1.0f};
    world.enterScene(target);
    world.enterScene(cam);

    // The same step written out from its formula, one physics step at a time.
    const float dt = world.time.fixedDeltaTime, st = cm->smoothTime;
    Vec2 pos{0, 0}, vel{0, 0}, goal{10.0f, 6.0f};
    // k stands for the decay e^-x over one step, written as a fraction that comes close to it: for
    // x = 0.2 both give about 0.819.
    const float w = 2.0f / st, x = w * dt, k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    for (int step = 1; step <= 50; ++step) {
        // A frame as long as one physics step keeps the world level with this loop, one step per
        // pass.
        world.runFrame(dt);
        Vec2 change = pos - goal;
        // tmp needs the velocity from before this step, so it is worked out before vel is
        // overwritten.
        Vec2 tmp = (vel + change * w) * dt;
        vel = (vel - tmp * w) * k;
        Vec2 next = goal + (change + tmp) * k;
        // The product is positive when the new position lies beyond the goal as seen from the old
        // one. The step then ends on the goal with no speed left, or the next step would carry on
        // past it.
        if (Vec2::dot(goal - pos, next - goal) > 0.0f) {
            next = goal;
            vel = {};
        }
        pos = next;
        ASSERT_NEAR(cam->position().x, pos.x, 1e-3f) << step;
        ASSERT_NEAR(cam->position().y, pos.y, 1e-3f) << step;
        ASSERT_NEAR(cm->velocity.x, vel.x, 1e-3f) << step;
        // Critically damped: never past the goal.
        ASSERT_LE(cam->position().x, goal.x + 1e-4f);
    }
    EXPECT_NEAR(cam->position().x, 10.0f, 0.05f);
    EXPECT_NEAR(cam->position().y, 6.0f, 0.05f);
}
