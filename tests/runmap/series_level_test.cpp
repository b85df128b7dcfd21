// A level of a series: where the hero is in it, what the path reward does, and the way on.
#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"
#include "runmap/series_level.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each test gets its own world and save folder. The raw pointers are set by build() and point at
// objects of the world, so treat them as stale after world.clear() until build() runs again.
class Series : public ::testing::Test {
  protected:
    void SetUp() override {
        world.context().dataFolder().set(dir.path());
        log::setQuiet(true);
    }
    void TearDown() override { world.clear(); }
    /// A level whose hero reads a run record on `path` at `level`; the director is only
    /// watched (its object stays hidden, the test plays its part).
    SeriesLevel* build(int path, float level) {
        StatsROD record;
        record.currentPathRewardID = path;
        record.currentLevelNum = level;
        // Starts at 1 so the tests can tell the paths apart: honey must raise it to 3, thunder
        // must leave it at 1.
        record.honeyJarStatus = 1;
        // Both records must be on disk before the scene starts. The path and level are not set on
        // SeriesLevel; they reach it only through the hero's saved record.
        EXPECT_TRUE(saveSaveRecord(world.context(), kHeroDataFile, HeroStats{}));
        EXPECT_TRUE(saveSaveRecord(world.context(), kHeroStatsRodFile, record));
        auto* root = world.createObject("Series");
        auto* sl = world.createObject("SeriesLevel", root)->addComponent<SeriesLevel>();
        auto* heroObj = world.createObject("Hero", root);
        heroObj->tag = "Player";
        hero = heroObj->addComponent<PlayerController>();
        hero->portal = world.createObject("Spot", root);
        auto* lmObj = world.createObject("LevelManager", root);
        lmObj->setActive(false);
        director = lmObj->addComponent<LevelManager>();
        exit = world.createObject("Exit", root);
        sl->hero = hero;
        sl->levelManager = director;
        sl->exit = exit;
        sl->exitDelay = 2.5f;
        sl->progressLabel = world.createObject("Progress", root)->addComponent<Label>();
        sl->pathLabel = world.createObject("PathName", root)->addComponent<Label>();
        sl->pathNames = {"Path of Honey", "Path of Thunder"};
        // Handed over before enterScene, so a test that wants layouts fills pendingLayouts before
        // it calls build().
        sl->layouts = pendingLayouts;
        world.enterScene(root);
        run(0.1f);
        return sl;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames and 2.4 s gives 144. Plain
        // truncation could lose a frame when the division lands just under a whole number.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            world.runFrame(kDt);
    }
    TempDir dir;
    test::TestWorld world;
    PlayerController* hero = nullptr;
    LevelManager* director = nullptr;
    GameObject* exit = nullptr;
    std::vector<TemplateRef> pendingLayouts;
};

} // namespace

TEST_F(Series, TheHoneyPathFillsTheJarsAndTheLabelsSayWhere) {
    SeriesLevel* sl = build(SeriesLevel::kHoney, 3.0f);
    EXPECT_EQ(hero->statsROD.honeyJarStatus, 3);
    EXPECT_EQ(sl->progressLabel->text, "Level 3 of 5");
    EXPECT_EQ(sl->pathLabel->text, "Path of Honey");
    // A new wave on the honey path must not bring the thunder path's blessing.
    director->waveNum = 1;
    run(0.1f);
    EXPECT_FALSE(hero->isPerunOn);
}

TEST_F(Series, TheThunderPathBlessesTheHeroAsEachWaveComes) {
    build(SeriesLevel::kThunder, 1.0f);
    EXPECT_EQ(hero->statsROD.honeyJarStatus, 1);
    // A second without a wave shows that the blessing follows the wave number, not time.
    run(1.0f);
    EXPECT_FALSE(hero->isPerunOn);
    director->waveNum = 1;
    run(0.1f);
    EXPECT_TRUE(hero->isPerunOn);
    hero->isPerunOn = false; // the blessing ran out
    director->waveNum = 2;
    run(0.1f);
    EXPECT_TRUE(hero->isPerunOn);
}

TEST_F(Series, EachLevelOfTheSeriesMakesItsOwnLayoutForTheDirector) {
    world.context().templates().add("test/series_a", nlohmann::json::parse(R"({"name": "LayoutA"})"));
    world.context().templates().add("test/series_b", nlohmann::json::parse(R"({"name": "LayoutB"})"));
    for (float level : {1.0f, 2.0f, 3.0f}) {
        // Removes the previous round's objects; otherwise the LayoutA of level 1 could satisfy the
        // search made for level 3.
        world.clear();
        pendingLayouts = {{"test/series_a"}, {"test/series_b"}};
        build(SeriesLevel::kHoney, level);
        // With two layouts, levels 1, 2 and 3 take entries 0, 1 and 0.
        const char* want = level == 2.0f ? "test/series_b" : "test/series_a"; // the list wraps round
        EXPECT_EQ(director->level.path, want) << level;
        EXPECT_NE(world.findIncludingInactive(level == 2.0f ? "LayoutB" : "LayoutA"), nullptr);
    }
}

TEST_F(Series, TheWayOnOpensOnlyAfterTheFightAndItsDelay) {
    SeriesLevel* sl = build(SeriesLevel::kHoney, 5.0f);
    EXPECT_FALSE(exit->activeSelf());
    // Time before the fight ends must not count towards the delay, even though 5 s is twice
    // exitDelay.
    run(5.0f);
    EXPECT_FALSE(exit->activeSelf());
    director->isFightFinished = true;
    // The delay of 2.5 s is 150 frames. This stops at 144 and the next run reaches 156, which
    // leaves six frames of margin on either side.
    run(2.4f);
    EXPECT_FALSE(exit->activeSelf());
    run(0.2f);
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_TRUE(sl->exitOpen());
}
