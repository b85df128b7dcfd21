// Keyboard and pad focus over buttons: where a move goes, Submit and Cancel, and that a panel
// drawn over other buttons keeps the focus to itself.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_navigation.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {
class Navigation : public ::testing::Test {
  protected:
    // A button of 200x60 whose centre is at `at`; counts its clicks.
    Button* button(const std::string& name, Vec2 at, int order = 2, bool cancel = false) {
        auto* o = world.createObject(name);
        auto* r = o->addComponent<UiRect>();
        r->anchor = {0, 0};
        r->offset = at;
        r->size = {200, 60};
        auto* img = o->addComponent<Image>();
        img->order = order;
        auto* b = o->addComponent<Button>();
        b->cancel = cancel;
        b->addListener([this, name] { clicks.push_back(name); });
        world.enterScene(o);
        return b;
    }
    bool step(Vec2 move, bool submit = false, bool cancel = false) {
        return nav.frame(world, NavInput{move, submit, cancel});
    }
    std::string focused() const { return nav.focused() ? nav.focused()->gameObject().name : "none"; }

    test::TestWorld world;
    UiNavigator nav;
    std::vector<std::string> clicks;
};
} // namespace

TEST_F(Navigation, MovesGoToTheNearestButtonInThatDirectionAndStopAtTheEdge) {
    //   Play      Settings
    //   Quit
    //              Far (down and well to the right)
    button("Play", {300, 200});
    button("Settings", {700, 200});
    button("Quit", {300, 300});
    button("Far", {560, 520});
    struct Case {
        Vec2 move;
        const char* then;
    };
    const Case walk[] = {
        {{0, 0}, "none"},  {{0, 1}, "Play"}, // the first key only shows the focus, top-left
        {{0, 1}, "Quit"},  {{0, 1}, "Far"},  // down, then down again to the only one below
        {{0, 1}, "Far"},   {{0, -1}, "Settings"}, {{-1, 0}, "Play"},
        {{-1, 0}, "Play"}, {{1, 0}, "Settings"},  {{0, 1}, "Far"},
    };
    for (const auto& c : walk) {
        step(c.move);
        EXPECT_EQ(focused(), c.then) << c.move.x << "," << c.move.y;
    }
    EXPECT_TRUE(clicks.empty()) << "moving never clicks";
    EXPECT_TRUE(step({}, true));
    EXPECT_EQ(clicks, std::vector<std::string>{"Far"});
}

TEST_F(Navigation, APanelOverButtonsKeepsTheFocusAndCancelPressesItsBackButton) {
    button("Behind", {300, 200});
    button("AlsoBehind", {640, 360});
    Button* behind = button("Back", {300, 600}, 2, true);
    step({0, 1});
    ASSERT_EQ(focused(), "Behind");

    // A backdrop over the whole screen with two buttons of its own on top.
    auto* panel = world.createObject("Panel");
    auto* pr = panel->addComponent<UiRect>();
    pr->stretch = true;
    pr->size = {0, 0};
    panel->addComponent<Image>()->order = 10;
    world.enterScene(panel);
    button("Resume", {640, 300}, 12, true);
    button("Settings", {640, 400}, 12);

    std::vector<Button*> c = UiNavigator::candidates(world);
    ASSERT_EQ(c.size(), 2u);
    step({0, 1});
    EXPECT_EQ(focused(), "Resume") << "a focus hidden under the panel starts again on top";
    step({0, 1});
    EXPECT_EQ(focused(), "Settings");
    EXPECT_TRUE(step({}, false, true));
    EXPECT_EQ(clicks, std::vector<std::string>{"Resume"}) << "not the covered Back button";

    panel->setActive(false);
    for (auto* o : {world.find("Resume"), world.find("Settings")})
        o->setActive(false);
    EXPECT_TRUE(step({}, false, true));
    EXPECT_EQ(clicks.back(), "Back");
    EXPECT_EQ(nav.focused(), behind);
}

TEST_F(Navigation, ButtonsThatCannotBePressedNeverTakeTheFocus) {
    button("Off", {300, 200})->interactable = false;
    button("Hidden", {300, 300})->gameObject().setActive(false);
    step({0, 1});
    EXPECT_EQ(focused(), "none");
    EXPECT_FALSE(step({}, true));
    button("On", {300, 400});
    step({0, 1});
    EXPECT_EQ(focused(), "On");
}
