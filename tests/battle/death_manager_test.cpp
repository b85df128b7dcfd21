// The death screen's sequence: fade 2 s, hold 4 s, reset the run from the reset files, save,
// and go home; nothing at all without a volume.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/death_manager.h"
#include "data/content_loader.h"
#include "data/save_defaults.h"
#include "data/save_files.h"
#include "data/save_io.h"
#include "data/skin_list.h"
#include "engine/anim/animator.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/render/screen_volume.h"
#include "engine/serial/files.h"
#include "hero/player_controller.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;

namespace {

// Runs the death sequence against real save files in a temporary folder. SetUp writes a run in
// progress and the look used for a reset, and build then places the hero, the effect, the death
// manager and, if asked, a screen volume under one root that enters the scene as a whole. The
// tests step frames and check the volume's weight, the time at which "Home" loads and what the
// files hold afterwards. A test that changes the files does so before build.
constexpr float kDt = 1.0f / 60.0f;

class DeathScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        world.context().dataFolder().set(dir.path());
        log::setQuiet(true);
        log::setCapture(
            [this](std::string_view m, bool warn) { (warn ? warnings : messages).emplace_back(m); });
        // The starting weapon serves as the sign that the records are already there, so they are
        // loaded only when it is missing.
        if (world.context().content().find(kStartingWeaponId) == nullptr)
            loadContentRecords(world.context().content(), seven::contentDir() + "/records");
        // An empty builder is enough: the tests look only at the scene's name, but the name has to
        // be registered for the change to happen.
        world.context().scenes().add("Home", [](World&) {});
        // A run in progress, and the look a new run starts from.
        StatsROD run;
        // Health 40 and level 3 differ from the 300 and 1 of a fresh run, so a reset that did not
        // happen shows up in the saved file.
        run.currentHealth = 40.0f;
        run.currentLevelNum = 3.0f;
        ASSERT_TRUE(saveSaveRecord(world.context(), kHeroStatsRodFile, run));
        ASSERT_TRUE(saveSaveRecord(world.context(), kHeroDataFile, HeroStats{}));
        ASSERT_TRUE(files::writeAllText(dir.file(kSkinDataFile), "hero/body;equipment/weapons/sword"));
        ASSERT_TRUE(saveSaveRecord(world.context(), kCraftingDataFile, HeroCrafting{}));
        // Differs from the current look in its second entry, which lets a test tell which of the
        // two was kept.
        ASSERT_TRUE(files::writeAllText(dir.file(kSkinResetDataFile), "hero/body;hero/head"));
    }
    void TearDown() override {
        world.clear();
        log::setCapture(nullptr);
    }

    // Without a volume, m_Volume keeps the value it was constructed with and the fixture's own
    // pointer stays null, so such a test must not read volume.
    DeathManager* build(bool withVolume, float lerpDuration = 2.0f) {
        auto* root = world.createObject("DeathScreen");
        auto* heroObj = world.createObject("Hero", root);
        heroObj->tag = "Player";
        anim = heroObj->addComponent<Animator>();
        anim->controllerPath = "animators/hero";
        hero = heroObj->addComponent<PlayerController>();
        hero->animator = anim;
        hero->isBattleScene = false;
        hero->portal = world.createObject("HeroSpot", root);
        fx = world.createObject("DeathVFX", root);
        fx->setActive(false);
        auto* o = world.createObject("DeathManager", root);
        auto* dm = o->addComponent<DeathManager>();
        dm->player = hero;
        dm->deathVFX = fx;
        dm->lerpDuration = lerpDuration;
        if (withVolume) {
            volume = world.createObject("Volume", root)->addComponent<ScreenVolume>();
            dm->m_Volume = volume;
        }
        world.enterScene(root);
        return dm;
    }
    /// Frames until `seconds` of scene time have passed (or the scene changed).
    void runUntil(double seconds) {
        // Half a frame of slack stops the loop on the frame nearest to the asked time, whichever
        // way the summed frame times were rounded.
        while (world.time.time + kDt * 0.5 < seconds && world.sceneName() != "Home")
            world.runFrame(kDt);
    }
    /// Scene time at which "Home" was loaded; runs up to `limit`.
    double homeAt(double limit) {
        // The result is exact to one frame, about 0.017 s, which fits the tests' tolerance of
        // 0.05. If "Home" never loads, the -1 fails any comparison with an expected time.
        while (world.sceneName() != "Home" && world.time.time < limit)
            world.runFrame(kDt);
        return world.sceneName() == "Home" ? world.time.time : -1.0;
    }

    // Declared before the world, so the folder is destroyed after it.
    TempDir dir;
    test::TestWorld world;
    Animator* anim = nullptr;
    PlayerController* hero = nullptr;
    GameObject* fx = nullptr;
    ScreenVolume* volume = nullptr;
    std::vector<std::string> messages, warnings;
};

} // namespace

TEST_F(DeathScreen, FadesForTwoSecondsAndGoesHomeAboutSixSecondsInWithTheRunReset) {
    build(true);
    world.runFrame(kDt);
    EXPECT_EQ(anim->currentStateName(), "death"); // the controller took "isDead" at once
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_FLOAT_EQ(volume->weight, 0.0f); // the first frame shows the start value
    runUntil(1.0);
    // One second into a fade of two gives 0.5. A frame adds about 0.008, so the tolerance allows
    // for roughly two frames.
    EXPECT_NEAR(volume->weight, 0.5f, 0.02f);
    EXPECT_EQ(anim->currentStateName(), "death"); // and it stays there
    runUntil(2.05);
    EXPECT_GT(volume->weight, 0.97f);
    EXPECT_LT(volume->weight, 1.0f); // the last weight set is the last one below the duration

    double at = homeAt(8.0);
    EXPECT_NEAR(at, 6.0, 0.05);
    StatsROD saved;
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroStatsRodFile, saved));
    EXPECT_FLOAT_EQ(saved.currentHealth, 300.0f);
    EXPECT_FLOAT_EQ(saved.currentLevelNum, 1.0f);
    EXPECT_EQ(saved.honeyJarStatus, 2);
    std::string look;
    ASSERT_TRUE(files::readAllText(dir.file(kSkinDataFile), look));
    EXPECT_EQ(look, "hero/body;hero/head");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "game is saved"), 1);
}

TEST_F(DeathScreen, WithoutAVolumeNothingHappens) {
    build(false);
    // Ten seconds is well past the six that the full sequence takes, so a late start would be
    // noticed too.
    runUntil(10.0);
    EXPECT_EQ(world.sceneName(), "");
    // Checked as well as the current name, because a scene change could be requested and not yet
    // carried out.
    EXPECT_EQ(world.pendingScene(), "");
    EXPECT_NE(anim->currentStateName(), "death");
    EXPECT_FALSE(fx->activeSelf());
    StatsROD saved;
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroStatsRodFile, saved));
    EXPECT_FLOAT_EQ(saved.currentHealth, 40.0f);
}

// Only the fade is stretched: at 3 s the weight is 3/4, and the unchanged hold of 4 s puts "Home"
// at 4 + 4 = 8 s.
TEST_F(DeathScreen, ALongerFadeMovesTheChangeAsLateAsTheFade) {
    build(true, 4.0f);
    runUntil(3.0);
    EXPECT_NEAR(volume->weight, 0.75f, 0.02f);
    EXPECT_NEAR(homeAt(10.0), 8.0, 0.05);
}

TEST_F(DeathScreen, AMissingResetLookGivesTheDefaultLookAndGoesOn) {
    // SetUp has just written this file, so it must be removed before the sequence gets to read it.
    ASSERT_TRUE(std::filesystem::remove(dir.file(kSkinResetDataFile)));
    build(true);
    EXPECT_NEAR(homeAt(8.0), 6.0, 0.05);
    std::string look;
    ASSERT_TRUE(files::readAllText(dir.file(kSkinDataFile), look));
    EXPECT_EQ(look, kDefaultSkinList);
}
