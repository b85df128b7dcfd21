// The small dressing behaviours: grass, random pictures, the tilt, the collision layer and the
// self-removal timer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/render/tile_map_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "presentation/scene_dressing.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

struct Dressing : ::testing::Test {
    test::TestWorld world;
    // Runs whole frames until the time is covered. The small margin keeps rounding in the running
    // sum from adding a frame: 0.1 s at 0.02 s should be five frames, even if five additions land
    // a hair under 0.1.
    void frames(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world.runFrame(dt);
    }
    // Builds a grass object complete with its figure and pictures before it enters the scene, so
    // the components find everything set when they start. Callers vary the position to get a
    // spread of looks and repeat it when they expect the same look.
    GameObject* tuft(Vec2 at, const std::vector<std::string>& pictures, bool randomVisibility = true) {
        GameObject* o = world.createObject("Tuft");
        o->transform.localPosition = at;
        auto* fig = o->addComponent<SkeletonAnimation>();
        fig->skeletonDataPath = "skeletons/grass.json";
        auto* g = o->addComponent<GrassManager>();
        g->sprite = pictures;
        g->isVisibilityRandom = randomVisibility;
        world.enterScene(o);
        return o;
    }
    // Gives an empty name when the skeleton or its skin is missing. In the tests that collect
    // names, that shows up as an extra entry and fails the comparison.
    std::string skinOf(GameObject* o) {
        Skeleton* s = o->getComponent<SkeletonAnimation>()->skeleton();
        return s && s->skin() ? s->skin()->name() : std::string();
    }
};

} // namespace

TEST_F(Dressing, GrassPicksAmongAllItsPicturesAndFadesByItsVisibility) {
    const std::vector<std::string> all = {"grass/low",     "grass/tall",   "grass/wide",   "grass/sparse",
                                          "grass/daisies", "grass/seeded", "grass/clover", "grass/reeds"};
    std::set<std::string> seen;
    std::set<float> visibilities;
    for (int i = 0; i < 120; ++i) {
        // Lays the tufts on a grid 12 wide and 10 deep so that no two share a position: i = 25 is
        // column 1, row 2, at (1.7, 2.6).
        GameObject* o = tuft({static_cast<float>(i % 12) * 1.7f, static_cast<float>(i / 12) * 1.3f}, all);
        world.runFrame(0.02f);
        seen.insert(skinOf(o));
        auto* fig = o->getComponent<SkeletonAnimation>();
        // The fallback of -1 lies outside the valid range, so a property that was never set fails
        // the next check instead of passing as invisible.
        float v = fig->getFloatProperty("_Visibility", -1.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        // The value handed to the figure and the one kept in the component must be the same
        // number, so exact equality is right here.
        EXPECT_EQ(v, o->getComponent<GrassManager>()->randomVisibility);
        visibilities.insert(v);
    }
    // The eighth picture is reachable too: the draw covers the whole list, not the first seven.
    EXPECT_EQ(seen.size(), all.size());
    // Leaves room for a few equal draws among the 120 tufts but fails if the values come from a
    // small set.
    EXPECT_GT(visibilities.size(), 100u);
}

TEST_F(Dressing, GrassWithoutRandomVisibilityKeepsTheFigureAsItIs) {
    GameObject* o = tuft({1, 2}, {"grass/low", "grass/tall"}, false);
    world.runFrame(0.02f);
    // Getting the fallback back shows that the property was not written at all, which is different
    // from being written as fully visible.
    EXPECT_EQ(o->getComponent<SkeletonAnimation>()->getFloatProperty("_Visibility", -1.0f), -1.0f);
}

TEST_F(Dressing, ShortListsPickWithinTheirLength) {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = tuft({static_cast<float>(i) * 0.9f, 0}, {"grass/wide", "grass/reeds"});
        world.runFrame(0.02f);
        seen.insert(skinOf(o));
    }
    // Comparing whole sets checks two things: both pictures turn up, and no draw falls outside the
    // list.
    EXPECT_EQ(seen, (std::set<std::string>{"grass/wide", "grass/reeds"}));
}

TEST_F(Dressing, NothingToDrawLogsOnceAndLeavesTheObject) {
    test::LogCapture log;
    // Each of the three objects lacks one thing: this tuft has a figure but no pictures, the next
    // has a picture but no figure, and the last has no tile layer to show or hide.
    tuft({0, 0}, {});
    GameObject* bare = world.createObject("Bare");
    bare->addComponent<SpriteRandomizer>()->sprite = {"grass/low"};
    world.enterScene(bare);
    GameObject* layerless = world.createObject("NoLayer");
    layerless->addComponent<CollisionController>();
    world.enterScene(layerless);
    // Five frames, so a complaint repeated on each frame would give more than three lines.
    frames(0.1f);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("no pictures"), std::string::npos);
    EXPECT_NE(log.lines[1].find("no figure"), std::string::npos);
    EXPECT_NE(log.lines[2].find("no tile layer"), std::string::npos);
}

TEST_F(Dressing, TheSameMeadowLooksTheSameAndLeavesTheGameGeneratorAlone) {
    world.context().seedRandom(5);
    GameObject* a = tuft({3, 4}, {"grass/low", "grass/tall", "grass/wide"});
    world.runFrame(0.02f);
    // Drawn after the tuft has made its choices. If those had used the game's generator, this
    // number would differ from the first draw after a fresh seed, which the last lines compare it
    // with.
    int next = world.context().random().range(0, 1000000);
    std::string skin = skinOf(a);
    float v = a->getComponent<GrassManager>()->randomVisibility;
    // The skin and visibility were copied above because the first tuft goes with the world's
    // contents.
    world.clear();

    world.context().seedRandom(5);
    GameObject* b = tuft({3, 4}, {"grass/low", "grass/tall", "grass/wide"});
    world.runFrame(0.02f);
    EXPECT_EQ(skinOf(b), skin);
    EXPECT_EQ(b->getComponent<GrassManager>()->randomVisibility, v);
    // Seeds again and draws with no frame in between, which gives the generator's untouched first
    // number.
    world.context().seedRandom(5);
    EXPECT_EQ(world.context().random().range(0, 1000000), next);
}

TEST_F(Dressing, TheTiltForeshortensOnce) {
    GameObject* o = world.createObject("Decal");
    o->transform.localScale = {2, 2};
    o->addComponent<GraphicRotation>();
    world.enterScene(o);
    // Ten frames. The height must be halved once, from 2 to 1; halving it on each frame would
    // leave about 0.002.
    frames(0.2f);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 2.0f);
    EXPECT_NEAR(o->transform.localScale.y, 1.0f, 1e-5f); // cos(-60 degrees) = 0.5
}

TEST_F(Dressing, TheCollisionLayerShowsOnlyWhenAsked) {
    for (bool show : {false, true}) {
        GameObject* o = world.createObject("Collision");
        auto* layer = o->addComponent<TileMapRenderer>();
        layer->rows = {"##..", ".#.#"};
        o->addComponent<CollisionController>()->showCollsion = show;
        world.enterScene(o);
        world.runFrame(0.02f);
        // Hiding works through the component's enabled flag. The tiles stay loaded either way, so
        // the four filled cells, two in each row, are counted in both cases.
        EXPECT_EQ(layer->enabled, show);
        EXPECT_EQ(layer->filledCells(), 4);
        world.clear();
    }
}

// Checks just before and just after the 4 s mark. A time of zero means the object is kept, not
// removed at once.
TEST_F(Dressing, SelfDestructRemovesAfterItsTimeAndZeroKeeps) {
    struct Case {
        float seconds;
        bool goneAt3_9, goneAt4_1;
    };
    for (Case c : {Case{4.0f, false, true}, Case{0.0f, false, false}}) {
        GameObject* o = world.createObject("Puff");
        o->addComponent<SelfDestruct>()->selfdestruct_in = c.seconds;
        world.enterScene(o);
        frames(3.9f);
        EXPECT_EQ(world.find("Puff") == nullptr, c.goneAt3_9) << c.seconds;
        frames(0.2f);
        EXPECT_EQ(world.find("Puff") == nullptr, c.goneAt4_1) << c.seconds;
        // Clears away the object that was kept, so that a search by name cannot find one left from
        // an earlier case.
        world.clear();
    }
}
