// The mask transitions, the curtain that holds a scene change until the screen is covered,
// and the mask's picture.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_exit.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/render/screen_mask.h"
#include "presentation/transitions.h"
#include "tests/core/test_world.h"
#include "tests/render/recording_canvas.h"

using namespace seven;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A scene holding the game's screen mask: the mask, the two transitions and the curtain.
void buildCurtainScene(World& w) {
    auto* root = w.createObject("ScreenMask");
    auto* mask = root->addComponent<ScreenMask>();
    auto* in = w.createObject("TransitionIn", root)->addComponent<Transition_in>();
    auto* outObj = w.createObject("TransitionOut", root);
    auto* out = outObj->addComponent<Transition_out>();
    outObj->setActive(false);
    in->material = mask;
    out->material = mask;
    auto* curtain = root->addComponent<SceneCurtain>();
    curtain->transitionIn = in;
    curtain->transitionOut = out;
    w.enterScene(root);
}

class Transitions : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        world.context().scenes().add("CurtainA", buildCurtainScene);
        world.context().scenes().add("CurtainB", buildCurtainScene);
        world.context().scenes().add("Bare", [](World&) {});
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            world.runFrame(kDt);
    }
    ScreenMask* mask() { return world.find("ScreenMask")->getComponent<ScreenMask>(); }
    test::TestWorld world;
};

// A gate that never closes.
class StuckGate : public Behaviour, public SceneExitGate {
  public:
    const char* typeName() const override { return "StuckGate"; }
    void beginExit(const std::string&) override { ++asked; }
    bool exitReady() const override { return false; }
    int asked = 0;
};

} // namespace

TEST_F(Transitions, InUncoversFromOneToZeroInAboutOnePointSixSevenSeconds) {
    ASSERT_TRUE(world.loadSceneNow("CurtainA"));
    EXPECT_FLOAT_EQ(mask()->maskAmount(), 1.0f); // covered before the first frame is drawn
    run(1.60f);
    EXPECT_GT(mask()->maskAmount(), 0.0f);
    EXPECT_LT(mask()->maskAmount(), 0.06f);
    run(0.1f);
    // At the target it stays: a mask stepping away and back again drew a flickering cell over
    // the open scene.
    for (int i = 0; i < 10; ++i) {
        world.runFrame(kDt);
        EXPECT_EQ(mask()->maskAmount(), 0.0f);
    }
}

TEST_F(Transitions, InActivatedOverAnUncoveredScreenJumpsToCoveredAndUncoversAgain) {
    ASSERT_TRUE(world.loadSceneNow("CurtainA"));
    run(2.0f);
    GameObject* in = world.find("ScreenMask/TransitionIn");
    in->setActive(false);
    in->setActive(true);
    EXPECT_FLOAT_EQ(mask()->maskAmount(), 1.0f);
    run(0.5f);
    EXPECT_NEAR(mask()->maskAmount(), 1.0f - 0.5f * kTransitionSpeed, 0.02f);
}

// A scene paused from its first frame (a tutorial panel) still uncovers; a paused closing
// waits (a scene load puts the time scale back to 1 itself).
TEST_F(Transitions, ATimeScaleOfZeroLetsTheOpeningRunAndFreezesTheClosing) {
    ASSERT_TRUE(world.loadSceneNow("CurtainA"));
    world.time.timeScale = 0.0f;
    run(2.0f);
    EXPECT_LT(mask()->maskAmount(), 0.06f);

    auto* outObj = world.findIncludingInactive("TransitionOut");
    world.find("ScreenMask/TransitionIn")->setActive(false);
    outObj->setActive(true);
    run(1.0f);
    EXPECT_FLOAT_EQ(outObj->getComponent<Transition_out>()->maskAmount, 0.0f);
}

TEST_F(Transitions, ASceneChangeCoversTheScreenLoadsAndUncovers) {
    ASSERT_TRUE(world.loadSceneNow("CurtainA"));
    run(2.0f);
    world.loadScene("CurtainB");
    EXPECT_EQ(world.pendingScene(), "CurtainB");
    run(1.6f);
    EXPECT_EQ(world.sceneName(), "CurtainA");
    EXPECT_GT(mask()->maskAmount(), 0.9f);
    run(0.1f);
    EXPECT_EQ(world.sceneName(), "CurtainB");
    EXPECT_EQ(world.pendingScene(), "");
    EXPECT_GT(mask()->maskAmount(), 0.95f); // the new scene starts covered
    run(1.7f);
    EXPECT_LE(mask()->maskAmount(), kDt * kTransitionSpeed + 1e-6f);
}

TEST_F(Transitions, AChangeAskedForWhileUncoveringGoesOnFromTheCoverShown) {
    ASSERT_TRUE(world.loadSceneNow("CurtainA"));
    run(0.5f); // about 0.7 covered still
    float shown = mask()->maskAmount();
    world.loadScene("CurtainB");
    world.runFrame(kDt);
    EXPECT_GE(mask()->maskAmount(), shown);
    run(0.6f);
    EXPECT_EQ(world.sceneName(), "CurtainB");
}

TEST_F(Transitions, ALoadEndsAPauseAndTheNextSceneRunsAtFullSpeed) {
    ASSERT_TRUE(world.loadSceneNow("CurtainA"));
    run(2.0f);
    world.time.timeScale = 0.0f;
    world.loadScene("CurtainB");
    run(1.8f); // the covering transition plays although the scene was paused
    EXPECT_EQ(world.sceneName(), "CurtainB");
    EXPECT_FLOAT_EQ(world.time.timeScale, 1.0f);

    // Without a curtain too, and set by the scene itself at the load.
    world.time.timeScale = 0.25f;
    ASSERT_TRUE(world.loadSceneNow("Bare"));
    EXPECT_FLOAT_EQ(world.time.timeScale, 1.0f);
}

TEST_F(Transitions, AGateThatNeverClosesHoldsTheChangeOnlyForAWhile) {
    ASSERT_TRUE(world.loadSceneNow("Bare"));
    auto* o = world.createObject("Gate");
    auto* g = o->addComponent<StuckGate>();
    world.enterScene(o);
    world.loadScene("CurtainA");
    world.loadScene("CurtainB"); // a second request replaces the name, the gate is asked once
    EXPECT_EQ(g->asked, 1);
    run(static_cast<float>(kMaxExitWait) - 0.1f);
    EXPECT_EQ(world.sceneName(), "Bare");
    run(0.2f);
    EXPECT_EQ(world.sceneName(), "CurtainB");
}

TEST_F(Transitions, TheMaskDrawsNothingUncoveredAllCoveredAndEatsInFromTheEdges) {
    ScreenMask m;
    test::RecordingCanvas canvas;
    m.setFloat(ScreenMask::kMaskAmount, 0.0f);
    m.draw(canvas);
    EXPECT_TRUE(canvas.triangles.empty());

    m.setFloat(ScreenMask::kMaskAmount, 1.0f);
    m.draw(canvas);
    ASSERT_EQ(canvas.triangles.size(), 1u);
    EXPECT_EQ(canvas.triangles[0].vertices.size(), 6u); // one full-screen rectangle
    EXPECT_EQ(canvas.triangles[0].vertices[0].color, m.color);

    Vec2 corner{20.0f, 20.0f}, middle{640.0f, 360.0f};
    float last = -1.0f;
    for (float a = 0.0f; a <= 1.0f; a += 0.05f) {
        float c = m.cellCoverage(middle, a);
        EXPECT_GE(c, last); // grows, never shrinks
        last = c;
    }
    EXPECT_FLOAT_EQ(m.cellCoverage(corner, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(m.cellCoverage(middle, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(m.cellCoverage(middle, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(m.cellCoverage(corner, 0.0f), 0.0f);

    // Half way, the iris leaves the middle clear and covers the corners.
    m.style = "iris";
    m.setFloat(ScreenMask::kMaskAmount, 0.5f);
    canvas.triangles.clear();
    m.draw(canvas);
    ASSERT_EQ(canvas.triangles.size(), 1u);
    float nearest = 1e9f;
    for (const auto& v : canvas.triangles[0].vertices)
        if (v.color.a > 0.0f) nearest = std::min(nearest, (v.pos - middle).length());
    EXPECT_GT(nearest, 100.0f);
    EXPECT_LT(nearest, 734.0f);
}
