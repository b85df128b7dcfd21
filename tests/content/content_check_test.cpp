// The content check on small broken scenes, one fault each, and on the real Battle scene with
// its director renamed: every fault is named with its asset and field, and the battle runs
// whatever the director's object is called.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/content_check.h"
#include "battle/level_manager.h"
#include "combat/enemy_controller.h"
#include "data/content_loader.h"
#include "data/tags.h"
#include "engine/core/content_dir.h"
#include "engine/core/find_component.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"
#include "tests/skeleton/test_figures.h"

using namespace seven;

namespace {

// Each test writes small JSON files into its own temporary content folder, runs checkContent over
// that folder, and searches the returned problems by asset and by a part of the message. The
// warnings logged meanwhile are gathered in the fixture, so a test can compare the log with the
// returned list.
class ContentCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        // The callback holds this fixture's address, so it must be taken out again in TearDown
        // before the fixture is destroyed. Messages that are not warnings are dropped, and the
        // text is copied into a string because a view does not own its characters.
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
        std::filesystem::create_directories(content.path() + "/scenes");
    }
    // The log capture and the skeleton cache live outside the fixture. Without this reset the next
    // test would log into a destroyed object and could still see figures registered here.
    void TearDown() override {
        log::setCapture(nullptr);
        clearSkeletonCache();
    }
    // The name given here comes back in reports as "scenes/" plus the name, without ".json". A
    // failed ASSERT in a helper only leaves the helper: the test is marked as failed, but its body
    // runs on.
    void scene(const std::string& name, const std::string& text) {
        ASSERT_TRUE(files::writeAllText(content.path() + "/scenes/" + name + ".json", text));
    }
    static std::string describe(const std::vector<ContentProblem>& problems) {
        std::string out;
        for (auto& p : problems)
            out += p.asset + ": " + p.message + "\n";
        return out;
    }
    // The asset must match exactly, while the message needs only to contain the part. An empty
    // part is found in every string, so has(problems, asset, "") asks whether the asset has any
    // problem at all.
    static bool has(const std::vector<ContentProblem>& problems, const std::string& asset,
                    const std::string& part) {
        return std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& p) {
            return p.asset == asset && p.message.find(part) != std::string::npos;
        });
    }
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string rather than an error, so callers have to notice that themselves.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    test::TestContext ctx;
    TempDir content;
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(ContentCheck, EachAuthoringSlipIsReportedWithItsAssetAndField) {
    // Two of the scenes below name this figure by path, and no such file is written to the
    // temporary folder, so it has to be registered before the check runs.
    registerSkeletonData("test/check_figure", testfig::data());
    struct Case {
        const char* scene;
        const char* text;
        const char* report;
    };
    // Each report is a fragment of the expected message. The DeafFigure row leaves out the clip,
    // so a report on any clip with that event will do, while DeafPicture names "swing" because
    // that is the initial clip and the only one that can play there.
    const Case cases[] = {
        {"Misspelt",
         R"({"objects": [{"name": "Hero", "components": [{"type": "PlayerController", "moveSpeeed": 7}]}]})",
         "'Hero' PlayerController.moveSpeeed: unknown field (did you mean \"moveSpeed\"?)"},
        {"BadEnum",
         R"({"objects": [{"name": "Crate", "components": [{"type": "Rigidbody2D", "bodyType": 77}]}]})",
         "'Crate' Rigidbody2D.bodyType: value 77 is out of range (0..2: Dynamic, Kinematic, Static)"},
        {"BadOperation", R"({"objects": [
            {"name": "Director", "components": [{"type": "LevelManager"}]},
            {"name": "Info", "components": [{"type": "Button", "onClick": [
                {"target": "Director", "operation": "TogglePlayerInf"}]}]}]})",
         "'Info' Button.onClick[0]: 'Director' has no operation \"TogglePlayerInf\" (did you mean "
         "\"TogglePlayerInfo\"?)"},
        {"NoShake", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"name": "Blade", "components": [{"type": "WeaponManager"}]}]})",
         "'Blade' WeaponManager.cameraManager: the required link to a CameraManager is empty (the object "
         "tagged "
         "\"MainCamera\", 'Main Camera', has no CameraManager)"},
        {"OddTag", R"({"objects": [{"name": "Wolf", "tag": "Enemey"}]})",
         "'Wolf' has the tag \"Enemey\", which is not in data/tags.h"},
        {"DeafFigure", R"({"objects": [{"name": "Figure", "components": [
            {"type": "SkeletonAnimation", "skeletonDataPath": "test/check_figure"}, {"type": "Animator"}]}]})",
         "fires the event \"HitTarget\", which no component of 'Figure' answers"},
        // Without an animator only the initial clip plays: its events count, the others' cannot fire.
        {"DeafPicture", R"({"objects": [{"name": "Picture", "components": [
            {"type": "SkeletonGraphic", "skeletonDataPath": "test/check_figure", "initialAnimation": "swing"}]}]})",
         "clip \"swing\" of test/check_figure fires the event \"HitTarget\", which no component of 'Picture' "
         "answers"},
        {"Commented", "{\"objects\": [] // nothing yet\n}", "has // or /* */ comments"},
        {"WrongLink", R"({"objects": [{"name": "Panel"},
            {"name": "Boar", "components": [{"type": "EnemyController", "levelManager": "Panel"}]}]})",
         "'Boar' EnemyController.levelManager: \"Panel\" has no LevelManager component"},
    };
    // All the scenes are written first and checked in a single run, so each fault must be found
    // under its own scene name among the faults of the others.
    for (const auto& c : cases)
        scene(c.scene, c.text);

    auto problems = checkContent(ctx, content.path());
    for (const auto& c : cases)
        EXPECT_TRUE(has(problems, std::string("scenes/") + c.scene, c.report)) << c.scene << "\n"
                                                                               << describe(problems);
    // One log line per problem, and none for what is right.
    EXPECT_EQ(warnings.size(), problems.size()) << describe(problems);
    // The operation fault does mention the director, as "'Director' has no operation", but it
    // belongs to the button. The text searched for here has the object followed by its component,
    // the form used when the component itself is at fault.
    EXPECT_FALSE(has(problems, "scenes/BadOperation", "'Director' LevelManager"))
        << "the director itself is fine";
}

TEST_F(ContentCheck, TheLoaderRefusesCommentsAsTheCheckDoes) {
    // SetUp makes only the scenes folder, so the one for templates is added here.
    std::filesystem::create_directories(content.path() + "/templates/test");
    ASSERT_TRUE(files::writeAllText(content.path() + "/templates/test/commented.json",
                                    "{\"name\": \"A\" /* soon: a tag */}"));
    // The single refused file gives 1; the battle test below expects 0 from the same call on the
    // game's own content.
    EXPECT_EQ(loadContentDescriptions(ctx, content.path()), 1);
    EXPECT_FALSE(ctx.templates().has("test/commented"));
    // This must hold before warnings[0] is read. It is also counted before checkContent runs,
    // since the check logs warnings of its own into the same list.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("commented.json"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("has // or /* */ comments"), std::string::npos) << warnings[0];
    auto problems = checkContent(ctx, content.path());
    EXPECT_TRUE(has(problems, "templates/test/commented", "has // or /* */ comments")) << describe(problems);
}

// The real Battle scene with the director's object renamed: the check names the links still
// written with the old name, and the battle still releases both waves and ends, since
// creatures and the hero find the director by its type.
TEST_F(ContentCheck, TheBattleRunsWithTheDirectorRenamed) {
    // Records and templates come from the game's real content, while the check later runs on the
    // temporary folder, which holds just the renamed scene.
    const std::string dir = seven::contentDir();
    loadContentRecords(ctx.content(), dir + "/records");
    ASSERT_EQ(loadContentDescriptions(ctx, dir), 0);
    std::string text = readFile(dir + "/scenes/Battle.json");
    // Matching the key together with the value renames the object alone. Links such as a button's
    // target keep the old name, and those are the faults the check should find.
    const std::string from = "\"name\": \"LevelManager\"";
    // Without a match, replace would be given npos as its position and throw, so a changed scene
    // file stops the test here with a clear failure.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"name\": \"Director\"");
    scene("BattleRenamed", text);

    auto problems = checkContent(ctx, content.path());
    EXPECT_TRUE(
        has(problems, "scenes/BattleRenamed", "'Info' Button.onClick[0]: no object named \"LevelManager\"") ||
        has(problems, "scenes/BattleRenamed", "no object named \"LevelManager\""))
        << describe(problems);
    // The reverse of the search above: every problem in this scene must quote the old name, so an
    // unrelated fault in the real Battle scene fails the test too.
    for (const auto& p : problems)
        if (p.asset == "scenes/BattleRenamed") {
            EXPECT_NE(p.message.find("\"LevelManager\""), std::string::npos)
                << "only the old name is a fault: " << p.message;
        }

    // The world loads the scene by name from the registry, so the edited text is registered there
    // as well as written to disk for the check.
    ctx.scenes().addJson("BattleRenamed", nlohmann::json::parse(text));
    World world(ctx);
    ASSERT_TRUE(world.loadSceneNow("BattleRenamed"));
    auto* director = findComponent<LevelManager>(world);
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->gameObject().name, "Director");
    int kills = 0;
    // The loop ends with the fight, or after 60 * 40 = 2400 frames of 1/60 s, which is 40 s of
    // game time, so a battle that never finishes fails instead of hanging.
    for (int frame = 0; frame < 60 * 40 && !director->isFightFinished; ++frame) {
        world.runFrame(1.0f / 60.0f);
        // Enemies are left alone for the first five seconds of world time. After that each living
        // one takes a million damage, and the isDead test keeps a body that is still in the scene
        // from being struck and counted again.
        for (GameObject* e : world.findAllWithTag(tags::kEnemy))
            if (auto* ec = e->getComponent<EnemyController>(); ec && !ec->isDead && world.time.time > 5.0) {
                ec->TakeDamage(1.0e6f);
                ++kills;
            }
    }
    EXPECT_TRUE(director->isFightFinished) << "waves released: " << director->waveNum << ", kills: " << kills;
    EXPECT_EQ(director->waveNum, 2);
    EXPECT_GT(kills, 0);
}

TEST_F(ContentCheck, NumbersPastTheRangeOfTheirFieldInFiguresGraphsSoundsAndScenesAreReported) {
    // Each of these used to reach a float-to-int (or double-to-float) conversion unchecked.
    struct Case {
        // Path below the content folder without ".json", which is also the name the check reports.
        // The folder part decides what kind of content the file is checked as.
        const char* asset;
        const char* text;
        const char* report;
    };
    // An int ends at 2147483647, so 3e9 and 1e10 are too large and -1e12 too small. A float ends
    // near 3.4e38, so 1e40 and -1e39 fit a double but not a float. In the "endless" row each
    // repeat of 256 is still allowed, which leaves the total length as the fault.
    const Case cases[] = {
        {"animators/int_default",
         R"({"parameters": [{"name": "n", "type": "int", "default": 1e10}],
             "layers": [{"name": "base", "defaultState": "a", "states": [{"name": "a"}]}]})",
         "\"default\" is out of the int range"},
        {"animators/equals_threshold",
         R"({"parameters": [{"name": "n", "type": "int"}],
             "layers": [{"name": "base", "defaultState": "a", "states": [{"name": "a", "transitions": [
               {"to": "a", "conditions": [{"parameter": "n", "mode": "equals", "threshold": 3e9}]}]}]}]})",
         "\"threshold\" is out of the int range"},
        {"skeletons/far_bone", R"({"bones": [{"name": "root", "x": 1e40}]})",
         "\"x\" is out of the float range"},
        {"skeletons/event_int",
         R"({"bones": [{"name": "root"}], "animations": {"go": {"events": [{"time": 0, "name": "Hit", "int": -1e12}]}}})",
         "\"int\" is out of the int range"},
        {"sounds/many_repeats", R"({"voices": [{"repeat": 1e10}]})",
         "voice 0: \"repeat\" is 1e+10, outside [1, 256]"},
        {"sounds/half_channel", R"({"channels": 1.5, "voices": [{}]})",
         "\"channels\" is 1.5, not a whole number"},
        {"sounds/negative_seed", R"({"voices": [{"seed": -3}]})", "\"seed\" is -3, outside"},
        {"sounds/long_loop",
         R"({"music": {"steps": 16.5, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "pattern": "x"}]}})",
         "music: \"steps\" is 16.5, not a whole number"},
        {"sounds/endless",
         R"({"voices": [{"duration": 50, "repeat": 256}, {"duration": 50, "repeat": 256}], "loop": true})",
         "more than 2400 s"},
        {"scenes/far_camera",
         R"({"objects": [{"name": "Cam", "position": [0, 1e40], "rotation": -1e39, "layer": 10000000000,
                          "components": [{"type": "Camera", "depth": 1e10}]}]})",
         "'Cam': \"position\" is not a number or [x, y] of floats"},
        {"scenes/far_camera", "", "'Cam': \"rotation\" is not a number of the float range"},
        {"scenes/far_camera", "", "'Cam': \"layer\" is not a whole number of the int range"},
        {"scenes/far_camera", "", "depth: number 10000000000.0 is out of range"},
    };
    for (const auto& c : cases) {
        if (!*c.text) continue; // another report on the file above
        // Creates the animators, skeletons or sounds folder as the row needs it; creating one that
        // already exists is not an error.
        std::filesystem::create_directories(
            std::filesystem::path(content.path() + "/" + c.asset).parent_path());
        ASSERT_TRUE(files::writeAllText(content.path() + "/" + c.asset + ".json", c.text));
    }
    auto problems = checkContent(ctx, content.path());
    for (const auto& c : cases)
        EXPECT_TRUE(has(problems, c.asset, c.report)) << c.asset << "\n" << describe(problems);
    // A graph of the game itself passes.
    ASSERT_TRUE(files::writeAllText(content.path() + "/animators/fine.json",
                                    readFile(contentDir() + "/animators/chest.json")));
    ASSERT_TRUE(files::writeAllText(content.path() + "/sounds/fine.json",
                                    readFile(contentDir() + "/sounds/battle_music.json")));
    // The broken files are still in the folder, so this list is not empty. That is why only the
    // two copied assets are asked about, with an empty part that would match any message on them.
    problems = checkContent(ctx, content.path());
    EXPECT_FALSE(has(problems, "animators/fine", ""));
    EXPECT_FALSE(has(problems, "sounds/fine", "")) << describe(problems);
}
