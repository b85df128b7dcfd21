// Tutorial panels: the first start pauses until the confirm, the confirm rolls the panel up and
// records the flag, the next start removes every panel at once; panels that ignore the flag,
// the resume control, a broken flag file, and the hero's birth on arriving home.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "data/save_files.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "hub/tutorial_manager.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One test's data folder, across the scene starts of a game.
class Tutorials : public ::testing::Test {
  protected:
    /// A new start of the scene: a fresh world in the same context.
    World& start() {
        // The old world is cleared while it still exists as a whole, then replaced. The context
        // stays, and with it the data folder, so a flag written in one start is found by the next.
        if (world) world->clear();
        world = std::make_unique<World>(context);
        return *world;
    }
    /// A panel with its scroll controller and a label that cannot roll, not yet in the scene.
    TutorialManager* panel(const std::string& name, bool rememberMe = true) {
        // The panel is only built here. The caller takes a Ref or changes fields first and then
        // calls enter, which brings it into the scene. start must have been called, since the
        // objects are made in the current world.
        GameObject* o = world->createObject(name);
        GameObject* scroll = world->createObject("Scroll", o);
        auto* a = scroll->addComponent<Animator>();
        a->controllerPath = "animators/tutorial_scroll";
        GameObject* text = world->createObject("Text", o);
        auto* t = o->addComponent<TutorialManager>();
        t->animator = a;
        t->rememberMe = rememberMe;
        t->hideOnRollUp.emplace_back(text);
        return t;
    }
    void enter(TutorialManager* t) { world->enterScene(&t->gameObject()); }
    void run(float seconds) {
        // The half added before the cast rounds to the nearest frame: 0.9 seconds is meant to be
        // 54 frames, and a quotient a hair below 54 would otherwise be cut to 53.
        int n = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i)
            world->runFrame(kFrame);
    }
    std::string file() {
        std::string text;
        files::readAllText(kTutorialDataSave.path(context), text);
        return text;
    }
    bool logged(const std::string& line) const {
        return std::find(capture.lines.begin(), capture.lines.end(), line) != capture.lines.end();
    }
    void TearDown() override {
        if (world) world->clear();
    }

    // Members are destroyed in reverse order, so the world goes before the context it was made
    // from, and the log capture goes last.
    test::LogCapture capture;
    test::TestContext context;
    std::unique_ptr<World> world;
};

} // namespace

// Follows one panel through its whole life. The Ref is taken before entering because the panel
// destroys its object in the end; the Ref then tests false, while the raw pointer must not be used
// any more.
TEST_F(Tutorials, FirstStartPausesUntilTheConfirmThenRollsUpAndRecordsTheFlag) {
    start();
    TutorialManager* t = panel("Welcome");
    Ref<GameObject> obj(&t->gameObject());
    enter(t);
    EXPECT_TRUE(logged("No Json to load"));
    EXPECT_TRUE(logged("Create json TutorialData"));
    EXPECT_EQ(file(), R"({"hasBeenRead":false})") << "created from the panel's record";
    // Frames keep running while the time scale is zero, so half a second of them shows that the
    // pause holds.
    run(0.5f);
    EXPECT_EQ(world->time.timeScale, 0.0f);
    EXPECT_TRUE(t->isPausing());

    t->Approve();
    EXPECT_EQ(world->time.timeScale, 1.0f);
    // Either the flag is still set or the animator has already moved on to the roll; both mean
    // that the roll was asked for.
    EXPECT_TRUE(t->animator->getBool("RollUp") || t->animator->currentStateName(0) == "roll_up");
    EXPECT_FALSE(t->hideOnRollUp[0]->activeSelf()) << "the text does not roll with the paper";
    EXPECT_EQ(file(), R"({"hasBeenRead":true})");
    // 0.9 and then 0.2 seconds reach 1.1, so the two checks lie on either side of the one second
    // the roll takes.
    run(0.9f);
    EXPECT_TRUE(obj) << "the roll takes its second";
    run(0.2f);
    EXPECT_FALSE(obj);
    EXPECT_EQ(world->time.timeScale, 1.0f);
}

// The flag is one for the whole data folder, not one per panel: confirming Welcome in the first
// start also removes Garden and Forge, which were never shown, in the second.
TEST_F(Tutorials, NextStartRemovesEveryRememberingPanelAndDoesNotPause) {
    start();
    TutorialManager* first = panel("Welcome");
    enter(first);
    run(0.1f);
    first->Approve();
    // Longer than the roll, so the first panel is gone before the next start.
    run(1.2f);

    start();
    std::vector<Ref<GameObject>> panels;
    for (const char* name : {"Welcome", "Garden", "Forge"}) {
        TutorialManager* t = panel(name);
        panels.emplace_back(&t->gameObject());
        enter(t);
    }
    TutorialManager* always = panel("Signpost", false);
    Ref<GameObject> kept(&always->gameObject());
    enter(always);
    run(0.1f);
    for (auto& p : panels)
        EXPECT_FALSE(p) << "even panels never shown before go";
    EXPECT_TRUE(kept) << "a panel that ignores the flag stays";
    EXPECT_EQ(world->time.timeScale, 1.0f);
    EXPECT_TRUE(logged("Json tutorialData is loaded"));
}

// With rememberMe off the panel neither stops the clock nor goes away by itself.
TEST_F(Tutorials, PanelIgnoringTheFlagShowsAndNeverPauses) {
    start();
    TutorialManager* t = panel("Signpost", false);
    Ref<GameObject> obj(&t->gameObject());
    enter(t);
    run(0.5f);
    EXPECT_TRUE(obj);
    EXPECT_EQ(world->time.timeScale, 1.0f);
    EXPECT_FALSE(t->isPausing());
}

// UnlockTime differs from Approve in that it gives the clock back and records nothing. Two seconds
// is well past the length of a roll, so a panel still there was not rolled up.
TEST_F(Tutorials, UnlockTimeResumesButLeavesThePanelAndTheFlag) {
    start();
    TutorialManager* t = panel("Welcome");
    Ref<GameObject> obj(&t->gameObject());
    enter(t);
    run(0.1f);
    ASSERT_EQ(world->time.timeScale, 0.0f);
    t->UnlockTime();
    EXPECT_EQ(world->time.timeScale, 1.0f);
    run(2.0f);
    EXPECT_TRUE(obj);
    EXPECT_FALSE(t->tutorial.hasBeenRead);
    EXPECT_EQ(file(), R"({"hasBeenRead":false})");

    // The second start reads the file the first one left, which still says false.
    start();
    enter(panel("Welcome"));
    run(0.1f);
    EXPECT_EQ(world->time.timeScale, 0.0f) << "still unread: the next start pauses again";
}

// The text breaks off inside the word true, so it is not valid JSON. The panel treats it like a
// missing file: it writes false again and pauses as on a first start.
TEST_F(Tutorials, BrokenFlagFileIsMadeAgainFromThePanelsRecord) {
    ASSERT_TRUE(files::writeAllText(kTutorialDataSave.path(context), "{\"hasBeenRead\": tru"));
    start();
    TutorialManager* t = panel("Welcome");
    enter(t);
    run(0.1f);
    EXPECT_TRUE(logged("No Json to load"));
    EXPECT_EQ(file(), R"({"hasBeenRead":false})");
    EXPECT_EQ(world->time.timeScale, 0.0f);
}

// The hero enters before the manager that holds its animator. Entering alone must not set the
// flag; the first frame does, and by then the animator may already be in the birth state, so
// either sign is accepted.
TEST(HomeArrival, HeroIsBornAtTheFirstFrame) {
    test::LogCapture capture;
    test::TestWorld world;
    GameObject* hero = world.createObject("Hero");
    auto* a = hero->addComponent<Animator>();
    a->controllerPath = "animators/hero";
    GameObject* home = world.createObject("HomeManager");
    home->addComponent<HomeManager>()->animator = a;
    world.enterScene(hero);
    world.enterScene(home);
    EXPECT_FALSE(a->getBool("isHeroBirth"));
    world.runFrame(kFrame);
    EXPECT_TRUE(a->getBool("isHeroBirth") || a->currentStateName(0) == "birth");
}
