// Template and scene files parsed behind the game: a lookup made before the workers reach a file
// gets the same description as one made after, a broken file is logged once whichever threads
// ask for it, and a context can go while its workers are still busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/content_parse.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;

namespace {

// A small content folder: a creature template, a scene made of it, and enough filler templates
// (some large) that the workers are still busy when the test asks.
class BackgroundParse : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() + "/templates/test");
        std::filesystem::create_directories(dir.path() + "/scenes");
        write("/templates/test/creature.json",
              R"({"name": "Creature", "tag": "Enemy", "children": [{"name": "Arm"}]})");
        write("/scenes/Field.json",
              R"({"objects": [{"template": "test/creature", "name": "Boss", "position": [3, 4]},
                              {"name": "Beacon"}]})");
        write("/scenes/Other.json", R"({"objects": [{"name": "Lamp"}]})");
        for (int i = 0; i < 40; ++i) {
            std::string children;
            for (int k = 0; k < (i % 4 == 0 ? 2000 : 5); ++k)
                children += std::string(k ? "," : "") + "{\"name\": \"Leaf" + std::to_string(k) + "\"}";
            write("/templates/test/filler" + std::to_string(i) + ".json",
                  "{\"name\": \"Filler\", \"children\": [" + children + "]}");
        }
    }
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(files::writeAllText(dir.file(name), text));
    }
    static int linesWith(const test::LogCapture& log, const std::string& part) {
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    TempDir dir;
};

} // namespace

TEST_F(BackgroundParse, SceneAskedForAtOnceIsTheParsedScene) {
    test::LogCapture log; // outlives the contexts, whose workers may still log
    // Several fresh starts, so that the lookup meets the file waiting, being parsed and parsed.
    for (int run = 0; run < 6; ++run) {
        test::TestContext context;
        ASSERT_EQ(startContentDescriptions(context, dir.path()), 43);
        World world(context);
        ASSERT_TRUE(world.loadSceneNow("Field"));
        GameObject* boss = world.find("Boss");
        ASSERT_NE(boss, nullptr) << "run " << run;
        EXPECT_EQ(boss->tag, "Enemy");
        EXPECT_NE(boss->findChild("Arm"), nullptr);
        EXPECT_EQ(boss->position(), (Vec2{3, 4}));
        ASSERT_NE(world.find("Beacon"), nullptr);
        if (run % 2 == 0) {
            // A code-made template put over a pending path wins over the file.
            context.templates().add("test/filler1", nlohmann::json::parse(R"({"name": "Made"})"));
            ASSERT_NE(context.templates().find("test/filler1"), nullptr);
            EXPECT_EQ((*context.templates().find("test/filler1"))["name"], "Made");
            EXPECT_EQ(context.scenes().names(), (std::vector<std::string>{"Field", "Other"}));
            EXPECT_EQ(context.templates().paths().size(), 41u);
        }
        // Odd runs end with the workers still busy: the context joins them as it goes.
    }
    EXPECT_EQ(linesWith(log, "content file"), 0);
}

TEST_F(BackgroundParse, BrokenFileIsLoggedOnceAndLeftOut) {
    write("/scenes/Broken.json", R"({"objects": [)");
    write("/templates/test/cracked.json", R"({"name": "Cracked" /* soon */})");
    write("/scenes/UsesCracked.json", R"({"objects": [{"template": "test/cracked", "name": "C"}]})");
    test::LogCapture log;
    {
        test::TestContext context;
        startContentDescriptions(context, dir.path());
        // Asked for at once: missing, as the workers will also find.
        EXPECT_FALSE(context.scenes().has("Broken"));
        World world(context);
        ASSERT_TRUE(world.loadSceneNow("UsesCracked"));
        EXPECT_EQ(world.find("C"), nullptr);
        context.contentParse().finishAll();
        EXPECT_FALSE(context.scenes().has("Broken"));
        EXPECT_FALSE(context.templates().has("test/cracked"));
        EXPECT_EQ(context.scenes().names(), (std::vector<std::string>{"Field", "Other", "UsesCracked"}));
        EXPECT_EQ(linesWith(log, "Broken content file"), 2);
        EXPECT_EQ(linesWith(log, "Broken.json"), 1);
        EXPECT_EQ(linesWith(log, "cracked.json"), 1);
        EXPECT_EQ(linesWith(log, "has // or /* */ comments"), 1);
        EXPECT_EQ(linesWith(log, "unknown template \"test/cracked\""), 1);
    }
    EXPECT_EQ(linesWith(log, "Broken content file"), 2);
}

// Many threads ask for one file at once: it is parsed once, so its problem is logged once,
// and every asker sees the parse finished.
TEST_F(BackgroundParse, FileAskedForByManyThreadsIsParsedOnce) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "a page built without threads cannot start one";
#endif
    write("/scenes/Broken.json", R"({"objects": [)");
    test::LogCapture log;
    for (int run = 0; run < 20; ++run) {
        PendingFile broken(dir.file("/scenes/Broken.json")), good(dir.file("/scenes/Field.json"));
        std::vector<std::thread> askers;
        std::vector<int> sawDone(8, 0);
        for (int i = 0; i < 8; ++i)
            askers.emplace_back([&, i] {
                (i % 2 ? broken : good).finish();
                sawDone[i] = (i % 2 ? broken : good).done();
            });
        for (auto& t : askers)
            t.join();
        EXPECT_EQ(std::count(sawDone.begin(), sawDone.end(), 1), 8);
        EXPECT_FALSE(broken.tryParse()) << "parsed already";
        EXPECT_NE(broken.problem().find("Broken content file"), std::string::npos);
        EXPECT_TRUE(good.problem().empty()) << good.problem();
        EXPECT_TRUE(good.json().contains("objects"));
    }
    EXPECT_EQ(linesWith(log, "Broken content file"), 20);
}

// Without workers (a page without threads) every file is parsed when first asked for.
TEST_F(BackgroundParse, WithoutWorkersFilesAreParsedWhenAskedFor) {
    test::LogCapture log;
    test::TestContext context;
    auto field = std::make_shared<PendingFile>(dir.file("/scenes/Field.json"));
    auto other = std::make_shared<PendingFile>(dir.file("/scenes/Other.json"));
    context.scenes().addPending("Field", field);
    context.scenes().addPending("Other", other);
    context.contentParse().start({field, other}, 0);
    EXPECT_FALSE(field->done());
    EXPECT_NE(context.scenes().description("Field"), nullptr);
    EXPECT_TRUE(field->done());
    EXPECT_FALSE(other->done()) << "nothing asked for it yet";
    context.contentParse().finishAll();
    EXPECT_TRUE(other->done());
}
