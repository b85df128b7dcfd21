// The exit portal, the hero's way out through it, the two teleport areas and the gate.
#include "battle/gate_manager.h"
#include "battle/spawn.h"
#include "battle/teleports.h"
#include "data/save_defaults.h"
#include "data/save_files.h"
#include "data/save_io.h"
#include "data/skin_list.h"
#include "engine/core/scene_registry.h"
#include "tests/battle/level_fixture.h"

using namespace level_test;

namespace {

class Exits : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // A scene has to be registered before a teleport will load it; those the fixture already
        // has are left alone.
        for (const char* s : {"Roadmap", "Leaderboard", "Menu", "Path", "NextLevel", "Home"})
            if (!world.context().scenes().has(s)) world.context().scenes().add(s, [](World&) {});
    }
    /// A portal with its trigger area, at the origin after its first frame moved it there.
    Spawn* portal() {
        GameObject* o = area("Portal", {0.0f, 0.0f}, 0.9f);
        o->tag = "Portal";
        o->addComponent<Animator>()->controllerPath = "../tests/battle/pickup_test_animator";
        auto* s = o->addComponent<Spawn>();
        enter(o);
        o->setPosition({0.0f, 0.0f});
        frame();
        return s;
    }
    /// Runs frames until the scene changes or `seconds` pass; the hero's pointers die with the old scene.
    void runUntilSceneChanges(float seconds) {
        // The name is copied, since the world's own changes. Running out of time is not reported,
        // so callers check the scene name, and reloading a scene of the same name would go
        // unnoticed.
        std::string was = world.sceneName();
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && world.sceneName() == was; ++i)
            frame();
    }
    void saveRoadmapStep(int step) {
        Roadmap rm;
        // The step varies by test; the other fields get values that differ from a fresh run map,
        // so a later reset can be seen.
        rm.currentStep = step;
        rm.isNew = false;
        rm.currentRoad = {1, 1, 2, 2, 1, 1, 1};
        rm.currentLevel = 3;
        ASSERT_TRUE(saveSaveRecord(world.context(), kRoadmapDataFile, rm));
    }
};

using Portal = Exits;
using LevelCountTeleport = Exits;
using SceneTeleport = Exits;
using Gate = LevelFixture;

} // namespace

TEST_F(Portal, LandsAtARandomSpotWithinThreeAndAHalfBothWays) {
    bool fractional = false;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = world.createObject("Portal");
        // Starts far outside the allowed square, so a portal that failed to move would fail both
        // limits.
        o->transform.localPosition = {50.0f, 50.0f};
        o->addComponent<Spawn>();
        enter(o);
        Vec2 p = o->position();
        EXPECT_LE(std::abs(p.x), 3.5f);
        EXPECT_LE(std::abs(p.y), 3.5f);
        // One spot may fall on a whole number by chance, so a single fractional x among the forty
        // is enough.
        fractional = fractional || p.x != std::floor(p.x);
        world.destroy(o);
    }
    EXPECT_TRUE(fractional) << "fractions included";
}

// The offer is made at the moment of entry. Lighting the portal around the hero therefore changes
// nothing until the hero walks out and in again.
TEST_F(Portal, OffersTheTeleportOnlyOnceLitAndOnlyToAFreshEntry) {
    Spawn* s = portal();
    auto* anim = s->gameObject().getComponent<Animator>();
    EXPECT_FALSE(anim->getBool("isActive"));
    stepTo({0.0f, 0.0f});
    EXPECT_EQ(pc->fireID, 0) << "a dark portal offers nothing";
    s->Activate();
    EXPECT_TRUE(s->isTeleportActive);
    EXPECT_TRUE(anim->getBool("isActive"));
    run(0.2f);
    EXPECT_EQ(pc->fireID, 0) << "lit while the hero stands in it: nothing until it steps in again";
    stepAway();
    stepTo({0.0f, 0.0f});
    EXPECT_EQ(pc->fireID, 2);
    EXPECT_EQ(pictureShown(), 2);
    // The portal is handed over through useItem, not through itemToPickup as the things on the
    // ground are.
    EXPECT_EQ(pc->useItem.get(), &s->gameObject());
    stepAway();
    EXPECT_EQ(pc->fireID, 0);
    EXPECT_EQ(pictureShown(), 0);
}

TEST_F(Portal, TheActionButtonSavesOnceAndLeavesForTheRunMap) {
    Spawn* s = portal();
    s->Activate();
    // Step 6 is the last one that still leads to the run map; at 7 the route is complete and the
    // portal leads to the leaderboard.
    saveRoadmapStep(6);
    stepTo({0.0f, 0.0f});
    pc->heroStats.numOfGold = 42.0f;
    // Drops earlier log lines, so the count below covers only the press and release.
    messages.clear();
    // Press and release in one frame: both dispatch to the portal, one leave follows.
    press("<Keyboard>/space");
    release("<Keyboard>/space");
    frame();
    EXPECT_EQ(count("game is saved"), 1);
    HeroStats saved;
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroDataFile, saved));
    EXPECT_FLOAT_EQ(saved.numOfGold, 42.0f) << "saved before leaving";
    double from = world.time.time;
    // The limit of 3 s lies well past the expected 1.6 s, so a late change shows up as a wrong
    // time and not as a missing scene.
    runUntilSceneChanges(3.0f);
    EXPECT_EQ(world.sceneName(), "Roadmap");
    EXPECT_NEAR(world.time.time - from, 1.6, 0.05);
    EXPECT_EQ(count("game is saved"), 1);
}

TEST_F(Portal, ACompletedRouteEndsTheRunBeforeTheLeaderboard) {
    // The run: a sword worn, a look with it, seven steps chosen.
    ASSERT_TRUE(files::writeAllText(world.context().dataFolder().path(kSkinResetDataFile), kDefaultSkinList));
    Spawn* s = portal();
    s->Activate();
    saveRoadmapStep(7);
    // Equipment, level count and look are all moved away from their defaults, so the resets
    // checked below have something to undo.
    pc->statsROD.equipment[2] = makeItem("sword", 2, "equipment/weapons/sword");
    pc->statsROD.currentLevelNum = 3.0f;
    look->skinsToCombine->push_back("equipment/weapons/sword");
    stepTo({0.0f, 0.0f});
    tap("<Keyboard>/space");
    runUntilSceneChanges(3.0f);
    EXPECT_EQ(world.sceneName(), "Leaderboard");

    Leaderboard board;
    ASSERT_TRUE(loadSaveRecord(world.context(), kLeaderboardDataFile, board));
    // The board holds 7 while the run map is back at 0: the step is passed on before the run is
    // cleared.
    EXPECT_EQ(board.currentStep, 7);
    std::string run;
    ASSERT_TRUE(files::readAllText(world.context().dataFolder().path(kHeroStatsRodFile), run));
    EXPECT_EQ(run, kResetTemplateText) << "the run record starts again from the reset template";
    std::string skins;
    ASSERT_TRUE(files::readAllText(world.context().dataFolder().path(kSkinDataFile), skins));
    EXPECT_EQ(skins, kDefaultSkinList);
    Roadmap rm;
    ASSERT_TRUE(loadSaveRecord(world.context(), kRoadmapDataFile, rm));
    EXPECT_EQ(rm.currentStep, 0);
    EXPECT_EQ(rm.currentRoad, (std::array<int, 7>{}));
    EXPECT_TRUE(rm.isNew);
    EXPECT_EQ(rm.currentLevel, 3) << "kept";
}

// At a count of 5 the reward decides, 5 for "Menu" and 2 for "Path", and the count is saved as 1.
// Below 5 the reward is ignored, the area's own scene is loaded and the count goes up by one, so
// 2.5 becomes 3.5. Above 5 nothing happens.
TEST_F(LevelCountTeleport, LeadsByTheLevelCountAndSavesBeforeItLeaves) {
    struct Case {
        float levelNum;
        int pathReward;
        const char* scene; // nullptr: nothing happens
        float savedLevelNum;
    };
    const Case cases[] = {
        {5.0f, 5, "Menu", 1.0f},      {5.0f, 2, "Path", 1.0f},      {1.0f, 0, "NextLevel", 2.0f},
        {4.0f, 5, "NextLevel", 5.0f}, {2.5f, 0, "NextLevel", 3.5f}, {6.0f, 0, nullptr, 0.0f},
        {9.0f, 5, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "currentLevelNum " << c.levelNum << ", reward " << c.pathReward);
        world.loadSceneNow("Home");
        // A record left by the previous case would make a case that saves nothing look as if it
        // had saved.
        std::filesystem::remove(world.context().dataFolder().path(kHeroStatsRodFile));
        // The scene load took the old hero with it, so each case needs a new one, placed away from
        // the area before the teleport exists.
        makeHero();
        hero->addComponent<CircleCollider2D>()->radius = 0.3f;
        hero->setPosition(kAway);
        frame();
        pc->statsROD.currentLevelNum = c.levelNum;
        pc->statsROD.currentPathRewardID = c.pathReward;
        GameObject* o = area("Teleport", {0.0f, 0.0f});
        o->addComponent<teleportManager>()->levelName = "NextLevel";
        enter(o);
        hero->setPosition({0.0f, 0.0f});
        runUntilSceneChanges(0.2f);
        StatsROD saved;
        bool wasSaved = loadSaveRecord(world.context(), kHeroStatsRodFile, saved);
        if (!c.scene) {
            EXPECT_EQ(world.sceneName(), "Home");
            EXPECT_FALSE(wasSaved);
            continue;
        }
        EXPECT_EQ(world.sceneName(), c.scene);
        ASSERT_TRUE(wasSaved);
        EXPECT_FLOAT_EQ(saved.currentLevelNum, c.savedLevelNum);
    }
}

// The count has to stay at 2 and no file may appear, so the scene must be known to exist before
// anything is counted or saved.
TEST_F(LevelCountTeleport, AnUnknownSceneCountsNothingAndSavesNothing) {
    world.loadSceneNow("Home");
    makeHero();
    hero->addComponent<CircleCollider2D>()->radius = 0.3f;
    pc->statsROD.currentLevelNum = 2.0f;
    GameObject* o = area("Teleport", {5.0f, 0.0f});
    o->addComponent<teleportManager>()->levelName = "NoSuchLevel";
    enter(o);
    // Cleared just before the touch, so the one warning expected comes from the refused teleport.
    warnings.clear();
    hero->setPosition({5.0f, 0.0f});
    run(0.2f);
    EXPECT_EQ(world.sceneName(), "Home");
    EXPECT_FLOAT_EQ(pc->statsROD.currentLevelNum, 2.0f);
    EXPECT_FALSE(files::exists(world.context().dataFolder().path(kHeroStatsRodFile)));
    EXPECT_EQ(warnings.size(), 1u);
}

// TeleportManager and teleportManager are two types that differ only in the first letter. This one
// goes to a fixed scene and saves the hero's own stats, with no look at the level count.
TEST_F(SceneTeleport, SavesAndLoadsItsScene) {
    GameObject* o = area("Retreat", {0.0f, 0.0f});
    o->addComponent<TeleportManager>()->SceneName = "Home";
    enter(o);
    pc->heroStats.numOfAlatyr = 7.5f;
    hero->setPosition({0.0f, 0.0f});
    runUntilSceneChanges(0.2f);
    EXPECT_EQ(world.sceneName(), "Home");
    HeroStats saved;
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroDataFile, saved));
    EXPECT_FLOAT_EQ(saved.numOfAlatyr, 7.5f);
}

// The flag is open at the start, and a change to it shows only after the next frame. The teleport
// is switched directly by its two methods and needs no frame.
TEST_F(Gate, ShowsTheBarrierOfItsFlagEveryFrame) {
    GameObject* g = world.createObject("Gate");
    GameObject* locked = world.createObject("Locked", g);
    GameObject* open = world.createObject("Open", g);
    GameObject* tp = world.createObject("Teleport", g);
    auto* gate = g->addComponent<GateManager>();
    gate->barrierLocked = locked;
    gate->barrierUnLocked = open;
    gate->teleport = tp;
    enter(g);
    EXPECT_TRUE(open->activeSelf());
    EXPECT_FALSE(locked->activeSelf());
    gate->isGateOpened = false;
    frame();
    EXPECT_FALSE(open->activeSelf());
    EXPECT_TRUE(locked->activeSelf());
    gate->DisableTeleport();
    EXPECT_FALSE(tp->activeSelf());
    gate->EnableTeleport();
    EXPECT_TRUE(tp->activeSelf());
}
