// The scrolling list: stacking, cutting to its rectangle (drawing and presses), a drag that
// is not a click, a fling that slows on the simulated clock and stops at the end, the wheel,
// and the keyboard/pad focus scrolling a row into view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_pass.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class Scrolling : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }

    /// A 200x300 list at (100, 100) of `rows` buttons 50 high, 10 apart, padding 5.
    ScrollList* makeList(int rows) {
        GameObject* o = world.createObject("List");
        auto* r = o->addComponent<UiRect>();
        r->anchor = {0, 0};
        r->pivot = {0, 0};
        r->offset = {100, 100};
        r->size = {200, 300};
        list = o->addComponent<ScrollList>();
        list->spacing = 10;
        list->padding = 5;
        for (int i = 0; i < rows; ++i) {
            GameObject* row = world.createObject("Row" + std::to_string(i), o);
            row->addComponent<UiRect>()->size = {50, 50};
            row->addComponent<Image>();
            row->addComponent<Button>()->addListener([this, i] { clicks.push_back(i); });
        }
        world.enterScene(o);
        frame();
        return list;
    }
    void frame() { world.runFrame(kDt); }
    Rect rowRect(int i) { return UiRect::rectOf(*world.find("List/Row" + std::to_string(i))); }
    /// A finger pressed at `from`, moved to `to` in `steps` frames, then lifted.
    void swipe(Vec2 from, Vec2 to, int steps) {
        input.pointerDown(world, from);
        for (int i = 1; i <= steps; ++i) {
            frame();
            input.pointerMove(world, from + (to - from) * (float(i) / float(steps)));
        }
        input.pointerUp(world, to);
    }

    test::TestWorld world;
    UiInput input;
    ScrollList* list = nullptr;
    std::vector<int> clicks;
};

} // namespace

TEST_F(Scrolling, StacksRowsAndCutsWhatLiesOutsideItsRectangle) {
    makeList(10);
    // 10 rows of 50, 9 gaps of 10, 5 above and below.
    EXPECT_FLOAT_EQ(list->contentHeight(), 600.0f);
    EXPECT_FLOAT_EQ(list->maxScroll(), 300.0f);
    EXPECT_FLOAT_EQ(rowRect(0).min.y, 105.0f);
    EXPECT_FLOAT_EQ(rowRect(3).min.y, 285.0f);
    EXPECT_FLOAT_EQ(rowRect(3).size.x, 184.0f) << "fitted to the width less the side padding";

    // Row 5 lies below the list's bottom (400): a press there is not the row's.
    Rect hidden = rowRect(5);
    ASSERT_GT(hidden.min.y, 400.0f);
    input.pointerDown(world, hidden.center());
    input.pointerUp(world, hidden.center());
    EXPECT_TRUE(clicks.empty());

    // Drawing: every row's image is cut to the list.
    std::vector<DrawItem> items;
    collectScreenDrawables(world, items);
    ASSERT_EQ(items.size(), 10u);
    for (const auto& it : items) {
        EXPECT_TRUE(it.clipped);
        EXPECT_EQ(it.clipMin, (Vec2{100, 100}));
        EXPECT_EQ(it.clipSize, (Vec2{200, 300}));
    }

    list->setScroll(1000.0f);
    EXPECT_FLOAT_EQ(list->scroll(), 300.0f) << "kept inside the content";
    input.pointerDown(world, rowRect(5).center());
    input.pointerUp(world, rowRect(5).center());
    EXPECT_EQ(clicks, (std::vector<int>{5}));
}

TEST_F(Scrolling, ADragScrollsWithTheFingerAndClicksNothing) {
    makeList(10);
    Vec2 start = rowRect(1).center();
    input.pointerDown(world, start);
    frame();
    input.pointerMove(world, start + Vec2{0, -80});
    frame();
    frame(); // the finger rests before it lifts: no fling
    frame();
    frame();
    frame();
    frame();
    frame();
    input.pointerUp(world, start + Vec2{0, -80});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FLOAT_EQ(list->scroll(), 80.0f);
    EXPECT_EQ(list->velocity(), 0.0f);
    frame();
    EXPECT_FLOAT_EQ(list->scroll(), 80.0f);
}

TEST_F(Scrolling, AFlingSlowsDownOnTheClockAndStopsAtTheEnd) {
    makeList(30); // 1800 high: room to coast
    // 120 pixels up in 6 frames of 1/60 s: 1200 px/s.
    swipe({200, 350}, {200, 230}, 6);
    float v0 = list->velocity();
    EXPECT_NEAR(v0, 1200.0f, 1.0f);
    float s0 = list->scroll();
    EXPECT_FLOAT_EQ(s0, 120.0f);
    // One second later the speed is `deceleration` of what it was, and the list has coasted
    // the integral of that decay (v0 * (1 - k) / -ln k for k = 0.135).
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_NEAR(list->velocity(), v0 * 0.135f, 1.0f);
    EXPECT_NEAR(list->scroll() - s0, v0 * (1 - 0.135f) / -std::log(0.135f), 15.0f);
    // The fling comes to rest by itself, in time.
    for (int i = 0; i < 600 && list->velocity() != 0.0f; ++i)
        frame();
    EXPECT_EQ(list->velocity(), 0.0f);
    float rest = list->scroll();
    frame();
    EXPECT_EQ(list->scroll(), rest);

    // A hard fling near the end stops there, not past it.
    list->setScroll(list->maxScroll() - 50.0f);
    list->fling(5000.0f);
    frame();
    frame();
    EXPECT_FLOAT_EQ(list->scroll(), list->maxScroll());
    EXPECT_EQ(list->velocity(), 0.0f);
}

TEST_F(Scrolling, AFlingRunsInAPausedScreen) {
    makeList(30);
    world.time.timeScale = 0.0f;
    list->fling(600.0f);
    frame();
    EXPECT_GT(list->scroll(), 5.0f);
}

TEST_F(Scrolling, WheelAndFocusBringRowsIntoView) {
    makeList(10);
    EXPECT_TRUE(input.scroll(world, {150, 150}, -2.0f)); // two notches down
    EXPECT_FLOAT_EQ(list->scroll(), 120.0f);
    EXPECT_FALSE(input.scroll(world, {900, 150}, -1.0f)) << "not over the list";
    list->scrollToTop();

    // Down the rows with the pad: the focused row is always whole inside the list.
    Rect view = UiRect::rectOf(list->gameObject());
    EXPECT_TRUE(input.navigate(world, {0, 1}));
    EXPECT_EQ(input.focused()->name, "Row0");
    for (int i = 1; i < 10; ++i) {
        ASSERT_TRUE(input.navigate(world, {0, 1})) << i;
        EXPECT_EQ(input.focused()->name, "Row" + std::to_string(i));
        Rect r = rowRect(i);
        EXPECT_GE(r.min.y, view.min.y - 0.01f) << i;
        EXPECT_LE(r.max().y, view.max().y + 0.01f) << i;
    }
    EXPECT_FLOAT_EQ(list->scroll(), list->maxScroll());
    EXPECT_FALSE(input.navigate(world, {0, 1})) << "nothing below the last row";
    EXPECT_TRUE(input.submit(world));
    EXPECT_EQ(clicks, (std::vector<int>{9}));
    // And back up to the first.
    for (int i = 0; i < 9; ++i)
        input.navigate(world, {0, -1});
    EXPECT_EQ(input.focused()->name, "Row0");
    EXPECT_FLOAT_EQ(list->scroll(), 0.0f);
}
