/*
 * Runs skeleton figures inside a test world and checks their pose, events and triangles. The
 * fixture registers one small skeleton under a path, and makeFigure builds an object whose
 * component names that path, a skin and a clip. A test then usually enters the object into the
 * scene, steps time with runFrame and draws into a RecordingCanvas, which keeps world and screen
 * vertices apart. Fields are set before the enterScene, frame or call that reads them. The
 * expected numbers follow from the bones and the swing clip in test_figures.h.
 */
#include <gtest/gtest.h>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/render/render_pass.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"
#include "tests/skeleton/recording_canvas.h"
#include "tests/skeleton/test_figures.h"

using namespace seven;

namespace {

// Stands in for game code on the figure's object: an animation event reaches it as an operation of
// the same name. Each call is stored with the game time of the frame that fired it, not the key
// time in the clip.
class EventCatcher : public Behaviour {
    SEVEN_COMPONENT(EventCatcher)
  public:
    std::vector<std::pair<std::string, double>> calls; // operation, game time
    void Start() { calls.emplace_back("Start", world().time.time); }
    void HitTarget() { calls.emplace_back("HitTarget", world().time.time); }
};
// The names must equal the event names of the swing clip. That clip also fires "End", which is
// left undescribed because two tests depend on an event that nothing answers.
SEVEN_DESCRIBE(EventCatcher) {
    d.op("Start", &EventCatcher::Start);
    d.op("HitTarget", &EventCatcher::HitTarget);
}
SEVEN_REGISTER_COMPONENT(EventCatcher);

class FigureComponents : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        // Figures find the skeleton by this path, so no file is read from disk.
        registerSkeletonData("test/figure", testfig::data());
    }
    // The cache outlives a single test, so it is cleared here. Fixture members are destroyed after
    // TearDown, so the figures in world still exist at this point.
    void TearDown() override { clearSkeletonCache(); }

    // The object is not in the scene when this returns, so a test can still change fields or add
    // components before it calls enterScene.
    template <class F> F* makeFigure(const char* clip = "", bool loop = true) {
        GameObject* o = world.createObject("Figure");
        F* f = o->addComponent<F>();
        f->skeletonDataPath = "test/figure";
        f->initialSkin = "hero/head";
        f->initialAnimation = clip;
        f->loop = loop;
        return f;
    }
    test::TestWorld world;
};

// An empty list gives the start value 1e9, so callers check first that something was drawn.
float minX(const std::vector<Vertex>& v) {
    float m = 1e9f;
    for (const auto& x : v)
        m = std::min(m, x.pos.x);
    return m;
}
float maxX(const std::vector<Vertex>& v) {
    float m = -1e9f;
    for (const auto& x : v)
        m = std::max(m, x.pos.x);
    return m;
}

} // namespace

TEST_F(FigureComponents, PlaysItsInitialClipOnTheGameClock) {
    auto* f = makeFigure<SkeletonAnimation>("swing", false);
    world.enterScene(&f->gameObject());
    for (int i = 0; i < 10; ++i)
        world.runFrame(0.02f); // 0.2 s
    // The clip turns the arm from 0 to 100 degrees in 0.4 s with easeIn. At 0.2 s half the time
    // has passed, the eased part is 0.5 * 0.5 = 0.25, and 25 degrees are added to the setup
    // rotation of -90.
    EXPECT_NEAR(f->skeleton()->findBone("arm")->pose.rotation, -90.0f + 25.0f, 0.01f);
    world.time.timeScale = 0.0f;
    // With time scale 0 even a long frame of 0.5 s must leave the track at 0.2 s.
    world.runFrame(0.5f);
    EXPECT_NEAR(f->state()->current(0)->time, 0.2f, 1e-4f) << "game time scale 0 stops the figure";
    nlohmann::json dump;
    f->dumpFields(dump);
    EXPECT_EQ(dump["currentAnimation"], "swing");
    EXPECT_EQ(dump["skeletonDataPath"], "test/figure");
}

TEST_F(FigureComponents, EventsCallOperationsOfTheObjectsBehaviours) {
    auto* f = makeFigure<SkeletonAnimation>("swing", false);
    auto* catcher = f->gameObject().addComponent<EventCatcher>();
    world.enterScene(&f->gameObject());
    for (int i = 0; i < 30; ++i)
        world.runFrame(0.0625f);
    ASSERT_EQ(catcher->calls.size(), 2u) << "End has no operation: ignored";
    EXPECT_EQ(catcher->calls[0].first, "Start");
    EXPECT_EQ(catcher->calls[1].first, "HitTarget");
    EXPECT_DOUBLE_EQ(catcher->calls[0].second, 0.0625) << "the first frame passes time 0";
    EXPECT_DOUBLE_EQ(catcher->calls[1].second, 0.3125) << "the frame that passes 0.3 s of the clip";
}

TEST_F(FigureComponents, AnEventNoOperationAnswersIsToldOnce) {
    std::vector<std::string> warnings;
    log::setCapture([&](std::string_view m, bool warn) {
        if (warn) warnings.emplace_back(m);
    });
    auto* f = makeFigure<SkeletonAnimation>("swing", true);
    f->gameObject().addComponent<EventCatcher>();
    world.enterScene(&f->gameObject());
    for (int i = 0; i < 64; ++i)
        world.runFrame(0.0625f); // 4 s: the looping clip fires End four times
    // The capture holds a reference to the local warnings list, so it is removed before an ASSERT
    // can leave the function.
    log::setCapture(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("animation event \"End\""), std::string::npos) << warnings[0];
}

TEST_F(FigureComponents, WorldFigureFollowsItsObjectAndMirrorsWithNegativeScale) {
    auto* f = makeFigure<SkeletonAnimation>();
    world.enterScene(&f->gameObject());
    world.runFrame(0.02f);
    testfig::RecordingCanvas right, left;
    // No frame runs between the move and the draw, so draw has to read the object's transform as
    // it is now.
    f->gameObject().setPosition({3.0f, 0.0f});
    f->draw(right);
    ASSERT_FALSE(right.world.empty());
    f->gameObject().transform.localScale = {-1.0f, 1.0f};
    f->draw(left);
    ASSERT_EQ(left.world.size(), right.world.size());
    // Mirrored about the object's x = 3.
    EXPECT_NEAR(minX(left.world) - 3.0f, -(maxX(right.world) - 3.0f), 1e-4f);
    EXPECT_TRUE(right.screen.empty());
}

TEST_F(FigureComponents, GraphicDrawsInScreenPixelsWithYDown) {
    auto* g = makeFigure<SkeletonGraphic>();
    g->screenPosition = {100.0f, 500.0f};
    g->pixelsPerUnit = 100.0f;
    world.enterScene(&g->gameObject());
    testfig::RecordingCanvas canvas;
    g->draw(canvas);
    ASSERT_FALSE(canvas.screen.empty());
    EXPECT_TRUE(canvas.world.empty());
    // The body rect is centred on the torso, one unit above the origin: 100 px higher on screen.
    const Vertex* first = canvas.screen.data();
    float cy = 0.0f;
    // The body is the first slot, and its rect is two triangles, so its six vertices come first.
    // The two corners on the shared diagonal count twice, but they lie opposite each other, so the
    // mean is still the centre: 500 - 1 * 100 = 400.
    const int n = 6;
    for (int i = 0; i < n; ++i)
        cy += first[i].pos.y;
    EXPECT_NEAR(cy / n, 400.0f, 0.5f);
}

TEST_F(FigureComponents, OvercolorPropertyTintsEveryVertex) {
    auto* f = makeFigure<SkeletonAnimation>();
    world.enterScene(&f->gameObject());
    f->setColorProperty("_Overcolor", Color{1, 1, 1, 1});
    EXPECT_EQ(f->overcolor(), (Color{1, 1, 1, 1}));
    testfig::RecordingCanvas canvas;
    f->draw(canvas);
    // The body's own fill has a green of 0x66, or 0.4, so a value of 1 can only come from the
    // overcolor. The named property and the plain accessors must reach the same value, in both
    // directions.
    for (const Vertex& v : canvas.world)
        EXPECT_FLOAT_EQ(v.color.g, 1.0f);
    f->setOvercolor(Color{0, 0, 0, 0});
    EXPECT_EQ(f->getColorProperty("_Overcolor").a, 0.0f);
}

TEST_F(FigureComponents, WithoutDataPathOrWithBrokenFileNothingIsDrawn) {
    GameObject* o = world.createObject("Empty");
    auto* none = o->addComponent<SkeletonAnimation>();
    world.enterScene(o);
    world.runFrame(0.02f);
    EXPECT_EQ(none->skeleton(), nullptr);
    testfig::RecordingCanvas canvas;
    none->draw(canvas);
    none->skeletonDataPath = "skeletons/does_not_exist";
    // The path was set after the object entered the scene, so this frame has to notice it. A file
    // that can't be read gives a skeleton with empty data, while no path at all gives a null
    // skeleton; draw must cope with both.
    world.runFrame(0.02f);
    ASSERT_NE(none->skeleton(), nullptr);
    EXPECT_TRUE(none->skeleton()->data().empty());
    none->draw(canvas);
    EXPECT_TRUE(canvas.world.empty());
}

TEST_F(FigureComponents, GraphicStandsOnTheBottomOfItsRectAndFitsItsHeight) {
    auto* g = makeFigure<SkeletonGraphic>();
    auto* rect = g->gameObject().addComponent<UiRect>();
    rect->anchor = {0.0f, 0.0f};
    rect->pivot = {0.0f, 0.0f};
    rect->offset = {100.0f, 50.0f};
    rect->size = {200.0f, 300.0f};
    g->fitHeight = 3.0f;
    Vec2 origin;
    float ppu = 0.0f;
    g->placement(origin, ppu);
    // The rect spans x 100 to 300 and y 50 to 350 with y down, so its bottom centre is (200, 350).
    // A height of 300 px shared by 3 units gives 100 px per unit.
    EXPECT_EQ(origin, (Vec2{200.0f, 350.0f}));
    EXPECT_FLOAT_EQ(ppu, 100.0f);
}

TEST_F(FigureComponents, RenderPassDrawsWorldFiguresAndUserInterfaceFigures) {
    auto* f = makeFigure<SkeletonAnimation>();
    auto* g = makeFigure<SkeletonGraphic>();
    world.enterScene(&f->gameObject());
    world.enterScene(&g->gameObject());
    world.runFrame(0.02f);
    testfig::RecordingCanvas canvas;
    renderScene(world, canvas);
    // Only the first part of each mesh is counted, so this holds as long as the whole figure fits
    // in one part.
    EXPECT_EQ(canvas.world.size(), f->mesh().begin()->vertices.size());
    EXPECT_EQ(canvas.screen.size(), g->mesh().begin()->vertices.size());
}

TEST_F(FigureComponents, GraphicCanFitWhatItDrawsIntoItsRect) {
    auto* g = makeFigure<SkeletonGraphic>();
    g->initialSkin = "sword"; // only the weapon slot draws, far from the origin
    auto* rect = g->gameObject().addComponent<UiRect>();
    rect->anchor = {0.0f, 0.0f};
    rect->pivot = {0.0f, 0.0f};
    rect->offset = {10.0f, 20.0f};
    rect->size = {100.0f, 50.0f};
    g->fitContent = true;
    world.enterScene(&g->gameObject());
    testfig::RecordingCanvas canvas;
    g->draw(canvas);
    ASSERT_FALSE(canvas.screen.empty());
    Vec2 lo, hi;
    ASSERT_TRUE(g->mesh().bounds(lo, hi));
    EXPECT_GE(lo.x, 10.0f - 1e-3f);
    EXPECT_GE(lo.y, 20.0f - 1e-3f);
    EXPECT_LE(hi.x, 110.0f + 1e-3f);
    EXPECT_LE(hi.y, 70.0f + 1e-3f);
    // The rect runs from (10, 20) to (110, 70), so its centre is (60, 45).
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 60.0f, 1e-3f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 45.0f, 1e-3f);
    // A margin of 8% on each side leaves 84 of 100 px in width and 42 of 50 px in height. The
    // figure keeps its proportions, so only one of the two has to be reached.
    EXPECT_TRUE(std::fabs(hi.x - lo.x - 84.0f) < 1e-2f || std::fabs(hi.y - lo.y - 42.0f) < 1e-2f)
        << "fills the box on its tighter side, minus the margin";
}
