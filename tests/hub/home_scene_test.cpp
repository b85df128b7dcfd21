// The home village as the game loads it: the arrival (birth, tutorial pause), the beds on a
// fake wall clock, the harvest control, the confirm, and the gate back to the hub.
#include <gtest/gtest.h>

#include "data/save_files.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/ui/button.h"
#include "hero/player_controller.h"
#include "hub/garden_manager.h"
#include "hub/tutorial_manager.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kHour = 3600.0;

// Loads the real Home scene once per test and plays it by frames. run() moves the fake wall clock
// along with the game frames, and a test may also add hours to now to ripen the beds at once. The
// arrival leaves the game paused, so tests that need the hero moving or harvesting call
// confirmTutorial() first.
class HomeScene : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world.testContext().loadGameContent(), 0);
        // Set before the scene loads, so the beds take their planting moment from the fake clock.
        world.context().wallClock = [this] { return now; };
        ASSERT_TRUE(world.loadSceneNow("Home"));
        run(0.1f);
        hero = world.find("Hero");
        ASSERT_NE(hero, nullptr);
    }
    void TearDown() override { world.clear(); }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the
        // quotient falls just under a whole number, such as 5.999 for 0.1 s.
        int n = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i) {
            now += kFrame;
            world.runFrame(kFrame);
        }
    }
    GardenManager* bed(const char* name) {
        GameObject* o = world.find(name);
        return o ? o->getComponent<GardenManager>() : nullptr;
    }
    // Refuses a button that is hidden, itself or through a parent, since a player could not press
    // it. A failed ASSERT leaves this function alone, and the calling test runs on.
    void click(const char* name) {
        GameObject* o = world.find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        o->getComponent<Button>()->click();
    }
    void confirmTutorial() {
        click("ApproveButton");
        run(1.2f);
    }

    test::LogCapture capture;
    test::TestWorld world;
    double now = 1.9e9;
    GameObject* hero = nullptr;
};

} // namespace

TEST_F(HomeScene, ArrivalBearsTheHeroAndPausesOnTheTutorialUntilConfirmed) {
    auto* figure = hero->findChild("Skeleton/Figure")->getComponent<Animator>();
    // Setup has already run 0.1 s, so the animator may have the flag still set or be in the state
    // by now; either one counts.
    EXPECT_TRUE(figure->getBool("isHeroBirth") || figure->currentStateName(0) == "birth");
    EXPECT_EQ(world.time.timeScale, 0.0f);
    ASSERT_NE(world.find("TutorialPanel"), nullptr);

    confirmTutorial();
    EXPECT_EQ(world.time.timeScale, 1.0f);
    EXPECT_EQ(world.find("TutorialPanel"), nullptr);
    std::string text;
    ASSERT_TRUE(files::readAllText(kTutorialDataSave.path(world.context()), text));
    EXPECT_EQ(text, R"({"hasBeenRead":true})");
}

TEST_F(HomeScene, BedsRipenFromAtOnceToTwoHours) {
    confirmTutorial();
    struct Bed {
        const char* name;
        double hours;
    } beds[] = {{"Plot4", 0.0}, {"Plot0", 1.0 / 6.0}, {"Plot1", 0.5}, {"Plot3", 1.0}, {"Plot2", 2.0}};
    for (const Bed& b : beds) {
        GardenManager* g = bed(b.name);
        ASSERT_NE(g, nullptr) << b.name;
        // The loose tolerance allows for fractions such as 1/6 of an hour, ten minutes, being
        // written rounded in the scene.
        EXPECT_NEAR(g->openingTime, b.hours, 1e-3) << b.name;
        EXPECT_EQ(g->isSeedReady, b.hours == 0.0) << b.name;
        GameObject* plant = g->plants[static_cast<std::size_t>(g->plantID)].get();
        EXPECT_TRUE(plant && plant->activeInHierarchy()) << b.name << " shows its plant";
    }
    // A second or so has passed since loading, so slightly under two hours remain, which still
    // rounds to "2h".
    EXPECT_EQ(bed("Plot2")->timerText->text, "2h");
    // Jumps past the longest wait, then runs a few frames so that the beds read the new time.
    now += 2.01 * kHour;
    run(0.1f);
    for (const Bed& b : beds)
        EXPECT_TRUE(bed(b.name)->isSeedReady) << b.name;
}

TEST_F(HomeScene, StandingAtTheRipeBedOffersTheHarvest) {
    confirmTutorial();
    // The button starts hidden, so the lookup has to include inactive objects.
    GameObject* button = world.findIncludingInactive("HarvestButton4");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
    hero->setPosition(world.find("Plot4")->position() + Vec2{0.0f, 0.3f});
    run(0.2f);
    ASSERT_TRUE(button->activeSelf());
    click("HarvestButton4");
    EXPECT_EQ(hero->getComponent<PlayerController>()->rewardIdToClaim, bed("Plot4")->rewardID);
    // Just over the 1.5 s after which a harvested plant disappears.
    run(1.6f);
    EXPECT_FALSE(bed("Plot4")->plant->activeSelf());
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(HomeScene, TheGateLeadsBackToTheHub) {
    confirmTutorial();
    hero->setPosition(world.find("DoorToMenu")->position() + Vec2{0.0f, 0.3f});
    run(0.2f);
    // Checks the scene that was asked for; the test does not wait for it to load.
    EXPECT_EQ(world.pendingScene(), "Menu");
}

TEST_F(HomeScene, TheCutsceneHidesTheHarvestPromptUntilItEnds) {
    confirmTutorial();
    GameObject* button = world.findIncludingInactive("HarvestButton4");
    ASSERT_NE(button, nullptr);
    GameObject* cutscene = world.findIncludingInactive("Cutscene");
    ASSERT_NE(cutscene, nullptr);
    // Started before the hero reaches the bed, so the prompt is held back from the outset although
    // the bed is ripe.
    cutscene->setActive(true);
    hero->setPosition(world.find("Plot4")->position() + Vec2{0.0f, 0.3f});
    run(0.5f);
    EXPECT_FALSE(button->activeSelf()) << "the prompt would draw over the cinematic frame";
    run(11.0f); // the script and the frame sliding out
    // The hero has not moved since, so the prompt must return by itself when the cutscene ends.
    EXPECT_TRUE(button->activeSelf());
}
