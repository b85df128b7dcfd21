// Pointer presses and releases over interface elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Checks how UiInput turns pointer positions into button clicks, drags and hover operations. The
// fixture builds rectangles in a test world, and its buttons append their names to one shared list
// when clicked, so a test reads the outcome there. A click needs a press followed by a release on
// the same button. Two probes record drag and hover callbacks as strings, so one comparison checks
// both the events and their order.
class DragProbe : public Component, public DragHandler {
  public:
    const char* typeName() const override { return "DragProbe"; }
    std::vector<std::string> events;
    void onBeginDrag(Vec2) override { events.push_back("begin"); }
    void onDrag(Vec2 p) override { events.push_back("drag " + std::to_string(int(p.x))); }
    void onEndDrag(Vec2) override { events.push_back("end"); }
};

class Pointer : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }

    // A 100x50 element with its top-left corner at `at`.
    GameObject* element(const std::string& name, Vec2 at, bool withButton, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        auto* r = o->addComponent<UiRect>();
        // Zero anchor and pivot make `offset` the top-left corner, measured from the screen or the
        // parent's rect: a root element at {200, 0} covers x from 200 to 300.
        r->anchor = {0, 0};
        r->pivot = {0, 0};
        r->offset = at;
        r->size = {100, 50};
        o->addComponent<Image>();
        // The name is captured by value because the listener runs after this call, when the
        // reference parameter may no longer be valid.
        if (withButton) o->addComponent<Button>()->addListener([this, name] { clicks.push_back(name); });
        // A child does not enter the scene here; the caller must do that itself, as the icon in
        // the topmost-element test does.
        if (!parent) world.enterScene(o);
        return o;
    }
    test::TestWorld world;
    UiInput input;
    std::vector<std::string> clicks;
};

} // namespace

TEST_F(Pointer, ReleaseInsideTheSameButtonClicks) {
    element("A", {0, 0}, true);
    element("B", {200, 0}, true);
    struct Case {
        Vec2 down, up;
        std::vector<std::string> clicks;
    } cases[] = {
        {{10, 10}, {90, 40}, {"A"}}, // press and release inside
        {{10, 10}, {150, 10}, {}},   // slid off into nothing
        {{10, 10}, {210, 10}, {}},   // released over another button
        {{150, 10}, {10, 10}, {}},   // pressed outside, released inside
        {{210, 10}, {210, 10}, {"B"}},
    };
    for (const auto& c : cases) {
        // The cases share one list, so without this the A from the first case would fail the
        // second.
        clicks.clear();
        input.pointerDown(world, c.down);
        input.pointerUp(world, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.down.x << " -> " << c.up.x;
    }
}

TEST_F(Pointer, TopmostElementTakesThePress) {
    GameObject* under = element("Under", {0, 0}, true);
    element("Over", {50, 0}, true); // drawn later: on top where they overlap
    GameObject* panel = element("Panel", {0, 100}, false);
    panel->getComponent<UiRect>()->size = {300, 300};
    element("Covered", {0, 100}, true);
    auto click = [&](Vec2 p) {
        clicks.clear();
        input.pointerDown(world, p);
        input.pointerUp(world, p);
        return clicks;
    };
    EXPECT_EQ(click({60, 10}), (std::vector<std::string>{"Over"}));
    EXPECT_EQ(click({20, 10}), (std::vector<std::string>{"Under"}));
    EXPECT_EQ(click({20, 120}), (std::vector<std::string>{"Covered"})); // created after the panel
    // A plain panel drawn above a button blocks it.
    world.find("Covered")->getComponent<Image>()->order = -1;
    EXPECT_TRUE(click({20, 120}).empty());

    // A hidden or non-interactable button takes nothing; a child without a button clicks its parent.
    GameObject* icon = element("Icon", {5, 5}, false, under);
    icon->getComponent<UiRect>()->size = {10, 10};
    world.enterScene(icon);
    // The icon spans 5 to 15 on both axes, so {8, 8} hits it first and the click reaches Under
    // through its child.
    EXPECT_EQ(click({8, 8}), (std::vector<std::string>{"Under"}));
    under->getComponent<Button>()->interactable = false;
    EXPECT_TRUE(click({20, 10}).empty());
    world.find("Over")->setActive(false);
    // With Over hidden, {60, 10} falls on Under, which is still non-interactable, so there is no
    // click here either.
    EXPECT_TRUE(click({60, 10}).empty());
}

TEST_F(Pointer, HeldButtonLooksPressedUntilRelease) {
    GameObject* a = element("A", {0, 0}, true);
    auto* b = a->getComponent<Button>();
    EXPECT_TRUE(input.pointerDown(world, {10, 10}));
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(b->tint(), b->pressedColor);
    EXPECT_TRUE(input.busy());
    // The release is far off the button: the pressed look and the busy state must end wherever the
    // pointer is let go.
    input.pointerUp(world, {500, 500});
    EXPECT_FALSE(b->pressed());
    EXPECT_FALSE(input.busy());
    EXPECT_FALSE(input.pointerDown(world, {500, 500}));
    input.pointerUp(world, {500, 500});
}

TEST_F(Pointer, ARemovedButtonIsNotClicked) {
    GameObject* a = element("A", {0, 0}, true);
    input.pointerDown(world, {10, 10});
    // The press has already landed on A, so the release has to cope with a target destroyed in
    // between.
    world.destroy(a);
    input.pointerUp(world, {10, 10});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Pointer, DragsBeginAfterAShortMove) {
    GameObject* a = element("Card", {0, 0}, false);
    auto* probe = a->addComponent<DragProbe>();
    input.pointerDown(world, {10, 10});
    input.pointerMove(world, {12, 10}); // a jitter, not a drag
    // At 20 units from the press the drag starts, and this single move yields both "begin" and
    // "drag 30".
    input.pointerMove(world, {30, 10});
    // This point is outside the 100x50 card, yet the card still gets the event: a drag stays with
    // the element that was pressed.
    input.pointerMove(world, {300, 400});
    input.pointerUp(world, {300, 400});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag 30", "drag 300", "end"}));
    input.pointerMove(world, {50, 10}); // not pressed any more
    EXPECT_EQ(probe->events.size(), 4u);
}

// ---------------------------------------------------------------- hover

namespace {
// Records the operations its PointerEvents call ("Enter"/"Leave" with the element's index).
class HoverProbe : public Behaviour {
    SEVEN_COMPONENT(HoverProbe)
  public:
    std::vector<std::string>* log = nullptr;
    void Enter(int i) { log->push_back("Enter " + std::to_string(i)); }
    void Leave(int i) { log->push_back("Leave " + std::to_string(i)); }
};
// The strings given here are the operation names that the PointerEvents entries in the hover test
// refer to.
SEVEN_DESCRIBE(HoverProbe) {
    d.op("Enter", &HoverProbe::Enter);
    d.op("Leave", &HoverProbe::Leave);
}
SEVEN_REGISTER_COMPONENT(HoverProbe);
} // namespace

TEST_F(Pointer, HoverEntersTheTopmostElementAndLeavesTheOneBefore) {
    std::vector<std::string> events;
    auto* probeObj = world.createObject("Probe");
    probeObj->addComponent<HoverProbe>()->log = &events;
    world.enterScene(probeObj);
    GameObject* a = element("A", {0, 0}, true);
    GameObject* b = element("B", {200, 0}, false);
    GameObject* cover = element("Cover", {220, 0}, false); // drawn above B's right part
    int index = 0;
    for (GameObject* o : {a, b}) {
        auto* pe = o->addComponent<PointerEvents>();
        pe->onEnter.push_back({"Probe", {}, false, "Enter", OpArg::num(index)});
        pe->onExit.push_back({"Probe", {}, false, "Leave", OpArg::num(index)});
        ++index;
    }
    input.pointerHover(world, {10, 10});
    input.pointerHover(world, {20, 20}); // still over A: nothing new
    input.pointerHover(world, {205, 10});
    // {250, 10} is inside both B (x 200 to 300) and Cover (220 to 320). Cover has no
    // PointerEvents, so only "Leave 1" is logged.
    input.pointerHover(world, {250, 10}); // over the cover: B loses the pointer
    input.pointerHover(world, {205, 10});
    // No position is needed: this ends the hover on B and gives the final "Leave 1".
    input.pointerLeave();
    EXPECT_EQ(events,
              (std::vector<std::string>{"Enter 0", "Leave 0", "Enter 1", "Leave 1", "Enter 1", "Leave 1"}));
    (void)cover;
}
