// Layout of interface rectangles against the screen and their parents.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

// Checks the rectangles that UiRect computes from anchor, pivot, offset and size. The anchor picks
// a point in the parent area as a fraction of its size, the offset shifts it, and the pivot says
// which point of the element lands there. The tests apply this to the screen, to nested and
// stretched elements, and to a portrait screen.
TEST(UiRectLayout, AnchorsPivotAndOffsetOnTheScreen) {
    log::setQuiet(true);
    test::TestWorld world;
    struct Case {
        Vec2 anchor, pivot, offset, size, min;
    } cases[] = {
        {{0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}},             // top-left corner
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335}}, // centred
        {{1, 1}, {1, 1}, {-8, -8}, {100, 50}, {1172, 662}},          // bottom-right with a margin
        {{1, 0}, {0.5f, 0}, {0, 4}, {200, 40}, {1180, 4}},           // straddling the right edge
    };
    for (const auto& c : cases) {
        GameObject* o = world.createObject("R");
        auto* r = o->addComponent<UiRect>();
        r->anchor = c.anchor;
        r->pivot = c.pivot;
        r->offset = c.offset;
        r->size = c.size;
        // For the third case x is 1280 - 8 - 100 = 1172 and y is 720 - 8 - 50 = 662.
        Rect got = r->screenRect();
        EXPECT_EQ(got.min, c.min);
        EXPECT_EQ(got.size, c.size);
    }
}

TEST(UiRectLayout, ChildrenLayOutInTheNearestAncestorRect) {
    test::TestWorld world;
    GameObject* panel = world.createObject("Panel");
    auto* pr = panel->addComponent<UiRect>();
    pr->anchor = {0, 0};
    pr->pivot = {0, 0};
    pr->offset = {100, 50};
    pr->size = {400, 200};
    GameObject* group = world.createObject("Group", panel); // no rect of its own
    GameObject* child = world.createObject("Child", group);
    auto* cr = child->addComponent<UiRect>();
    cr->anchor = {1, 0.5f};
    cr->pivot = {1, 0.5f};
    cr->size = {40, 20};
    // Group is skipped and Panel's rect is used: x is 100 + 400 - 40 = 460, y is 50 + 100 - 10 =
    // 140.
    EXPECT_EQ(cr->screenRect().min, (Vec2{460, 140}));
    EXPECT_EQ(UiRect::rectOf(*group).size, (Vec2{1280, 720}));

    // A stretched child fills the parent minus a margin on each side.
    GameObject* fill = world.createObject("Fill", panel);
    auto* fr = fill->addComponent<UiRect>();
    fr->stretch = true;
    // With stretch on, size is added to the parent's size, so -20 turns 400x200 into 380x180, with
    // 10 left on each side.
    fr->size = {-20, -20};
    EXPECT_EQ(fr->screenRect().min, (Vec2{110, 60}));
    EXPECT_EQ(fr->screenRect().size, (Vec2{380, 180}));

    // Moving the parent moves the child with it.
    pr->offset = {0, 0};
    EXPECT_EQ(cr->screenRect().min, (Vec2{360, 90}));
    EXPECT_TRUE(cr->screenRect().contains({380, 100}));
    EXPECT_FALSE(cr->screenRect().contains({359, 100}));
}

TEST(UiRectLayout, PortraitPlacementMovesASidePanelUnderTheColumn) {
    test::TestWorld world;
    GameObject* o = world.createObject("Panel");
    auto* r = o->addComponent<UiRect>();
    r->anchor = {1, 0};
    r->pivot = {1, 0};
    r->offset = {-30, 20};
    r->size = {500, 680};
    r->portraitPlace = true;
    r->portraitAnchor = {0.5f, 1};
    r->portraitPivot = {0.5f, 1};
    r->portraitOffset = {0, -10};
    world.context().screen.size = {1280, 720};
    EXPECT_EQ(r->screenRect().min, (Vec2{750, 20})); // landscape keeps the authored place
    // A screen taller than wide switches to the portrait fields while the size stays 500x680: x is
    // 480 - 250 = 230, y is 2133 - 10 - 680 = 1443.
    world.context().screen.size = {960, 2133};
    EXPECT_EQ(r->screenRect().min, (Vec2{230, 1443}));
}
