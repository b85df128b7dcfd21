// How large the logical screen is for a window, and how the interface and the world view
// follow it.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/logical_size.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

// Checks the logical size chosen for a window, then how interface rectangles and camera
// conversions use such a size. The later tests skip logicalScreenSize and write the size straight
// into the world's context. They run no frames: screenRect() and worldToScreen() give the new
// answer as soon as the context changes.
TEST(LogicalSize, FollowsTheWindowAspectWithoutBarsFromFourThirdsToTwentyOneNinths) {
    struct Case {
        Vec2 window;
        Vec2 logical;
    };
    // Landscape fixes the height at 720 and portrait the width at 960; the other side follows the
    // window's shape, is limited at 21:9 or 9:21, and comes out whole. 1080x2400 gives 960 * 2400
    // / 1080 = 2133.3, so 2133; 3840x1080 would give 2560 but stops at 1680.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}},  {{2400, 1080}, {1600, 720}}, // a 20:9 phone: no bars
        {{800, 600}, {960, 720}},    {{2520, 1080}, {1680, 720}}, // 4:3 and 21:9, the two ends
        {{3840, 1080}, {1680, 720}},                              // past 21:9: width stops growing
        {{1080, 2400}, {960, 2133}},                              // portrait: width fixed
        {{600, 800}, {960, 1280}},   {{100, 4000}, {960, 2240}},  // taller than 9:21 stops
        {{0, 720}, {1280, 720}},     {{-5, -5}, {1280, 720}},     // nonsense gives the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        Vec2 l = logicalScreenSize(c.window);
        EXPECT_FLOAT_EQ(l.x, c.logical.x);
        EXPECT_FLOAT_EQ(l.y, c.logical.y);
    }
}

TEST(LogicalSize, EdgeAnchoredElementsStayInsideTheSafeAreaAndBackdropsFillTheScreen) {
    test::TestWorld world;
    world.context().screen.size = {1600, 720};
    // Four different insets, so a mix-up of sides would show: the top-right element is held 20
    // from the top and 60 from the right.
    world.context().screen.safeArea = {90, 20, 60, 30};
    auto* hud = world.createObject("TopRight")->addComponent<UiRect>();
    hud->anchor = hud->pivot = {1, 0};
    hud->size = {64, 64};
    auto* backdrop = world.createObject("Backdrop")->addComponent<UiRect>();
    backdrop->stretch = true;
    backdrop->fullScreen = true;
    // For a stretched rectangle a size of zero still yields the full 1600x720, so here size is not
    // the extent itself.
    backdrop->size = {0, 0};
    auto* stick = world.createObject("Stick")->addComponent<UiRect>();
    stick->anchor = stick->pivot = {0, 1};
    stick->size = {200, 200};
    stick->portraitScale = 1.5f;

    Rect r = hud->screenRect();
    EXPECT_EQ(r.max().x, 1600.0f - 60.0f);
    EXPECT_EQ(r.min.y, 20.0f);
    Rect b = backdrop->screenRect();
    EXPECT_EQ(b.min, (Vec2{0, 0}));
    EXPECT_EQ(b.size, (Vec2{1600, 720}));
    EXPECT_EQ(stick->screenRect().size, (Vec2{200, 200})) << "landscape: as authored";

    // Replaces the insets along with the size. Only with them gone can the stick sit exactly in
    // the bottom-left corner, at y = 2133 - 300 = 1833.
    world.context().screen = {{960, 2133}, {}};
    Rect s = stick->screenRect();
    EXPECT_EQ(s.size, (Vec2{300, 300})) << "portrait: thumb controls grow";
    EXPECT_EQ(s.min, (Vec2{0, 2133 - 300}));
}

TEST(LogicalSize, AWiderScreenShowsMoreWorldToTheSidesAtTheSameScale) {
    test::TestWorld world;
    auto* obj = world.createObject("Main Camera");
    auto* cam = obj->addComponent<Camera>();
    cam->orthographicHeight = 12.0f;
    for (Vec2 size : {Vec2{1280, 720}, Vec2{1600, 720}, Vec2{960, 2133}}) {
        SCOPED_TRACE(size.x);
        world.context().screen.size = size;
        // The screen's middle is the camera; one world unit is 60 pixels on every screen.
        EXPECT_EQ(cam->worldToScreen({0, 0}), size * 0.5f);
        Vec2 right = cam->worldToScreen({1, 0}) - cam->worldToScreen({0, 0});
        // 720 / 12 = 60 holds in portrait too, so the scale does not come from the actual height,
        // which would give 2133 / 12 = 177.75.
        EXPECT_FLOAT_EQ(right.x, 60.0f);
        Vec2 corner = cam->screenToWorld({size.x, 0});
        // Half the width at 60 pixels a unit: 10.67 units to the side at 1280, 13.33 at 1600 and 8
        // at 960.
        EXPECT_FLOAT_EQ(corner.x, size.x / 120.0f);
    }
}
