// The hub menu's scene controls and its token label.
#include <gtest/gtest.h>

#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"
#include "hub/menu_manager.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;

namespace {

// Runs the menu on a data folder of its own and keeps each warning line the log gives, so a test
// can count refusals.
class HubMenu : public ::testing::Test {
  protected:
    // The folder is set before a scene is built, so saved records come from this test's folder.
    void SetUp() override {
        world.context().dataFolder().set(dir.path());
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
        world.context().scenes().add("Roadmap", [](World&) {});
    }
    void TearDown() override {
        world.clear();
        log::setCapture(nullptr);
    }
    // The fields are filled before enterScene, so the components find their links when the scene
    // starts; one frame then runs before the label is read.
    MenuManager* build() {
        auto* root = world.createObject("Menu");
        auto* heroObj = world.createObject("Hero", root);
        auto* hero = heroObj->addComponent<PlayerController>();
        hero->isBattleScene = false;
        hero->portal = world.createObject("HeroSpot", root);
        auto* m = world.createObject("MenuManager", root)->addComponent<MenuManager>();
        m->hero = hero;
        m->token = world.createObject("Tokens", root)->addComponent<Label>();
        m->SceneName = {"Roadmap", "Nowhere"};
        world.enterScene(root);
        world.runFrame(1.0f / 60.0f);
        return m;
    }
    TempDir dir;
    test::TestWorld world;
    std::vector<std::string> warnings;
};

} // namespace

// With nothing saved the hero has 10000 tokens, shown without a decimal part. The world is cleared
// before the saved 1234.5 is read by a second build.
TEST_F(HubMenu, TheTokenLabelShowsTheHerosTokensInTheShortestForm) {
    EXPECT_EQ(build()->token->text, "10000");
    world.clear();
    HeroStats profile;
    profile.numOfToken = 1234.5f;
    ASSERT_TRUE(saveSaveRecord(world.context(), kHeroDataFile, profile));
    EXPECT_EQ(build()->token->text, "1234.5");
}

// Entry 1 names a scene that was not registered, 2 is one past the list's end and -1 lies before
// it: three warnings, and no scene left pending.
TEST_F(HubMenu, ControlsLoadTheListedScenesAndRefuseBadEntriesWithOneLine) {
    MenuManager* m = build();
    m->LoadScene(1);
    m->LoadScene(2);
    m->LoadScene(-1);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(world.pendingScene(), "");
    m->LoadScene(0);
    world.runFrame(1.0f / 60.0f);
    EXPECT_EQ(world.sceneName(), "Roadmap");
}
