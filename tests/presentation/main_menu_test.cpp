// The main menu's skin files, its quit control and the quit key; the loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/save_files.h"
#include "data/save_io.h"
#include "data/skin_list.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/serial/files.h"
#include "engine/ui/label.h"
#include "presentation/load_scene.h"
#include "presentation/loading_screen_manager.h"
#include "presentation/main_menu_manager.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;
namespace fs = std::filesystem;

namespace {

// One frame at 60 a second. The cooldown tests count in these frames, so 150 of them make 2.5 s.
constexpr float kDt = 1.0f / 60.0f;

// Gives each test its own empty data folder, a world, and a record of what the code under test
// logs. Messages and warnings are kept apart, so a test can ask for silence in one and not the
// other.
class MenuScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skin and roadmap files go to the temporary folder. This has to be set before a menu
        // starts, because starting it reads and writes there.
        world.context().dataFolder().set(dir.path());
        log::setQuiet(true);
        // The callback holds this fixture's address, which is why TearDown takes it out again
        // before the vectors it fills are gone.
        log::setCapture(
            [this](std::string_view m, bool warn) { (warn ? warnings : messages).emplace_back(m); });
        in.reset();
        // An empty builder is enough for the name to be known as a scene. "Nowhere" is
        // deliberately absent from the registry.
        world.context().scenes().add("Battle", [](World&) {});
    }
    void TearDown() override {
        world.clear();
        in.reset();
        log::setCapture(nullptr);
    }
    // Starts the menu as a fresh launch would: old objects are cleared, a new manager enters, and
    // one frame lets it run. The data folder is kept, so calling this twice plays a second launch
    // over the first one's files. Use the pointer from the latest call, since the next one clears
    // the world.
    MainMenuManager* startMenu() {
        world.clear();
        auto* o = world.createObject("MainMenuManager");
        auto* m = o->addComponent<MainMenuManager>();
        world.enterScene(o);
        world.runFrame(kDt);
        return m;
    }
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A missing file therefore fails the test but still returns.
    std::string read(const char* file) {
        std::string text;
        EXPECT_TRUE(files::readAllText(dir.file(file), text));
        return text;
    }
    // Compares whole lines and looks through messages alone, so a warning with the same text is
    // not counted.
    int count(const std::string& m) const {
        return static_cast<int>(std::count(messages.begin(), messages.end(), m));
    }
    void frame() {
        in.beginFrame(world.time.unscaledTime + kDt);
        world.runFrame(kDt);
    }

    // Members are destroyed in reverse order, so the folder outlives the world. The input
    // reference must stay below the world it is taken from.
    TempDir dir;
    test::TestWorld world;
    input::InputSystem& in = world.context().input();
    std::vector<std::string> messages, warnings;
};

// Listed in the order they must be logged, because the first test compares the whole sequence.
const char* const kCreationLines[] = {"No SkinData json to load", "SkinData json created",
                                      "No SkinResetData json to load", "SkinResetData Json created"};

} // namespace

TEST_F(MenuScenes, AFreshFolderGetsBothSkinFilesOnceAndTheNextStartTouchesNeither) {
    MainMenuManager* m = startMenu();
    EXPECT_EQ(read(kSkinDataFile), kDefaultSkinList);
    EXPECT_EQ(read(kSkinResetDataFile), kDefaultSkinList);
    EXPECT_EQ(m->joined, kDefaultSkinList);
    EXPECT_EQ(messages, std::vector<std::string>(std::begin(kCreationLines), std::end(kCreationLines)));

    // A player's own look, and a second start.
    ASSERT_TRUE(files::writeAllText(dir.file(kSkinDataFile), "hero/body;hero/hair_2"));
    // The reset file would hold the same default text if it were written again, so comparing
    // contents could not show a rewrite. Its write time can.
    auto stamp = fs::last_write_time(dir.file(kSkinResetDataFile));
    // Drops the first start's lines so that the check below covers the second start alone.
    messages.clear();
    m = startMenu();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(read(kSkinDataFile), "hero/body;hero/hair_2");
    EXPECT_EQ(fs::last_write_time(dir.file(kSkinResetDataFile)), stamp);
    EXPECT_EQ(m->joined, kDefaultSkinList); // the last file read
}

TEST_F(MenuScenes, AnEmptySkinFileCountsAsThere) {
    // Presence, not content, decides whether a file gets created: the empty file stays empty,
    // while the missing reset file is still made.
    ASSERT_TRUE(files::writeAllText(dir.file(kSkinDataFile), ""));
    startMenu();
    EXPECT_EQ(read(kSkinDataFile), "");
    EXPECT_EQ(count("No SkinData json to load"), 0);
    EXPECT_EQ(count("SkinResetData Json created"), 1);
}

TEST_F(MenuScenes, ASkinFileThatIsThereButCannotBeReadIsLeftAlone) {
    // Too big to read is one way a file can be there and unreadable; a folder in its place another.
    std::string big(files::kMaxFileBytes + 10, 'x');
    ASSERT_TRUE(files::writeAllText(dir.file(kSkinDataFile), big));
    fs::create_directory(dir.file(kSkinResetDataFile));
    startMenu();
    // The size is asked of the file system because the file is over the reader's limit and cannot
    // be read back for comparison.
    EXPECT_EQ(fs::file_size(dir.file(kSkinDataFile)), big.size());
    EXPECT_TRUE(fs::is_directory(dir.file(kSkinResetDataFile)));
    // One warning for each unreadable file. A creation line here would mean the file was taken for
    // missing and the player's data replaced.
    EXPECT_EQ(warnings.size(), 2u);
    for (const char* line : kCreationLines)
        EXPECT_EQ(count(line), 0) << line;
}

TEST_F(MenuScenes, QuitControlAndEscapeCloseTheGameOtherKeysDoNot) {
    MainMenuManager* m = startMenu();
    m->QuitGame();
    EXPECT_TRUE(world.quitRequested());

    // The first world has already been asked to quit, so the key needs a world with its own quit
    // flag. Sharing the context lets the same input system serve both.
    World w2(world.context());
    auto* o = w2.createObject("Quit");
    auto* q = o->addComponent<QuitGameOnKeypress>();
    w2.enterScene(o);
    // Input begins its frame before the world runs, so a key pressed ahead of step() is seen by
    // the components in that step.
    auto step = [&] {
        in.beginFrame(w2.time.unscaledTime + kDt);
        w2.runFrame(kDt);
    };
    step();
    in.press("<Keyboard>/space");
    step();
    EXPECT_FALSE(w2.quitRequested());
    in.press("<Keyboard>/escape");
    step();
    EXPECT_TRUE(w2.quitRequested());
    EXPECT_EQ(q->key, 27);
    EXPECT_EQ(QuitGameOnKeypress::controlOf(13), "<Keyboard>/enter");
    EXPECT_EQ(QuitGameOnKeypress::controlOf('q'), "<Keyboard>/q");
    // A code with no matching control gives an empty path instead of some other key.
    EXPECT_EQ(QuitGameOnKeypress::controlOf(500), "");
}

TEST_F(MenuScenes, TheLoadingScreenWaitsItsCooldownThenLoadsItsScene) {
    auto* o = world.createObject("LoadingScreen");
    o->addComponent<LoadScene>();
    auto* ls = o->addComponent<LoadingScreenManager>();
    ls->loadingCooldown = 2.5f;
    ls->sceneName = "Battle";
    world.enterScene(o);
    for (int i = 0; i < 148; ++i) // 2.47 s
        world.runFrame(kDt);
    // 148 frames are about 2.467 s, just short of the 2.5 s cooldown. The four more below reach
    // about 2.533 s, so two frames on either side absorb rounding in the summed time.
    EXPECT_EQ(world.pendingScene(), "");
    for (int i = 0; i < 4; ++i)
        world.runFrame(kDt);
    EXPECT_EQ(world.sceneName(), "Battle");
}

// The two ways a load can fail, one at a time: a loader with an unregistered name, then a
// registered name with no LoadScene component beside the manager.
TEST_F(MenuScenes, ALoadingScreenWithAnUnknownSceneOrNoLoaderLogsAndStays) {
    for (bool withLoader : {true, false}) {
        world.clear();
        warnings.clear();
        auto* o = world.createObject("LoadingScreen");
        if (withLoader) o->addComponent<LoadScene>();
        auto* ls = o->addComponent<LoadingScreenManager>();
        ls->loadingCooldown = 0.1f;
        ls->sceneName = withLoader ? "Nowhere" : "Battle";
        world.enterScene(o);
        // 30 frames are 0.5 s, five times the cooldown. A manager that tried again on later frames
        // would log more than the one warning expected.
        for (int i = 0; i < 30; ++i)
            world.runFrame(kDt);
        EXPECT_EQ(warnings.size(), 1u) << withLoader;
        EXPECT_EQ(world.pendingScene(), "");
        EXPECT_EQ(world.sceneName(), "");
    }
}

TEST_F(MenuScenes, TheLoadingScreenNamesTheStepAheadAndItsRegion) {
    Roadmap rm;
    rm.currentStep = 3; // the point of step 2 was just chosen: the third battle
    // The roadmap has to be on disk before the scene is entered, since the info component gets the
    // step from the saved file.
    ASSERT_TRUE(saveSaveRecord(world.context(), kRoadmapDataFile, rm));
    auto* o = world.createObject("Info");
    auto* info = o->addComponent<LoadingScreenInfo>();
    info->stepLabel = world.createObject("Step", o)->addComponent<Label>();
    info->regionLabel = world.createObject("Region", o)->addComponent<Label>();
    info->hintLabel = world.createObject("Hint", o)->addComponent<Label>();
    info->regions = {"Meadow", "Birches", "Swamp", "Ruins", "Pines", "Barrows", "Gate"};
    // With a single hint the text is known however the hint is picked.
    info->hints = {"Only hint"};
    world.enterScene(o);
    world.runFrame(kDt);
    EXPECT_EQ(info->stepLabel->text, "Step 3 of 7");
    // Steps count from one and the list from zero, so step 3 shows regions[2].
    EXPECT_EQ(info->regionLabel->text, "Swamp");
    EXPECT_EQ(info->hintLabel->text, "Only hint");
    EXPECT_EQ(count("Json roadmapData is loaded"), 0); // it only looks
}
