// Dragging: an element of the interface goes see-through while it follows the pointer, and an
// object of the world follows the pointer's world point, keeping where it was grabbed.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "presentation/drag.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

// Feeds pointer events straight into UiInput and follows what they do to a dragged interface
// element and to a dragged world object. Each test builds its own world and runs one frame before
// the first press. The element is judged by its colour and screen rectangle, the world object by
// its position under a camera.
TEST(Drag, AnElementIsSeeThroughExactlyWhileDragged) {
    test::TestWorld world;
    test::LogCapture log;
    GameObject* o = world.createObject("Stick");
    auto* r = o->addComponent<UiRect>();
    r->anchor = {0, 1};
    r->offset = {100, -100};
    r->size = {120, 120};
    auto* img = o->addComponent<Image>();
    o->addComponent<DragAndDropCanvas>();
    world.enterScene(o);
    world.runFrame(0.02f);
    UiInput ui;
    Vec2 at = r->screenRect().center();
    ASSERT_TRUE(ui.pointerDown(world, at));
    EXPECT_EQ(img->color.a, 1.0f) << "a press alone is no drag";
    ui.pointerMove(world, at + Vec2{40, -30});
    EXPECT_NEAR(img->color.a, 2.0f / 3.0f, 1e-6f);
    // Goes to an absolute point far from the press, so the result does not depend on the path
    // taken.
    ui.pointerMove(world, {400, 300});
    Rect now = r->screenRect();
    EXPECT_NEAR(now.center().x, 400.0f, 0.01f) << "its pivot (the middle) is under the pointer";
    EXPECT_NEAR(now.center().y, 300.0f, 0.01f);
    ui.pointerUp(world, {400, 300});
    EXPECT_EQ(img->color.a, 1.0f);
    EXPECT_EQ(log.lines.front(), "zlapalem!!!!!!");
}

TEST(Drag, AWorldObjectFollowsThePointerFromWhereItWasGrabbed) {
    test::TestWorld world;
    test::LogCapture log;
    GameObject* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->orthographicHeight = 12.0f; // 60 pixels a unit
    GameObject* rock = world.createObject("Rock");
    rock->transform.localPosition = {2, 1};
    auto* d = rock->addComponent<Draggable>();
    world.enterScene(cam);
    world.enterScene(rock);
    world.runFrame(0.02f);
    Camera* c = cam->getComponent<Camera>();
    // The rock is at (2, 1) and is grabbed at (2.3, 1.2), so the offset to keep is (-0.3, -0.2).
    Vec2 grab = c->worldToScreen({2.3f, 1.2f});
    UiInput ui;
    EXPECT_FALSE(ui.pointerDown(world, c->worldToScreen({6, 6}))) << "a press elsewhere takes nothing";
    ui.pointerMove(world, c->worldToScreen({7, 7}));
    EXPECT_EQ(rock->position(), (Vec2{2, 1}));
    ui.pointerUp(world, c->worldToScreen({7, 7}));

    ui.pointerDown(world, grab);
    ui.pointerMove(world, grab + Vec2{60, 0});
    // Both moves are measured from the grab, so the last one counts, not their sum. 120 pixels
    // right are 2 units, and 60 pixels down are 1 unit, as screen y grows downwards: (2, 1)
    // becomes (4, 0).
    ui.pointerMove(world, grab + Vec2{120, 60});
    EXPECT_NEAR(rock->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(rock->position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(d->mousePositionOffset.x, -0.3f, 1e-4f);
    ui.pointerUp(world, grab + Vec2{120, 60});
    world.runFrame(0.02f);
    EXPECT_FALSE(log.lines.empty()) << "it writes its offset every frame";
}
