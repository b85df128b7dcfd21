// The backdrop that fills the view: the art grows evenly with a wider screen, keeps its
// authored scale where it already covers, and follows the window's shape as it changes.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/cover_view.h"
#include "tests/core/test_world.h"

using namespace seven;

TEST(CoverView, GrowsEvenlyUntilTheArtCoversTheViewAndNeverShrinks) {
    struct Case {
        float screenW, screenH;
        Vec2 authored;
        float want; // the scale's x and y
    };
    // The camera shows 18 units top to bottom; the art is 33 by 18 at its authored scale.
    const Case cases[] = {
        {1280, 720, {1, 1}, 1.0f},                 // 32 wide: already covered
        {1600, 720, {1, 1}, 40.0f / 33.0f},        // 20:9
        {1680, 720, {2, 2}, 2.0f * 42.0f / 33.0f}, // a doubled art grows from its own scale
        {960, 720, {1, 1}, 1.0f},                  // narrower keeps the authored scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH);
        test::TestWorld world;
        world.context().screen.size = {c.screenW, c.screenH};
        GameObject* cam = world.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>()->orthographicHeight = 18.0f;
        GameObject* art = world.createObject("Vista");
        art->transform.localScale = c.authored;
        art->addComponent<CoverView>()->size = {33.0f, 18.0f};
        world.enterScene(cam);
        world.enterScene(art);
        world.runFrame(1.0f / 60.0f);
        EXPECT_NEAR(art->transform.localScale.x, c.want, 1e-4f);
        EXPECT_NEAR(art->transform.localScale.y, c.want, 1e-4f);
    }
}

TEST(CoverView, FollowsTheWindowAndACameraOffTheMiddle) {
    test::TestWorld world;
    world.context().screen.size = {1600, 720};
    GameObject* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->orthographicHeight = 18.0f;
    GameObject* art = world.createObject("Vista");
    art->addComponent<CoverView>()->size = {33.0f, 18.0f};
    world.enterScene(cam);
    world.enterScene(art);
    world.runFrame(1.0f / 60.0f);
    EXPECT_NEAR(art->transform.localScale.x, 40.0f / 33.0f, 1e-4f);
    world.context().screen.size = {1280, 720};
    world.runFrame(1.0f / 60.0f);
    EXPECT_NEAR(art->transform.localScale.x, 1.0f, 1e-4f);
    // Two units to the side: the far edge must still be covered.
    cam->setPosition({2.0f, 0.0f});
    world.runFrame(1.0f / 60.0f);
    EXPECT_NEAR(art->transform.localScale.x, 36.0f / 33.0f, 1e-4f);
}
