// A map kept whole on a narrow screen: the camera zooms out to fit the map's width, and the
// points laid over it in screen pixels shrink by the same factor so they stay on its roads.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/fit_view_width.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

TEST(FitViewWidth, ZoomsOutOnlyWhenTheMapIsWiderThanTheScreen) {
    struct Case {
        float screenW, screenH, wantHeight;
    };
    // A 32-unit-wide map seen 18 units high: whole at 16:9 and wider.
    const Case cases[] = {
        {1280, 720, 18.0f}, // 16:9
        {1600, 720, 18.0f}, // 20:9 keeps the authored view
        {960, 720, 24.0f},  // 4:3
        {960, 2133, 24.0f}, // portrait: the logical width is 960 too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH);
        test::TestWorld world;
        world.context().screen.size = {c.screenW, c.screenH};
        GameObject* cam = world.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>()->orthographicHeight = 18.0f;
        cam->addComponent<FitViewWidth>()->width = 32.0f;
        world.enterScene(cam);
        world.runFrame(1.0f / 60.0f);
        Camera* camera = cam->getComponent<Camera>();
        EXPECT_NEAR(camera->orthographicHeight, c.wantHeight, 1e-4f);
        // The map's edges land on the screen's edges (or inside them).
        EXPECT_GE(camera->worldToScreen({-16.0f, 0.0f}).x, -0.01f);
        EXPECT_LE(camera->worldToScreen({16.0f, 0.0f}).x, c.screenW + 0.01f);
    }
}

TEST(FitViewWidth, FollowsTheWindowBackToItsAuthoredHeight) {
    test::TestWorld world;
    world.context().screen.size = {960, 720};
    GameObject* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->orthographicHeight = 18.0f;
    cam->addComponent<FitViewWidth>()->width = 32.0f;
    world.enterScene(cam);
    world.runFrame(1.0f / 60.0f);
    EXPECT_NEAR(cam->getComponent<Camera>()->orthographicHeight, 24.0f, 1e-4f);
    world.context().screen.size = {1280, 720};
    world.runFrame(1.0f / 60.0f);
    EXPECT_NEAR(cam->getComponent<Camera>()->orthographicHeight, 18.0f, 1e-4f);
}

TEST(UiRectFitWidth, PointsOverTheMapFollowTheZoomedCamera) {
    // A point authored at world (10, 3) for a 1280-wide screen stays on that world point, with
    // its children shrunk alike, at every width.
    for (float w : {1280.0f, 1600.0f, 960.0f}) {
        SCOPED_TRACE(w);
        test::TestWorld world;
        world.context().screen.size = {w, 720};
        GameObject* cam = world.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>()->orthographicHeight = 18.0f;
        cam->addComponent<FitViewWidth>()->width = 32.0f;
        world.enterScene(cam);
        world.runFrame(1.0f / 60.0f);

        GameObject* point = world.createObject("Point");
        auto* r = point->addComponent<UiRect>();
        r->fullScreen = true;
        r->offset = {400.0f, -120.0f}; // world (10, 3) at 40 pixels a unit
        r->size = {80.0f, 80.0f};
        r->fitWidth = 1280.0f;
        GameObject* rim = world.createObject("Rim", point);
        auto* rr = rim->addComponent<UiRect>();
        rr->size = {100.0f, 100.0f};

        float k = w < 1280.0f ? w / 1280.0f : 1.0f;
        Vec2 at = cam->getComponent<Camera>()->worldToScreen({10.0f, 3.0f});
        Rect got = r->screenRect();
        EXPECT_NEAR(got.center().x, at.x, 0.01f);
        EXPECT_NEAR(got.center().y, at.y, 0.01f);
        EXPECT_NEAR(got.size.x, 80.0f * k, 0.01f);
        EXPECT_NEAR(rr->screenRect().size.x, 100.0f * k, 0.01f); // inherited from the point
        EXPECT_NEAR(rr->screenRect().center().x, at.x, 0.01f);
    }
}

// A tall screen raises the map toward the top: the camera moves so the map's middle shows
// portraitCentreY authored pixels down (zoomed as the view is), and a point placed from the
// top by the same lift stays on its world point; landscape screens keep the map in the middle.
TEST(UiRectFitWidth, ARaisedMapOnAPortraitScreenKeepsItsPointsOnTheirRoads) {
    for (Vec2 screen : {Vec2{960, 2133}, Vec2{960, 1600}, Vec2{1280, 720}, Vec2{960, 720}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        test::TestWorld world;
        world.context().screen.size = screen;
        GameObject* cam = world.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->setPosition({2.0f, 1.0f});
        cam->addComponent<Camera>()->orthographicHeight = 18.0f;
        auto* fit = cam->addComponent<FitViewWidth>();
        fit->width = 32.0f;
        fit->portraitCentreY = 560.0f;
        world.enterScene(cam);
        world.runFrame(1.0f / 60.0f);

        GameObject* point = world.createObject("Point");
        auto* r = point->addComponent<UiRect>();
        r->fullScreen = true;
        r->offset = {400.0f, -120.0f}; // 10 and 3 units from the map's middle
        r->size = {80.0f, 80.0f};
        r->fitWidth = 1280.0f;
        r->portraitPlace = true;
        r->portraitAnchor = {0.5f, 0.0f};
        r->portraitOffset = r->offset + Vec2{0.0f, 560.0f};

        Camera* camera = cam->getComponent<Camera>();
        Vec2 at = camera->worldToScreen({12.0f, 4.0f});
        EXPECT_NEAR(r->screenRect().center().x, at.x, 0.01f);
        EXPECT_NEAR(r->screenRect().center().y, at.y, 0.01f);
        Vec2 middle = camera->worldToScreen({2.0f, 1.0f});
        float k = screen.x < 1280.0f ? screen.x / 1280.0f : 1.0f;
        EXPECT_NEAR(middle.y, screen.y > screen.x ? 560.0f * k : screen.y * 0.5f, 0.01f);
        world.context().screen.size = {1280, 720}; // turned to landscape: back where it was put
        world.runFrame(1.0f / 60.0f);
        EXPECT_EQ(cam->position(), (Vec2{2.0f, 1.0f}));
    }
}
