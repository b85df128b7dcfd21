// The widget templates keep the parts that screens override, and the screens built from them
// still work: texts land where the overrides put them and the bindings fire.
#include <gtest/gtest.h>

#include "data/content_loader.h"
#include "data/save_files.h"
#include "engine/core/content_db.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Checks the widget templates part by part, then runs two screens built from them by clicking
// their real buttons. The fixture loads only the content descriptions, so a test that needs
// records loads them itself before its scene. Warnings are collected from the start, and the tests
// end or continue only on an empty list, which turns a failed override or link into a test
// failure. Clicks are followed by a frame before their effect is read.
class Widgets : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
        ASSERT_EQ(loadContentDescriptions(world.context(), seven::contentDir()), 0);
    }
    void TearDown() override {
        // The world goes while the capture is still set, since clearing it may log and the lambda
        // writes into this fixture's list.
        world.clear();
        log::setCapture(nullptr);
    }
    Label* label(const std::string& name) {
        // Hidden objects are found too. A null result means either that no object has the name or
        // that it carries no Label, so callers check it before reading text.
        GameObject* o = world.findIncludingInactive(name);
        return o ? o->getComponent<Label>() : nullptr;
    }

    test::TestWorld world;
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(Widgets, EachKeepsThePartsScreensOverride) {
    struct Part {
        const char* path;
        bool label; // a Label part, else an Image part
    };
    struct Case {
        const char* widget;
        bool image, button; // on the root
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"ui/button", true, true, {{"Text", true}}},
        {"ui/panel", true, false, {{"Inside", false}, {"Ornament", false}, {"Title", true}}},
        {"ui/item_slot", true, false, {{"Icon", false}, {"Label", true}}},
        {"ui/label_with_value", false, false, {{"Label", true}, {"Value", true}}},
        {"ui/list_row", true, false, {{"Label", true}, {"Value", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        GameObject* root = world.instantiate(c.widget);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->getComponent<UiRect>(), nullptr);
        // Presence is compared with the table in both directions: a root that gains an Image or
        // Button it should not have fails just like one that lost it.
        EXPECT_EQ(root->getComponent<Image>() != nullptr, c.image);
        EXPECT_EQ(root->getComponent<Button>() != nullptr, c.button);
        for (const Part& p : c.parts) {
            // Parts are looked up by name below the root, the same names that screens use in their
            // overrides, so a renamed part fails here.
            GameObject* part = root->findChild(p.path);
            ASSERT_NE(part, nullptr) << p.path;
            EXPECT_NE(part->getComponent<UiRect>(), nullptr) << p.path;
            if (p.label)
                EXPECT_NE(part->getComponent<Label>(), nullptr) << p.path;
            else
                EXPECT_NE(part->getComponent<Image>(), nullptr) << p.path;
        }
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(Widgets, LeaderboardFromWidgetsShowsTheStepAndContinues) {
    if (!world.context().scenes().has("MainMenu")) world.context().scenes().add("MainMenu", [](World&) {});
    Leaderboard board;
    board.currentStep = 5;
    // The save is written before the scene loads, because the step shown on the board is read from
    // it: currentStep 5 must come out as the text 5.
    ASSERT_TRUE(kLeaderboardDataSave.save(world.context(), board));
    ASSERT_TRUE(world.loadSceneNow("Leaderboard"));
    world.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    ASSERT_NE(label("YourPosition"), nullptr);
    EXPECT_EQ(label("YourPosition")->text, "5");
    ASSERT_NE(label("OutOf"), nullptr);
    EXPECT_EQ(label("OutOf")->text, "of 7");
    for (int i = 0; i < 7; ++i) {
        GameObject* stone = world.find("Board/Stone" + std::to_string(i));
        ASSERT_NE(stone, nullptr) << i;
        // Stones are named from 0 but labelled from 1, so Stone0 reads 1 and Stone6 reads 7, in
        // line with the total shown by OutOf.
        EXPECT_EQ(stone->findChild("Label")->getComponent<Label>()->text, std::to_string(i + 1));
    }
    EXPECT_EQ(world.find("Board/Title")->getComponent<Label>()->text, "The road ends here");

    world.find("ContinueButton")->getComponent<Button>()->click();
    // The scene change is checked after a frame, which gives the load asked for by the click its
    // chance to run.
    world.runFrame(1.0f / 60.0f);
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

// The info panel is the inventory; its own close control goes through the director, so the
// info button's next press opens it again instead of hiding a hidden panel.
TEST_F(Widgets, BattleInfoButtonOpensTheInventoryAndItsCloseControlKeepsTheToggleInStep) {
    loadContentRecords(world.context().content(), seven::contentDir() + "/records");
    ASSERT_TRUE(world.loadSceneNow("Battle"));
    world.runFrame(1.0f / 60.0f);
    // Taken once while the panel is still hidden, which a search of active objects could miss;
    // both rounds then use the same pointer.
    GameObject* info = world.findIncludingInactive("PlayerInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->activeSelf());
    // One round would pass even if the toggle lost count; the second press is the one that shows
    // whether the close control told the director.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        world.find("InfoButton")->getComponent<Button>()->click();
        world.runFrame(1.0f / 60.0f);
        // Checks the parents as well: a panel switched on under a hidden parent would still not be
        // visible.
        EXPECT_TRUE(info->activeInHierarchy());
        EXPECT_EQ(info->findChild("Panel/Title")->getComponent<Label>()->text, "Inventory");
        info->findChild("Panel/CloseButton")->getComponent<Button>()->click();
        world.runFrame(1.0f / 60.0f);
        EXPECT_FALSE(info->activeSelf());
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}
