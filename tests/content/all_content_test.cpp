// Every record, template and scene of the game's content loads, passes the content check, and
// builds; and the check names the asset of each broken invariant.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "battle/content_check.h"
#include "data/content_loader.h"
#include "data/content_records.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Loads the game's real content and expects no problem, then adds broken records, templates and
// scenes of its own and expects a report for each. The check returns a list of problems, each with
// the asset it belongs to and a message, and the tests search that list for pairs of both. Broken
// records and templates are registered in the context, while broken scenes are written as files
// below its data folder, and both must be in place before checkContent runs. The fixture also
// collects warnings, to compare the log with the list.
class Content : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
    }
    // The capture holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { log::setCapture(nullptr); }
    std::string describe(const std::vector<ContentProblem>& problems) const {
        std::string out;
        for (auto& p : problems)
            out += p.asset + ": " + p.message + "\n";
        return out;
    }
    test::TestContext context;
    std::vector<std::string> warnings;
};

// Asset and text must match in the same problem, the asset exactly and the message in part, so a
// right message under the wrong asset does not count.
bool has(const std::vector<ContentProblem>& problems, const std::string& asset, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& p) {
        return p.asset == asset && p.message.find(part) != std::string::npos;
    });
}

} // namespace

TEST_F(Content, EveryRecordTemplateAndSceneLoadsWithoutProblems) {
    const std::string& dir = context.contentDir;
    ContentLoadResult records = loadContentRecords(context.content(), dir + "/records");
    EXPECT_EQ(records.skipped, 0);
    // Without this an empty records folder would pass, since nothing loaded also means nothing
    // skipped.
    EXPECT_GT(records.loaded, 0);
    EXPECT_EQ(loadContentDescriptions(context, dir), 0);

    auto problems = checkContent(context, dir);
    EXPECT_TRUE(problems.empty()) << describe(problems);

    // Every template makes an instance, and every scene builds and runs a few frames.
    World world(context);
    for (const auto& path : context.templates().paths())
        EXPECT_NE(world.instantiate(path), nullptr) << path;
    // Each scene gets a world of its own, so nothing left over from one can help or disturb the
    // next.
    for (const auto& name : context.scenes().names()) {
        SCOPED_TRACE(name);
        World scene(context);
        ASSERT_TRUE(scene.loadSceneNow(name));
        for (int i = 0; i < 10; ++i)
            scene.runFrame(1.0f / 60.0f);
    }
}

TEST_F(Content, EachBrokenInvariantIsReportedWithItsAsset) {
    auto level = std::make_unique<Level>();
    level->instanceID = 995001;
    level->assetPath = "levels/broken_check";
    // Two different faults: the first name is registered nowhere, the second is registered below
    // but its template has no tag. wave1 is left empty as a third.
    level->wave2 = {TemplateRef{"test/check_no_such_creature"}, TemplateRef{"test/check_not_an_enemy"}};
    context.content().add(std::move(level));
    context.templates().add("test/check_not_an_enemy", nlohmann::json::parse(R"({"name": "Calf"})"));
    // Finds the level by the asset path given above. The level is broken but this layout is sound,
    // so the run steps that use it must not be reported.
    context.templates().add(
        "test/check_layout",
        nlohmann::json::parse(
            R"({"name": "L", "components": [{"type": "LevelInfo", "level": "levels/broken_check"}]})"));
    context.templates().add("test/check_bare_layout", nlohmann::json::parse(R"({"name": "Bare"})"));
    // Two faults in one template, the second in a child, so the check has to go down into children
    // and name the child.
    context.templates().add("test/check_odd",
                            nlohmann::json::parse(
                                R"({"name": "Odd", "components": [{"type": "NoSuchComponentType"}],
            "children": [{"name": "Kid", "template": "test/check_missing_base"}]})"));

    // Scene files of a content folder of the test's own.
    const std::string& data = context.dataDir();
    std::filesystem::create_directories(data + "/scenes");
    // Steps 0 to 2 have a sound layout. Step 3 names an unknown one, step 4 is not there at all,
    // step 5 names a layout without a level, and step 6 has an empty list. The missing and the
    // empty list must give the same message.
    ASSERT_TRUE(files::writeAllText(data + "/scenes/CheckBattle.json", R"({"objects": [
        {"name": "LevelRandomizer", "components": [{"type": "LevelRandomizer",
          "level_0": ["test/check_layout"], "level_1": ["test/check_layout"], "level_2": ["test/check_layout"],
          "level_3": ["test/check_nowhere"], "level_5": ["test/check_bare_layout"], "level_6": []}]},
        {"name": "LevelManager", "components": [{"type": "LevelManager", "reward": "rewards/check_missing"}]}
    ]})"));
    // Broken off in the middle, so it cannot be parsed; the check must report the file and still
    // go on to the other scene.
    ASSERT_TRUE(files::writeAllText(data + "/scenes/NotAScene.json", "[1, 2"));

    auto problems = checkContent(context, data);
    // A problem's asset is its path within the content folder without the file ending; for a
    // record that is "records/" and its asset path.
    const std::string record = "records/levels/broken_check", scene = "scenes/CheckBattle";
    EXPECT_TRUE(has(problems, record, "wave1 is empty")) << describe(problems);
    EXPECT_TRUE(has(problems, record, "unknown template \"test/check_no_such_creature\""));
    EXPECT_TRUE(has(problems, record, "\"test/check_not_an_enemy\", which is not tagged \"Enemy\""));
    EXPECT_TRUE(has(problems, "templates/test/check_odd", "unknown component type \"NoSuchComponentType\""));
    EXPECT_TRUE(has(problems, "templates/test/check_odd", "'Kid' starts from the unknown template"));
    EXPECT_TRUE(has(problems, scene, "unknown layout template \"test/check_nowhere\""));
    EXPECT_TRUE(has(problems, scene, "no layout for run step 4"));
    EXPECT_TRUE(has(problems, scene, "no layout for run step 6"));
    EXPECT_TRUE(has(problems, scene, "\"test/check_bare_layout\", which has no LevelInfo with a Level"));
    EXPECT_TRUE(has(problems, scene, "LevelManager.reward: names the unknown template"));
    EXPECT_TRUE(has(problems, "scenes/NotAScene", "is not a scene description"));
    // A sound step must stay out of the report, or a check that complained about every step would
    // pass the lines above.
    EXPECT_FALSE(has(problems, scene, "run step 0"));
    // One log line per problem.
    EXPECT_EQ(warnings.size(), problems.size());
}

TEST_F(Content, EveryFieldAndControlThatNamesASceneMustNameARegisteredOne) {
    // The builder does nothing, because only the name has to be known.
    context.scenes().add("CheckKnown", [](World&) {});
    // The first scene gets its curtain through this template, so the check must look at what
    // templates bring in and not only at components written in the scene file.
    context.templates().add(
        "test/check_curtain",
        nlohmann::json::parse(R"({"name": "Mask", "components": [{"type": "SceneCurtain"}]})"));
    const std::string& data = context.dataDir();
    std::filesystem::create_directories(data + "/scenes");
    // Covers a plain field, a list and a button's argument. The list mixes a known and an unknown
    // name, so each entry has to be checked and not just the first.
    ASSERT_TRUE(files::writeAllText(data + "/scenes/CheckLinks.json", R"({"objects": [
        {"template": "test/check_curtain"},
        {"name": "Point", "components": [{"type": "RM_Point_Manager", "sceneName": "CheckNowhere"}]},
        {"name": "Loader", "components": [{"type": "LoadingScreenManager", "sceneName": "CheckKnown"}]},
        {"name": "Path", "components": [{"type": "PathManager", "SceneName": "CheckKnown"}]},
        {"name": "MenuManager", "components": [{"type": "MenuManager", "SceneName": ["CheckKnown", "CheckGone"]}]},
        {"name": "Go", "components": [{"type": "LoadScene"}, {"type": "Button", "onClick": [
            {"target": "Go", "operation": "LoadSceneWithName", "arg": "CheckMissing"}]}]}
    ]})"));
    // Names no scene at all, so the missing curtain is the fault looked for here.
    ASSERT_TRUE(files::writeAllText(data + "/scenes/CheckCut.json", R"({"objects": [{"name": "Lonely"}]})"));

    auto problems = checkContent(context, data);
    const std::string links = "scenes/CheckLinks", cut = "scenes/CheckCut";
    EXPECT_TRUE(has(problems, links, "names the scene \"CheckNowhere\", which is not registered"))
        << describe(problems);
    // These two name the registered scene, so neither may turn up in any message for this file.
    EXPECT_FALSE(has(problems, links, "PathManager"));
    EXPECT_FALSE(has(problems, links, "LoadingScreenManager"));
    EXPECT_TRUE(has(problems, links, "names the scene \"CheckGone\", which is not registered"));
    EXPECT_TRUE(has(problems, links, "names the scene \"CheckMissing\", which is not registered"));
    EXPECT_FALSE(has(problems, links, "holds no SceneCurtain"));
    EXPECT_TRUE(has(problems, cut, "holds no SceneCurtain"));
}
