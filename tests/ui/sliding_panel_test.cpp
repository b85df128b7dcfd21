// Sliding panels: in and out along their curve on the unscaled clock, turned round midway,
// hidden once out, and driven by the operations scene controls bind.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/sliding_panel.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Drives a panel between its shown and hidden offsets in fixed frames of 0.05 s, so a slide's
// progress can be worked out from the number of frames run. Tests start slides by named operation
// or by direct call, run frames, then compare the rect's offset, the object's active state and the
// arrivals reported to a listener. The last test loads its panel from a template and scene instead
// of using makePanel.
constexpr float kDt = 0.05f;

class Sliding : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }

    /// A panel shown at offset (0, 100), out at (0, 800), sliding in 0.5 s.
    SlidingPanel* makePanel(bool startShown, AnimationCurve curve = {}) {
        GameObject* o = world.createObject("Panel");
        auto* r = o->addComponent<UiRect>();
        // The offset is set before the object enters the scene, because the panel takes the place
        // where it finds the rect as its shown position.
        r->offset = {0, 100};
        rect = r;
        auto* p = o->addComponent<SlidingPanel>();
        p->hiddenOffset = {0, 800};
        p->duration = 0.5f;
        p->startShown = startShown;
        p->curve = std::move(curve);
        world.enterScene(o);
        world.runFrame(kDt);
        return p;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.runFrame(kDt);
    }

    test::TestWorld world;
    UiRect* rect = nullptr;
};

} // namespace

TEST_F(Sliding, SlidesInAlongTheCurveEvenWithTheGamePaused) {
    // A straight curve makes the positions easy to state.
    SlidingPanel* p = makePanel(false, AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}));
    EXPECT_FALSE(p->gameObject().activeSelf()) << "out at the start, and hidden";
    EXPECT_EQ(rect->offset, (Vec2{0, 800}));
    world.time.timeScale = 0.0f; // a paused screen
    invokeOnObject(p->gameObject(), "SlideIn", {});
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_TRUE(p->moving());
    run(5); // 0.25 s of 0.5
    // Halfway along a straight curve the panel has covered half of the 700 px from 800 to 100,
    // which puts it at 450.
    EXPECT_NEAR(rect->offset.y, 450.0f, 0.5f);
    run(5);
    EXPECT_FALSE(p->moving());
    EXPECT_TRUE(p->shown());
    EXPECT_EQ(rect->offset, (Vec2{0, 100}));
}

TEST_F(Sliding, ToggleTurnsRoundMidwayAndOutHides) {
    SlidingPanel* p = makePanel(true);
    std::vector<bool> arrived;
    p->addArrivedListener([&](bool in) { arrived.push_back(in); });
    EXPECT_EQ(rect->offset, (Vec2{0, 100}));
    invokeOnObject(p->gameObject(), "Toggle", {});
    run(4); // 0.2 s out
    float midway = rect->offset.y;
    EXPECT_GT(midway, 100.0f);
    EXPECT_LT(midway, 800.0f);
    invokeOnObject(p->gameObject(), "Toggle", {}); // back in, from where it is
    run(1);
    EXPECT_LT(rect->offset.y, midway);
    // Together with the frame above this makes 0.25 s, enough to undo the 0.2 s spent going out.
    run(4);
    EXPECT_EQ(rect->offset, (Vec2{0, 100}));
    // The slide out that was turned round never arrived, so it reported nothing; the single entry
    // is the return.
    EXPECT_EQ(arrived, (std::vector<bool>{true}));
    invokeOnObject(p->gameObject(), "SlideOut", {});
    run(10);
    EXPECT_EQ(rect->offset, (Vec2{0, 800}));
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(arrived, (std::vector<bool>{true, false}));
    // A hidden panel told to go out again stays put and quiet.
    invokeOnObject(p->gameObject(), "SlideOut", {});
    EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(Sliding, APanelPlacedByATemplateOverrideSlidesBackToThatPlace) {
    world.context().templates().add("test/drawer", nlohmann::json::parse(R"({
        "name": "Drawer",
        "components": [
            {"type": "UiRect", "offset": [0, 100]},
            {"type": "SlidingPanel", "hiddenOffset": [500, 0], "duration": 0.2, "startShown": true}
        ]})"));
    // The scene overrides just the UiRect offset; the hidden offset, duration and startShown still
    // come from the template.
    world.context().scenes().addJson("Drawers", nlohmann::json::parse(R"({"objects": [
        {"template": "test/drawer", "components": [{"type": "UiRect", "offset": [-40, 60]}]}]})"));
    ASSERT_TRUE(world.loadSceneNow("Drawers"));
    world.runFrame(kDt);
    GameObject* d = world.find("Drawer");
    ASSERT_NE(d, nullptr);
    auto* p = d->getComponent<SlidingPanel>();
    // The shown place must be read after the override is applied, or it would be the template's
    // (0, 100).
    EXPECT_EQ(p->shownOffset(), (Vec2{-40, 60}));
    p->slideOut();
    // Five frames are 0.25 s, longer than the 0.2 s slide, so the panel has arrived before it is
    // sent back.
    run(5);
    p->slideIn();
    run(5);
    EXPECT_EQ(d->getComponent<UiRect>()->offset, (Vec2{-40, 60}));
}
