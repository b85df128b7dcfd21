// Level choice by run step, the run map file, and the parts of the hero's death that go
// through the director and the level chooser.
#include <map>

#include "tests/battle/battle_fixture.h"

#include "data/content_loader.h"
#include "data/save_defaults.h"
#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/content_dir.h"
#include "engine/core/context.h"
#include "engine/core/random.h"
#include "engine/serial/record_writer.h"
#include "presentation/leaderboard_manager.h"

using namespace seven;

namespace {

// Builds a randomizer from four tiny test layouts and finds what it placed in the world. The order
// matters: a test first writes the run map record with saveStep and then calls make(), because the
// randomizer reads the record as it comes into play. Index i ties the helpers together: SetUp adds
// "choice" plus i, layout(i) builds its path, and instancesOf(i) searches for the object named
// after it, so the three must change together.
class LevelChoice : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        for (int i = 0; i < 4; ++i)
            addTestLevel("choice" + std::to_string(i), 990010 + i, 1, 1);
    }
    static TemplateRef layout(int i) { return {"test/layouts/choice" + std::to_string(i)}; }

    // ASSERT_TRUE works here because the helper returns void; a failure ends this helper alone,
    // not the test that called it.
    void saveStep(int step) {
        Roadmap r;
        r.currentStep = step;
        ASSERT_TRUE(saveSaveRecord(world.context(), kRoadmapDataFile, r));
    }
    // A randomizer with one list per step (layout i for step i, four layouts for step 3) and a
    // preset choice; it enters the scene and runs its first frame.
    LevelRandomizer* make(Vec2 at = {}) {
        auto* o = world.createObject("LevelRandomizer");
        o->transform.localPosition = at;
        auto* r = o->addComponent<LevelRandomizer>();
        r->level_0 = {layout(0), layout(1), layout(2)};
        r->level_1 = {layout(1)};
        r->level_2 = {layout(2)};
        r->level_3 = {layout(0), layout(1), layout(2), layout(3)};
        r->level_4 = r->level_5 = r->level_6 = {layout(3)};
        // The preset differs from what steps 0 and 1 must give, so there a randomizer that chose
        // nothing is noticed, while steps outside the run are expected to leave it as it is.
        r->levelChosen = layout(2);
        // Position, lists and preset are all set before this, because the choice is already made
        // when make() returns.
        world.enterScene(o);
        world.runFrame(kDt);
        return r;
    }
    // Removed objects are skipped and the name has to match exactly. The pointers are borrowed
    // from the world, so use them before the objects go.
    std::vector<GameObject*> instancesOf(int i) const {
        std::vector<GameObject*> out;
        for (auto& o : world.objects())
            if (!o->removed() && o->name == "Layout choice" + std::to_string(i)) out.push_back(o.get());
        return out;
    }
};

} // namespace

// level_0 holds three layouts, so twenty first layouts in a row show that step 0 does not draw: an
// even draw would manage that once in 3^20 tries.
TEST_F(LevelChoice, StepZeroAlwaysMakesTheFirstLayoutOfLevelZero) {
    saveStep(0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(make()->levelChosen, layout(0));
    // Every make() adds another randomizer to the same world, so the layouts pile up, and the run
    // map is read anew each time.
    EXPECT_EQ(instancesOf(0).size(), 20u);
    EXPECT_EQ(count("Json roadmapData is loaded"), 20);
}

TEST_F(LevelChoice, StepThreeDrawsEachOfItsFourLayoutsAboutEqually) {
    saveStep(3);
    std::map<std::string, int> chosen;
    for (int i = 0; i < 800; ++i)
        ++chosen[make()->levelChosen.path];
    // Checked before the loop, since a layout that was never drawn has no entry in the map and the
    // loop would pass over it.
    ASSERT_EQ(chosen.size(), 4u);
    // 200 expected each, standard deviation about 12.
    for (auto& [path, n] : chosen) {
        // The bounds lie 60 either side of 200, about five standard deviations, so chance alone
        // hardly ever crosses them.
        EXPECT_GT(n, 140) << path;
        EXPECT_LT(n, 260) << path;
    }
}

TEST_F(LevelChoice, ASeededGameDrawsTheSameLayoutsAgainAndASingleLayoutDrawsNothing) {
    // The soaks that measure a step's difficulty repeat only if the layout comes from the
    // game's seeded generator; a single layout must not use up a draw of the battle's.
    saveStep(3);
    // Seeds the game's generator and returns the paths of sixteen choices in order, so two runs
    // can be compared draw by draw.
    auto draws = [&](std::uint64_t seed) {
        world.context().seedRandom(seed);
        std::vector<std::string> chosen;
        for (int i = 0; i < 16; ++i)
            chosen.push_back(make()->levelChosen.path);
        return chosen;
    };
    std::vector<std::string> first = draws(5);
    EXPECT_EQ(draws(5), first);
    // Sixteen draws from four layouts have 4^16 possible outcomes, so two seeds agreeing by chance
    // is not a concern.
    EXPECT_NE(draws(6), first);

    saveStep(1);
    world.context().seedRandom(5);
    EXPECT_EQ(make()->levelChosen, layout(1));
    // A fresh generator with the same seed has drawn nothing. If its next number equals the
    // game's, make() left the game's generator at its start.
    Random untouched(5);
    EXPECT_EQ(world.context().random().range(0, 1000000), untouched.range(0, 1000000));
}

TEST_F(LevelChoice, StepsOutsideTheRunKeepThePresetLayout) {
    // Lists exist for steps 0 to 6, so 7 is the first step past the end, -1 lies below the start
    // and 12 is well beyond.
    for (int step : {7, -1, 12}) {
        SCOPED_TRACE(step);
        saveStep(step);
        EXPECT_EQ(make()->levelChosen, layout(2));
    }
    // The preset is still placed in the world, once for each of the three steps.
    EXPECT_EQ(instancesOf(2).size(), 3u);
}

TEST_F(LevelChoice, LayoutIsMadeAtTheRandomizersPositionAndNotKept) {
    saveStep(1);
    auto* r = make({2.0f, -1.5f});
    auto made = instancesOf(1);
    ASSERT_EQ(made.size(), 1u);
    // 2.0 and -1.5 are exact in binary floating point, so an exact comparison is fair.
    EXPECT_EQ(made[0]->position(), (Vec2{2.0f, -1.5f}));
    EXPECT_EQ(r->levelChosen, layout(1));
    ASSERT_NE(r->chosenLevel(), nullptr);
    EXPECT_EQ(r->chosenLevel()->levelName, "Test choice1");
}

TEST_F(LevelChoice, WithoutARunMapFileTheFirstStepIsUsed) {
    auto* r = make();
    EXPECT_EQ(count("No Json to load"), 1);
    EXPECT_EQ(r->roadmap.currentStep, 0);
    EXPECT_EQ(r->levelChosen, layout(0));
}

TEST_F(LevelChoice, ABrokenRunMapFileKeepsTheScenesRecord) {
    // The JSON stops after the colon: the file exists but cannot be parsed, and the log line is
    // the same as for a missing file.
    ASSERT_TRUE(
        files::writeAllText(world.context().dataFolder().path(kRoadmapDataFile), "{\"currentStep\": "));
    auto* o = world.createObject("LevelRandomizer");
    auto* r = o->addComponent<LevelRandomizer>();
    // Step 2 differs from the 0 used without a file, and only level_2 is filled, so layout 2 can
    // come from this record alone.
    r->roadmap.currentStep = 2; // as a scene may set it
    r->level_2 = {layout(2)};
    world.enterScene(o);
    world.runFrame(kDt);
    EXPECT_EQ(count("No Json to load"), 1);
    EXPECT_EQ(r->roadmap.currentStep, 2);
    EXPECT_EQ(r->levelChosen, layout(2));
}

TEST_F(LevelChoice, ResetStartsTheRunMapAfreshAndKeepsTheLevel) {
    auto* r = make();
    // Each field gets a value a fresh run map would not have, so the checks below can tell what
    // was reset and what was kept.
    r->roadmap.currentLevel = 4;
    r->roadmap.currentStep = 5;
    r->roadmap.currentRoad = {1, 2, 1, 2, 1, 0, 0};
    r->roadmap.isNew = false;
    ASSERT_TRUE(invokeOnObject(r->gameObject(), "ResetRM", {}));
    Roadmap saved;
    // Values the saved file must overwrite: if the load left them alone, the checks on isNew and
    // currentStep would fail.
    saved.isNew = false;
    saved.currentStep = 9;
    ASSERT_TRUE(loadSaveRecord(world.context(), kRoadmapDataFile, saved));
    EXPECT_EQ(saved.currentLevel, 4);
    EXPECT_EQ(saved.currentStep, 0);
    EXPECT_EQ(saved.currentRoad, (std::array<int, 7>{}));
    EXPECT_TRUE(saved.isNew);
}

// ---------------------------------------------------------------- the hero's death

class DeathFlow : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The real "Leaderboard" scene, which the death opens, and the starting equipment the
        // reset run record refers to.
        EXPECT_EQ(world.testContext().loadGameContent(), 0);
    }
};

TEST_F(DeathFlow, OutgoingLogoRunMapResetAndLeaderboardAboutSixSecondsAfterTheFatalHit) {
    // A run in progress, so that both its reset and the step handed to the leaderboard can be told
    // from defaults.
    Roadmap atStepThree;
    atStepThree.currentStep = 3;
    atStepThree.currentRoad = {1, 2, 1, 0, 0, 0, 0};
    atStepThree.isNew = false;
    ASSERT_TRUE(saveSaveRecord(world.context(), kRoadmapDataFile, atStepThree));
    build("three_two");
    runUntil(4.5);
    hero->TakeDamage(10000.0f);
    // Taken before another frame runs; the time windows below all count from this moment.
    double hitAt = world.time.time;
    EXPECT_TRUE(hero->isDead);

    // Checking just before and just after pins the logo to between 4.46 and 4.54 s after the hit;
    // the scene change is held between 6.06 and 6.16 s in the same way.
    runUntil(hitAt + 4.46);
    EXPECT_FALSE(logo->activeSelf());
    runUntil(hitAt + 4.54);
    EXPECT_TRUE(logo->activeSelf());
    EXPECT_TRUE(logoAnimator->getBool("transition_out"));

    runUntil(hitAt + 6.06);
    EXPECT_EQ(world.sceneName(), "");
    runUntil(hitAt + 6.16);
    EXPECT_EQ(world.sceneName(), "Leaderboard");

    Roadmap roadmap;
    ASSERT_TRUE(loadSaveRecord(world.context(), kRoadmapDataFile, roadmap));
    EXPECT_EQ(roadmap.currentStep, 0);
    EXPECT_TRUE(roadmap.isNew);
    EXPECT_EQ(roadmap.currentRoad, (std::array<int, 7>{}));
    Leaderboard board;
    ASSERT_TRUE(loadSaveRecord(world.context(), kLeaderboardDataFile, board));
    // The leaderboard keeps step 3 although the run map is already back at 0, so the step has to
    // be taken over before the reset.
    EXPECT_EQ(board.currentStep, 3);
    std::string run, reset;
    ASSERT_TRUE(files::readAllText(world.context().dataFolder().path(kHeroStatsRodFile), run));
    ASSERT_TRUE(files::readAllText(world.context().dataFolder().path(kHeroStatsRodResetFile), reset));
    // The files are compared as text, so a difference in any field, or only in formatting, fails.
    EXPECT_EQ(run, reset);

    // The leaderboard shows the step reached on its first frame.
    world.runFrame(kDt);
    auto* shown = world.find("YourPosition");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getComponent<Label>()->text, "3");
}
