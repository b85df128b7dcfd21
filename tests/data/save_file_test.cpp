// One save file with its loader's lines: what a load, a save and a creating load write to the
// debug log and to the folder, and that a folder that will not keep the file is tried once.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/save_file.h"
#include "data/save_files.h"
#include "data/save_records.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "tests/serial/temp_dir.h"

using namespace seven;
namespace fs = std::filesystem;

namespace {

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files::setDataDir(dir.path());
        log::setQuiet(true);
        log::setCapture(
            [this](std::string_view m, bool warning) { (warning ? warnings : lines).emplace_back(m); });
    }
    void TearDown() override {
        log::setCapture(nullptr);
        files::setDataDir("");
    }
    void put(const char* name, const std::string& text) {
        ASSERT_TRUE(files::writeAllText(dir.file(name), text));
    }
    std::string text(const char* name) const {
        std::string t;
        files::readAllText(dir.file(name), t);
        return t;
    }

    TempDir dir;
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
    EXPECT_TRUE(kTestSave.load(chest));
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
        fs::remove(dir.file("/TestChest.json"));
        if (c.text) put("/TestChest.json", c.text);
        lines.clear();
        Chest kept;
        kept.numOfCollected = 3;
        std::string error;
        EXPECT_FALSE(kTestSave.load(kept, &error));
        EXPECT_EQ(kept.numOfCollected, 3);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(lines, (std::vector<std::string>{"not loaded"}));
        if (c.text)
            EXPECT_EQ(text("/TestChest.json"), c.text) << "loading never writes";
        else
            EXPECT_FALSE(fs::exists(dir.file("/TestChest.json"))) << "loading never creates";
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, SaveWritesTheRecordTextAndReportsAFailureWithThePath) {
    Chest chest;
    chest.numOfCollected = 2;
    EXPECT_TRUE(kChestDataSave.save(chest));
    EXPECT_EQ(text("/ChestData.json"), "{\"numOfCollected\":2}");

    // A text file keeps its text exactly, separators and all.
    EXPECT_TRUE(kSkinDataSave.save("hero/body;;hero/head"));
    EXPECT_EQ(text("/SkinData.json"), "hero/body;;hero/head");
    std::string look;
    EXPECT_TRUE(kSkinDataSave.load(look));
    EXPECT_EQ(look, "hero/body;;hero/head");
    EXPECT_TRUE(warnings.empty());

    fs::create_directories(dir.file("/TutorialData.json")); // a folder where the file should be
    EXPECT_FALSE(kTutorialDataSave.save(Tutorial{}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(dir.file("/TutorialData.json")), std::string::npos) << warnings[0];
}

TEST_F(SaveFileTest, CreatingLoadWritesTheOwnersLinesInOrder) {
    // The two owners that create their file on a first load, with their own lines.
    Chest chest;
    chest.numOfCollected = 1;
    EXPECT_TRUE(kChestDataSave.loadOrCreate(chest));
    EXPECT_EQ(lines, (std::vector<std::string>{"No Json to load", "Json ChestData is created",
                                               "Json ChestData is loaded"}));
    EXPECT_EQ(text("/ChestData.json"), "{\"numOfCollected\":1}");

    lines.clear();
    Tutorial tutorial;
    EXPECT_TRUE(kTutorialDataSave.loadOrCreate(tutorial));
    EXPECT_EQ(lines, (std::vector<std::string>{"No Json to load", "Create json TutorialData",
                                               "Json tutorialData is loaded"}));
    EXPECT_EQ(text("/TutorialData.json"), "{\"hasBeenRead\":false}");

    // Once the file is there, loading it is all that happens.
    lines.clear();
    chest.numOfCollected = 9;
    EXPECT_TRUE(kChestDataSave.loadOrCreate(chest));
    EXPECT_EQ(chest.numOfCollected, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Json ChestData is loaded"}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, CreatingLoadReplacesABrokenFileWithTheDefault) {
    put("/TestChest.json", "{\"numOfCollected\":");
    Chest chest;
    EXPECT_TRUE(kTestSave.loadOrCreate(chest, "{\"numOfCollected\":4}"));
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
        fs::remove_all(dir.file("/TestChest.json"));
        if (c.folderInTheWay) fs::create_directories(dir.file("/TestChest.json"));
        lines.clear();
        warnings.clear();
        Chest chest;
        chest.numOfCollected = 3;
        EXPECT_FALSE(kTestSave.loadOrCreate(chest, c.defaultText));
        EXPECT_EQ(chest.numOfCollected, 3);
        EXPECT_EQ(lines, c.lines);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("/TestChest.json"), std::string::npos) << warnings[0];
    }
}
