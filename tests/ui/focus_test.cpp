// Keyboard and pad focus: moving between controls by direction and by Tab, skipping what is
// hidden, covered or not interactable, pressing the focused one, and the hover events it sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Builds a screen of buttons in the world and drives a UiInput directly, without real devices.
// Each button notes its name in clicks when pressed, so the tests can tell which control had the
// focus.
class Focus : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }

    /// A 100x50 button with its top-left corner at `at`.
    GameObject* button(const std::string& name, Vec2 at) {
        GameObject* o = world.createObject(name);
        auto* r = o->addComponent<UiRect>();
        r->anchor = {0, 0};
        r->pivot = {0, 0};
        r->offset = at;
        r->size = {100, 50};
        o->addComponent<Image>();
        // The name is captured by value, since the parameter is a reference that may end with this
        // call.
        o->addComponent<Button>()->addListener([this, name] { clicks.push_back(name); });
        world.enterScene(o);
        return o;
    }
    // Gives "-" when nothing has the focus, so expectations can be written as plain strings.
    std::string focused() { return input.focused() ? input.focused()->name : "-"; }

    test::TestWorld world;
    UiInput input;
    std::vector<std::string> clicks;
};

} // namespace

TEST_F(Focus, ArrowsMoveToTheNearestControlThatWay) {
    // A B C
    // D   E      (E a little lower: still "right of" D)
    button("A", {100, 100});
    button("B", {300, 100});
    button("C", {500, 100});
    button("D", {100, 300});
    button("E", {500, 330});
    EXPECT_FALSE(input.submit(world)) << "no focus: the key is free";
    input.navigate(world, {1, 0});
    EXPECT_EQ(focused(), "A") << "the first press takes the top-left control";
    // Right from C and up from A have no control that way, so the focus stays and doesn't wrap.
    // Left from E reaches D although D lies 30 px higher, as the direction needs no exact row.
    struct Step {
        Vec2 dir;
        std::string to;
    } steps[] = {
        {{1, 0}, "B"},  {{1, 0}, "C"},  {{1, 0}, "C"},  {{0, 1}, "E"},
        {{-1, 0}, "D"}, {{0, -1}, "A"}, {{0, -1}, "A"},
    };
    for (const auto& s : steps) {
        std::string from = focused();
        input.navigate(world, s.dir);
        EXPECT_EQ(focused(), s.to) << "from " << from << " by " << s.dir.x << "," << s.dir.y;
    }
    EXPECT_TRUE(input.submit(world));
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(world.find("A")->getComponent<Button>()->focused());
}

TEST_F(Focus, SkipsControlsThatAreHiddenCoveredOrNotInteractable) {
    button("A", {100, 100});
    GameObject* b = button("B", {300, 100});
    GameObject* c = button("C", {500, 100});
    GameObject* d = button("D", {700, 100});
    b->setActive(false);
    // Three reasons to be skipped, one for each button: B is inactive, C is not interactable and D
    // is covered.
    c->getComponent<Button>()->interactable = false;
    // A plain panel drawn over D.
    GameObject* cover = world.createObject("Cover");
    auto* r = cover->addComponent<UiRect>();
    r->anchor = r->pivot = {0, 0};
    // The panel spans (680, 80) to (880, 180) and so hides D, which spans (700, 100) to (800,
    // 150).
    r->offset = {680, 80};
    r->size = {200, 100};
    cover->addComponent<Image>();
    world.enterScene(cover);
    input.navigate(world, {1, 0});
    // The first call took A; this one finds nothing to the right and must return false with the
    // focus unchanged.
    EXPECT_FALSE(input.navigate(world, {1, 0}));
    EXPECT_EQ(focused(), "A");
    cover->setActive(false);
    EXPECT_TRUE(input.navigate(world, {1, 0}));
    EXPECT_EQ(focused(), "D");
    // The focused control going away leaves no focus behind.
    d->setActive(false);
    // No frame or key comes between hiding D and this check, so focused() itself must not return a
    // hidden control.
    EXPECT_EQ(input.focused(), nullptr);
    EXPECT_FALSE(input.submit(world));
}

TEST_F(Focus, TabGoesInReadingOrderAndWraps) {
    // Created in the reverse of the expected order, so the result must come from position: the
    // upper row from left to right, then the lower one. The fourth step wraps from C to A, and one
    // step backwards from A wraps to C.
    button("C", {100, 300});
    button("B", {300, 100});
    button("A", {100, 100});
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        input.focusNext(world);
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "A"}));
    input.focusNext(world, true);
    EXPECT_EQ(focused(), "C");
}

TEST_F(Focus, FocusSendsTheHoverEventsAndAPointerPressTakesItAway) {
    GameObject* a = button("A", {100, 100});
    button("B", {300, 100});
    std::vector<std::string> events;
    // Only A is watched: it gets "enter" when the focus arrives and "exit" when it moves on to B.
    a->addComponent<PointerEvents>()->addListener([&](bool in) { events.push_back(in ? "enter" : "exit"); });
    input.navigate(world, {1, 0});
    input.navigate(world, {1, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(focused(), "B");
    // The point lies outside both buttons, so even a press on empty space ends the focus.
    input.pointerDown(world, {900, 600});
    input.pointerUp(world, {900, 600});
    EXPECT_EQ(input.focused(), nullptr);
    EXPECT_FALSE(world.find("B")->getComponent<Button>()->focused());
}

TEST_F(Focus, KeysAndPadButtonsDriveItAndLeaveArrowsToTheHeroUntilThen) {
    button("A", {100, 100});
    button("B", {300, 100});
    auto& in = world.context().input();
    double t = 0.0;
    // One full key stroke: a frame with the key down, then a frame with it up. The release lets
    // the next tap count as a new press, and the clock moves on 0.1 s for each frame.
    auto tap = [&](const char* path) {
        in.press(path);
        in.beginFrame(t += 0.1);
        input.handleKeys(world, in, {});
        in.release(path);
        in.beginFrame(t += 0.1);
        input.handleKeys(world, in, {});
    };
    tap("<Keyboard>/rightArrow");
    EXPECT_EQ(focused(), "-") << "arrows walk the hero while nothing has the focus";
    // The pad's direction keys may take the first focus, which the arrow keys may not. Once A has
    // it, the arrows move it as well.
    tap("<Gamepad>/dpad/right");
    EXPECT_EQ(focused(), "A");
    tap("<Keyboard>/rightArrow");
    EXPECT_EQ(focused(), "B");
    tap("<Keyboard>/tab");
    EXPECT_EQ(focused(), "A") << "Tab wraps round";
    tap("<Keyboard>/enter");
    tap("<Gamepad>/buttonSouth");
    // Enter and the pad's south button each press the focused A once; the east button then gives
    // up the focus without a click.
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
    tap("<Gamepad>/buttonEast");
    EXPECT_EQ(focused(), "-");
}
