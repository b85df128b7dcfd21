// One save file with its loader's lines: what a load, a save and a creating load write to the
// debug log and to the folder, and that a folder that will not keep the file is tried once.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/save_file.h"
#include "data/save_files.h"
#include "data/save_records.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "tests/core/test_world.h"

using namespace seven;
namespace fs = std::filesystem;

namespace {

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        log::setCapture(
            [this](std::string_view m, bool warning) { (warning ? warnings : lines).emplace_back(m); });
    }
    void TearDown() override { log::setCapture(nullptr); }
    void put(const char* name, const std::string& text) {
        ASSERT_TRUE(files::writeAllText(file(name), text));
    }
    std::string text(const char* name) const {
        std::string t;
        files::readAllText(file(name), t);
        return t;
    }

    std::string file(const char* name) const { return context.dataDir() + name; }

    test::TestContext context;
    std::vector<std::string> lines, warnings;
};

// A loader with every line set, so each step shows which line it wrote.
constexpr SaveFile<Chest> kTestSave{
    "/TestChest.json",
    {.loaded = "loaded", .notLoaded = "not loaded", .creating = "creating", .created = "created"}};

} // namespace

TEST_F(SaveFileTest, LoadReplacesTheRecordOnlyWhenTheWholeFileReads) {
    put("/TestChest.json", "{\"numOfCollected\":6}");
    Chest chest;
    EXPECT_TRUE(kTestSave.load(context, chest));
    EXPECT_EQ(chest.numOfCollected, 6);
    EXPECT_EQ(lines, (std::vector<std::string>{"loaded"}));

    struct Case {
        const char* what;
        const char* text; // nullptr: no file at all
    };
    const Case broken[] = {{"missing", nullptr},
                           {"empty", ""},
                           {"cut short", "{\"numOfCollected\":"},
                           {"not an object", "[6]"},
                           {"wrong field type", "{\"numOfCollected\":\"six\"}"}};
    for (const Case& c : broken) {
        SCOPED_TRACE(c.what);
        fs::remove(file("/TestChest.json"));
        if (c.text) put("/TestChest.json", c.text);
        lines.clear();
        Chest kept;
        kept.numOfCollected = 3;
        std::string error;
        EXPECT_FALSE(kTestSave.load(context, kept, &error));
        EXPECT_EQ(kept.numOfCollected, 3);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(lines, (std::vector<std::string>{"not loaded"}));
        if (c.text)
            EXPECT_EQ(text("/TestChest.json"), c.text) << "loading never writes";
        else
            EXPECT_FALSE(fs::exists(file("/TestChest.json"))) << "loading never creates";
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, SaveWritesTheRecordTextAndReportsAFailureWithThePath) {
    Chest chest;
    chest.numOfCollected = 2;
    EXPECT_TRUE(kChestDataSave.save(context, chest));
    EXPECT_EQ(text("/ChestData.json"), "{\"numOfCollected\":2}");

    // A text file keeps its text exactly, separators and all.
    EXPECT_TRUE(kSkinDataSave.save(context, "hero/body;;hero/head"));
    EXPECT_EQ(text("/SkinData.json"), "hero/body;;hero/head");
    std::string look;
    EXPECT_TRUE(kSkinDataSave.load(context, look));
    EXPECT_EQ(look, "hero/body;;hero/head");
    EXPECT_TRUE(warnings.empty());

    fs::create_directories(file("/TutorialData.json")); // a folder where the file should be
    EXPECT_FALSE(kTutorialDataSave.save(context, Tutorial{}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file("/TutorialData.json")), std::string::npos) << warnings[0];
}

TEST_F(SaveFileTest, CreatingLoadWritesTheOwnersLinesInOrder) {
    // The two owners that create their file on a first load, with their own lines.
    Chest chest;
    chest.numOfCollected = 1;
    EXPECT_TRUE(kChestDataSave.loadOrCreate(context, chest));
    EXPECT_EQ(lines, (std::vector<std::string>{"No Json to load", "Json ChestData is created",
                                               "Json ChestData is loaded"}));
    EXPECT_EQ(text("/ChestData.json"), "{\"numOfCollected\":1}");

    lines.clear();
    Tutorial tutorial;
    EXPECT_TRUE(kTutorialDataSave.loadOrCreate(context, tutorial));
    EXPECT_EQ(lines, (std::vector<std::string>{"No Json to load", "Create json TutorialData",
                                               "Json tutorialData is loaded"}));
    EXPECT_EQ(text("/TutorialData.json"), "{\"hasBeenRead\":false}");

    // Once the file is there, loading it is all that happens.
    lines.clear();
    chest.numOfCollected = 9;
    EXPECT_TRUE(kChestDataSave.loadOrCreate(context, chest));
    EXPECT_EQ(chest.numOfCollected, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Json ChestData is loaded"}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, CreatingLoadReplacesABrokenFileWithTheDefault) {
    put("/TestChest.json", "{\"numOfCollected\":");
    Chest chest;
    EXPECT_TRUE(kTestSave.loadOrCreate(context, chest, "{\"numOfCollected\":4}"));
    EXPECT_EQ(chest.numOfCollected, 4);
    EXPECT_EQ(text("/TestChest.json"), "{\"numOfCollected\":4}");
    EXPECT_EQ(lines, (std::vector<std::string>{"not loaded", "creating", "created", "loaded"}));
}

TEST_F(SaveFileTest, CreatingLoadTriesOnceWhenTheFileWillNotKeep) {
    struct Case {
        const char* what;
        bool folderInTheWay; // the write fails
        const char* defaultText;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the write fails", true, "{\"numOfCollected\":4}", {"not loaded", "creating"}},
        {"the written text does not read",
         false,
         "{\"numOfCollected\":",
         {"not loaded", "creating", "created"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file("/TestChest.json"));
        if (c.folderInTheWay) fs::create_directories(file("/TestChest.json"));
        lines.clear();
        warnings.clear();
        Chest chest;
        chest.numOfCollected = 3;
        EXPECT_FALSE(kTestSave.loadOrCreate(context, chest, c.defaultText));
        EXPECT_EQ(chest.numOfCollected, 3);
        EXPECT_EQ(lines, c.lines);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("/TestChest.json"), std::string::npos) << warnings[0];
    }
}
