// The path choice: three rocks draw kinds 0 or 1 and show that kind's looks and texts;
// hovering and clicking follow the rock rules; play writes the choice before the scene changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/anim/animator.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"
#include "runmap/path_manager.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Tests call build themselves, since some need another animator controller or several scenes in a
// row. Log warnings are gathered in a list so that a test can count them.
class PathChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        world.context().dataFolder().set(dir.path());
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
        // Play can change to a scene that is registered, so an empty one is enough here: the tests
        // look at the scene's name and not at its content.
        world.context().scenes().add("Series", [](World&) {});
    }
    void TearDown() override {
        // The world is cleared while the capture still works, and the capture is removed before
        // the fixture goes away, because the lambda holds a pointer to the fixture and writes into
        // its list.
        world.clear();
        log::setCapture(nullptr);
    }

    /// The scene with rocks driven by `controller`; runs the first frame (the lottery).
    void build(const std::string& controller = "../tests/runmap/path_rock_test_animator") {
        auto* root = world.createObject("Path");
        auto* heroObj = world.createObject("Hero", root);
        heroObj->tag = "Player";
        hero = heroObj->addComponent<PlayerController>();
        hero->portal = world.createObject("Spot", root);
        auto* mo = world.createObject("PathManager", root);
        pm = mo->addComponent<PathManager>();
        pm->hero = hero;
        pm->SceneName = "Series";
        // Names and descriptions are indexed by kind, not by rock. A rock that draws kind 1 shows
        // "Path of Thunder" and "Perun at each wave", wherever it stands.
        pm->pathName = {"Path of Honey", "Path of Thunder", "c", "d", "e", "Home"};
        pm->pathDescription = {"Jars full", "Perun at each wave", "", "", "", ""};
        // The first play object starts visible and the second hidden; the first click on a rock
        // swaps them.
        for (int i = 0; i < 2; ++i) {
            auto* p = world.createObject("Play" + std::to_string(i), root);
            p->setActive(i == 0);
            pm->play.emplace_back(p);
        }
        for (int r = 0; r < 3; ++r) {
            auto* rock = world.createObject("Rock" + std::to_string(r), root);
            auto* a = rock->addComponent<Animator>();
            a->controllerPath = controller;
            pm->pathRocks.emplace_back(a);
            pm->slotName.emplace_back(world.createObject("Name", rock)->addComponent<Label>());
            pm->slotDescription.emplace_back(world.createObject("Description", rock)->addComponent<Label>());
            // The result holds pointers to the rock's four look lists, so adding through it fills
            // the manager's own lists. Kinds are the inner loop, which puts the object for kind k
            // at index k of each list.
            auto looks = pm->looksOf(r);
            for (int look = 0; look < 4; ++look)
                for (int kind = 0; kind < PathManager::kKinds; ++kind) {
                    auto* o =
                        world.createObject("Look" + std::to_string(look) + "_" + std::to_string(kind), rock);
                    looks[static_cast<std::size_t>(look)]->emplace_back(o);
                }
        }
        // Everything is wired before the root enters the scene, because the first frame draws the
        // kinds and writes looks and texts through these references.
        world.enterScene(root);
        world.runFrame(kDt);
    }

    /// The kinds of the shown look objects of a rock, one entry per shown object.
    std::vector<int> shownKinds(int rock) {
        // A rock that drew kind 1 gives {1, 1, 1, 1}. A look left over from another kind, or a
        // missing one, changes the list's length or values.
        std::vector<int> kinds;
        for (auto* looks : pm->looksOf(rock))
            for (int k = 0; k < PathManager::kKinds; ++k)
                if ((*looks)[static_cast<std::size_t>(k)]->activeSelf()) kinds.push_back(k);
        return kinds;
    }
    bool rockBool(int rock, const char* name) {
        return pm->pathRocks[static_cast<std::size_t>(rock)]->getBool(name);
    }
    // Puts the three animator flags of every rock to false, so that a flag found true afterwards
    // was set by the calls under test.
    void clearBools() {
        for (auto& a : pm->pathRocks)
            for (const char* b : {"isNormal", "isSelected", "isHover"})
                a->setBool(b, false);
    }

    // The folder is declared before the world, so it is destroyed after it: members go in reverse
    // order.
    TempDir dir;
    test::TestWorld world;
    PlayerController* hero = nullptr;
    PathManager* pm = nullptr;
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(PathChoice, EachRockDrawsZeroOrOneAndShowsExactlyThatKindsFourLooksAndTexts) {
    std::set<int> drawn;
    for (int round = 0; round < 40; ++round) {
        // The old scene goes first; build then replaces hero and pm, which would otherwise point
        // at destroyed components.
        world.clear();
        build();
        for (int r = 0; r < 3; ++r) {
            int kind = pm->pathRewardID[static_cast<std::size_t>(r)];
            ASSERT_TRUE(kind == 0 || kind == 1) << kind;
            drawn.insert(kind);
            EXPECT_EQ(shownKinds(r), std::vector<int>(4, kind));
            EXPECT_EQ(pm->slotName[static_cast<std::size_t>(r)]->text,
                      pm->pathName[static_cast<std::size_t>(kind)]);
            EXPECT_EQ(pm->slotDescription[static_cast<std::size_t>(r)]->text,
                      pm->pathDescription[static_cast<std::size_t>(kind)]);
        }
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1})); // 120 draws: both kinds come up
    // Until a rock is clicked the selected ID is 9, which lies outside the rock indices 0 to 2, so
    // no rock passes for the chosen one.
    EXPECT_EQ(pm->rockSelectedID, 9);
    EXPECT_FALSE(pm->isPathSelected);
}

TEST_F(PathChoice, ASeededGameOffersTheSamePathsAgain) {
    // Eight lotteries in a row on one seed: a draw from the operating system's generator would
    // differ between the two passes almost surely (2^-24 to match by chance).
    auto lotteries = [&](std::uint64_t seed) {
        // The seed is set once per pass and not once per round, so the eight lotteries read on
        // through one sequence of draws.
        world.context().seedRandom(seed);
        std::vector<int> kinds;
        for (int round = 0; round < 8; ++round) {
            world.clear();
            build();
            // The first three entries belong to the three rocks, which makes 8 * 3 = 24 draws to
            // compare per pass.
            kinds.insert(kinds.end(), pm->pathRewardID.begin(), pm->pathRewardID.begin() + 3);
        }
        return kinds;
    };
    std::vector<int> first = lotteries(11);
    EXPECT_EQ(lotteries(11), first);
    EXPECT_NE(lotteries(12), first);
}

TEST_F(PathChoice, HoveringTheChosenRockChangesNothingAndLeavingAnotherKeepsItsHover) {
    build();
    pm->RockClick(1);
    // The click has set flags on the rocks. Clearing them shows whether hovering over the chosen
    // rock writes anything.
    clearBools();
    pm->RockHover(1);
    pm->RockHoverExit(1);
    for (const char* b : {"isNormal", "isSelected", "isHover"})
        EXPECT_FALSE(rockBool(1, b)) << b;
    pm->RockHover(0);
    EXPECT_TRUE(rockBool(0, "isHover"));
    pm->RockHoverExit(0);
    EXPECT_TRUE(rockBool(0, "isNormal"));
    // Leaving sets isNormal but does not take isHover back, so both flags are true together and
    // the animator controller has to cope with that.
    EXPECT_TRUE(rockBool(0, "isHover"));
}

TEST_F(PathChoice, ClickingTwoRocksKeepsTheLastChoiceAndSwitchesPlayOnce) {
    build();
    // Fixed kinds replace the random ones. Rock 2 holds kind 1, so storing the rock's index in
    // place of its kind would be noticed.
    pm->pathRewardID = {0, 1, 1};
    pm->RockClick(2);
    EXPECT_FALSE(pm->play[0]->activeSelf());
    EXPECT_TRUE(pm->play[1]->activeSelf());
    EXPECT_TRUE(rockBool(2, "isSelected"));
    EXPECT_EQ(pm->selectedPathRewardID, 1);

    for (int r = 0; r < 3; ++r)
        pm->pathRocks[static_cast<std::size_t>(r)]->setBool("isNormal", false);
    pm->play[0]->setActive(true); // were the switch made again, this would be hidden
    pm->RockClick(0);
    EXPECT_TRUE(pm->play[0]->activeSelf());
    // The click sets isNormal on all three rocks, the clicked one included, and isSelected on the
    // clicked rock as well.
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(rockBool(r, "isNormal")) << r;
    EXPECT_TRUE(rockBool(0, "isSelected"));
    EXPECT_TRUE(rockBool(2, "isSelected")); // never cleared by the code
    EXPECT_EQ(pm->rockSelectedID, 0);
    EXPECT_EQ(pm->selectedPathRewardID, 0);
}

TEST_F(PathChoice, PlayWritesTheChosenKindToTheRunRecordBeforeTheSceneChanges) {
    build();
    pm->pathRewardID = {0, 1, 0};
    pm->RockClick(1);
    pm->Play();
    StatsROD saved;
    // The record is read back before another frame runs, so Play itself must have written it.
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroStatsRodFile, saved));
    EXPECT_EQ(saved.currentPathRewardID, 1);
    // Play asks for the scene change, and the name changes with the next frame.
    EXPECT_EQ(world.sceneName(), "");
    world.runFrame(kDt);
    EXPECT_EQ(world.sceneName(), "Series");
}

TEST_F(PathChoice, PlayToAnUnknownSceneLogsOnceAndSavesNothing) {
    build();
    // SetUp registered "Series" and nothing under this name. Play has to find that out before it
    // saves, or the run record would hold a choice for a scene that was not entered.
    pm->SceneName = "";
    pm->RockClick(0);
    pm->Play();
    world.runFrame(kDt);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(files::exists(dir.file(kHeroStatsRodFile)));
    EXPECT_EQ(world.sceneName(), "");
}

TEST_F(PathChoice, TheRockControllerShowsTheLastChoiceAndHoverOnlyOnOthers) {
    // This controller takes the place of the test one, so the flags set by the manager are checked
    // together with the states they lead to.
    build("animators/path_rock");
    auto state = [&](int r) { return pm->pathRocks[static_cast<std::size_t>(r)]->currentStateName(); };
    // Flags turn into states while frames run, so each call on the manager is followed by a few
    // frames before the state is read.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            world.runFrame(kDt);
    };
    EXPECT_EQ(state(0), "unactive");
    pm->RockHover(0);
    frames(2);
    EXPECT_EQ(state(0), "hover");
    pm->RockHoverExit(0);
    frames(2);
    EXPECT_EQ(state(0), "normal");
    pm->RockClick(2);
    frames(3);
    EXPECT_EQ(state(2), "selected");
    EXPECT_EQ(state(0), "normal");
    // Rock 1 was not touched, but a click on any rock moves the others out of "unactive".
    EXPECT_EQ(state(1), "normal");
    pm->RockHover(2); // the chosen rock ignores the pointer
    frames(2);
    EXPECT_EQ(state(2), "selected");
    pm->RockClick(0);
    frames(3);
    EXPECT_EQ(state(0), "selected");
    // The manager leaves isSelected true on rock 2, so the controller must not wait for that flag
    // to fall before it returns to "normal".
    EXPECT_EQ(state(2), "normal");
}
