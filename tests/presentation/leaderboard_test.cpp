// The leaderboard screen: the step shown from the file, the scene's text without one, and the
// continue control.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "presentation/leaderboard_manager.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Builds the leaderboard screen in a test world around a save file and checks its text, its log
// lines and the file. Each test prepares the file first, because make() enters the manager into
// the world and runs a frame, after which the record has been looked for. The log is captured into
// two lists, warnings apart from other messages. That capture refers to the fixture, so TearDown
// removes it once the world is cleared.
class LeaderboardScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        log::setCapture(
            [this](std::string_view m, bool warn) { (warn ? warnings : messages).emplace_back(m); });
    }
    void TearDown() override {
        world.clear();
        log::setCapture(nullptr);
    }
    // The screen's manager and its label, which reads "-" until the manager writes into it.
    LeaderboardManager* make() {
        auto* o = world.createObject("LeaderboardManager");
        label = world.createObject("YourPosition", o)->addComponent<Label>();
        label->text = "-";
        auto* m = o->addComponent<LeaderboardManager>();
        // The label is handed over before the object enters the world, so it is there when the
        // manager looks for its record.
        m->yourPosition = label;
        world.enterScene(o);
        world.runFrame(0.02f);
        return m;
    }
    int count(const std::string& m) const {
        return static_cast<int>(std::count(messages.begin(), messages.end(), m));
    }

    test::TestWorld world;
    Label* label = nullptr;
    std::vector<std::string> messages, warnings;
};

} // namespace

TEST_F(LeaderboardScreen, ShowsTheStepFromTheFileAsAWholeNumber) {
    for (int step : {0, 4, 7}) {
        SCOPED_TRACE(step);
        Leaderboard saved;
        saved.currentStep = step;
        ASSERT_TRUE(saveSaveRecord(world.context(), kLeaderboardDataFile, saved));
        auto* m = make();
        EXPECT_TRUE(m->hasRecord());
        EXPECT_EQ(label->text, std::to_string(step));
    }
    // Three screens give three lines. The earlier managers stay in the world through the later
    // frames, so each must load once and not every frame.
    EXPECT_EQ(count("Json leaderboardData is loaded"), 3);
}

TEST_F(LeaderboardScreen, WithoutAReadableFileTheScenesTextStays) {
    // No file comes first, while the folder is still empty; the later cases write one. They are an
    // empty file, a record cut off in the middle, and valid JSON that is an array instead of an
    // object.
    const char* broken[] = {nullptr, "", "{\"currentStep\": ", "[1, 2]"};
    for (const char* text : broken) {
        SCOPED_TRACE(text ? text : "(no file)");
        messages.clear();
        if (text) {
            ASSERT_TRUE(files::writeAllText(world.context().dataFolder().path(kLeaderboardDataFile), text));
        }
        auto* m = make();
        EXPECT_FALSE(m->hasRecord());
        EXPECT_EQ(label->text, "-");
        EXPECT_EQ(count("No Json to load"), 1);
    }
}

TEST_F(LeaderboardScreen, ContinueLoadsTheMainMenuAndLeavesTheFileAlone) {
    world.context().scenes().add("MainMenu", [](World&) {});
    ASSERT_TRUE(
        files::writeAllText(world.context().dataFolder().path(kLeaderboardDataFile), "{\"currentStep\":5}"));
    auto* m = make();
    auto* button = world.createObject("Continue")->addComponent<Button>();
    // The binding goes by the object's name and the method's name, so it depends on the name
    // make() gives the manager's object.
    button->addBinding("LeaderboardManager", "LoadNextScene");
    world.enterScene(&button->gameObject());
    button->click();
    world.runFrame(0.02f);
    EXPECT_EQ(world.sceneName(), "MainMenu");
    (void)m;
    std::string after;
    ASSERT_TRUE(files::readAllText(world.context().dataFolder().path(kLeaderboardDataFile), after));
    // Compared as text, so even a rewrite with the same step but other spacing would fail.
    EXPECT_EQ(after, "{\"currentStep\":5}");
}

TEST_F(LeaderboardScreen, SaveWritesTheRecordCompactly) {
    auto* m = make();
    m->leaderboard.currentStep = 6;
    ASSERT_TRUE(invokeOnObject(m->gameObject(), "SaveToJson", {}));
    std::string text;
    ASSERT_TRUE(files::readAllText(world.context().dataFolder().path(kLeaderboardDataFile), text));
    EXPECT_EQ(text, "{\"currentStep\":6}");
}

TEST_F(LeaderboardScreen, AnUnregisteredSceneNameLogsAndTheScreenGoesOn) {
    auto* m = make();
    world.loadScene("NoSuchSceneAfterTheLeaderboard");
    world.runFrame(0.02f);
    auto names = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("NoSuchSceneAfterTheLeaderboard") != std::string::npos;
        });
    };
    // Each captured line lands in just one of the lists, so the sum accepts either kind but
    // demands a single line.
    EXPECT_EQ(names(warnings) + names(messages), 1);
    EXPECT_FALSE(m->gameObject().removed());
    EXPECT_EQ(world.sceneName(), "");
}
