// One save file with its loader's lines: what a load, a save and a creating load write to the
// debug log and to the folder, and that a folder that will not keep the file is tried once.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "data/save_file.h"
#include "data/save_files.h"
#include "data/save_records.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"
#include "tests/core/test_world.h"

using namespace seven;
namespace fs = std::filesystem;

namespace {

// Gives each test its own context, whose data folder the helpers write to and read from, and sorts
// captured log messages into ordinary lines and warnings. Tests compare both vectors whole or by
// size, so they clear them between steps to see only what the next call wrote.
class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        // Each message lands in exactly one vector, in the order it was logged, which lets tests
        // compare the sequence of lines.
        log::setCapture(
            [this](std::string_view m, bool warning) { (warning ? warnings : lines).emplace_back(m); });
    }
    void TearDown() override { log::setCapture(nullptr); }
    // Returns void because ASSERT_TRUE needs that; a failed write ends this helper, not the
    // calling test.
    void put(const char* name, const std::string& text) {
        ASSERT_TRUE(files::writeAllText(file(name), text));
    }
    std::string text(const char* name) const {
        std::string t;
        files::readAllText(file(name), t);
        return t;
    }

    // Joins without adding a separator, so the name must begin with a slash, as in
    // "/TestChest.json".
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
    // Text that is nullptr and text that is "" are different cases: the first leaves no file, the
    // second writes one of zero bytes.
    const Case broken[] = {{"missing", nullptr},
                           {"empty", ""},
                           {"cut short", "{\"numOfCollected\":"},
                           {"not an object", "[6]"},
                           {"wrong field type", "{\"numOfCollected\":\"six\"}"}};
    for (const Case& c : broken) {
        SCOPED_TRACE(c.what);
        // The readable file from the first half of the test is still there when the "missing" case
        // starts, so it has to go. Removing a name that does not exist is no error.
        fs::remove(file("/TestChest.json"));
        if (c.text) put("/TestChest.json", c.text);
        lines.clear();
        warnings.clear();
        Chest kept;
        // 3 is neither the default 0 nor the 6 in the files, so a record that was reset or partly
        // filled would show.
        kept.numOfCollected = 3;
        std::string error;
        EXPECT_FALSE(kTestSave.load(context, kept, &error));
        EXPECT_EQ(kept.numOfCollected, 3);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(lines, (std::vector<std::string>{"not loaded"}));
        if (c.text) {
            // Kept aside for a person, out of the way of the next save, with the reason.
            EXPECT_EQ(text("/TestChest.json.broken"), c.text);
            // The .broken copy from the previous case is not cleared, so the text check above also
            // proves that a newer broken file replaces an older one.
            EXPECT_FALSE(fs::exists(file("/TestChest.json")));
            ASSERT_EQ(warnings.size(), 1u);
            // The reason in the warning has to be the same text the caller gets through the error
            // argument.
            EXPECT_NE(warnings[0].find("/TestChest.json could not be read (" + error), std::string::npos)
                << warnings[0];
        } else {
            EXPECT_FALSE(fs::exists(file("/TestChest.json"))) << "loading never creates";
            EXPECT_TRUE(warnings.empty()) << "a missing file is the normal first start";
        }
    }
}

TEST_F(SaveFileTest, HostileFilesFailAtOnceAndAreKeptAside) {
    // Each makes the load fail quickly (a pipe used to block the open for ever) and is kept
    // aside, so the owner's next save has the name to itself.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so neither
    // can be read like a plain file. The folder has something inside, so it cannot be removed as
    // an empty one. The oversized file is a single byte past the limit. The brackets balance, so
    // the deep nesting is not also cut short, and the bytes 0xff and 0xfe never occur in UTF-8.
    const Case cases[] = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"more than the size limit",
         [](const std::string& p) { files::writeAllText(p, std::string(files::kMaxFileBytes + 1, ' ')); }},
        {"nesting past the depth limit",
         [](const std::string& p) {
             files::writeAllText(p, std::string(100000, '[') + std::string(100000, ']'));
         }},
        {"bytes that are not UTF-8",
         [](const std::string& p) { files::writeAllText(p, "{\"x\":\"\xff\xfe\"}"); }},
    };
    const std::string path = file("/TestChest.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The previous round ended with a successful save under this name. It must go first, since
        // mkfifo and create_symlink both fail on an existing name. The .broken entry stays, so
        // each move aside has to work despite what the last round left there, even a folder with
        // contents.
        fs::remove_all(path, ec);
        c.make(path);
        warnings.clear();
        Chest kept;
        kept.numOfCollected = 3;
        EXPECT_FALSE(kTestSave.load(context, kept));
        EXPECT_EQ(kept.numOfCollected, 3);
        // symlink_status looks at the link itself instead of following it to its target, so a link
        // counts as present whatever it points to.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "moved aside";
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".broken")));
        EXPECT_EQ(warnings.size(), 1u);
        // The owner's save then goes through.
        EXPECT_TRUE(kTestSave.save(context, kept));
        EXPECT_EQ(text("/TestChest.json"), "{\"numOfCollected\":3}");
    }
}

TEST_F(SaveFileTest, NumbersOutsideTheirRangesAreBroughtWithinAndWarnedOnce) {
    // Every number here fits its C++ type, so the load succeeds and only the range rules act: 1e30
    // and 3.4e38 are below the largest float, and the integers are the limits of a 32-bit int.
    put(kHeroStatsRodFile, "{\"currentHealth\":1e30,\"maxHealth\":-5.0,\"damageMin\":2147483647,"
                           "\"damageMax\":2147483647,\"bonusHeroStats\":[3.4e38,0.0,-3.4e38],"
                           "\"honeyJarStatus\":-2147483648}");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        warnings.clear();
        // A fresh record each round, so the memory of having warned cannot lie in the record, and
        // the second load has to correct the values again.
        StatsROD run;
        ASSERT_TRUE(kHeroStatsRodSave.load(context, run));
        EXPECT_EQ(run.currentHealth, 1'000'000.0f);
        EXPECT_EQ(run.maxHealth, 0.0f);
        EXPECT_EQ(run.damageMin, 1'000'000);
        EXPECT_EQ(run.damageMax, 1'000'000);
        EXPECT_EQ(run.bonusHeroStats[0], 1'000'000.0f);
        EXPECT_EQ(run.bonusHeroStats[2], -1'000'000.0f);
        // The lower bound differs by field: this one and maxHealth stop at 0, while a bonus stat
        // may go down to -1,000,000.
        EXPECT_EQ(run.honeyJarStatus, 0);
        // A critical strike doubles the roll: with these bounds that cannot overflow an int.
        EXPECT_LT(2LL * run.damageMax, static_cast<long long>(INT_MAX));
        // Told at the first load of the file, not at every scene start.
        EXPECT_EQ(warnings.size(), round == 0 ? 7u : 0u);
    }
    EXPECT_TRUE(fs::exists(file(kHeroStatsRodFile))) << "a readable file stays where it is";
}

TEST_F(SaveFileTest, UnknownContentIdsReadAsEmptyAndAreNamedOncePerSlot) {
    // Slots are resolved through the content records, so these must be loaded before the save
    // file; otherwise 38620 would be unknown as well.
    ASSERT_EQ(context.loadGameContent(), 0);
    put(kHeroStatsRodFile, "{\"equipment\":[{\"instanceID\":0},{\"instanceID\":424242},"
                           "{\"instanceID\":38620}],\"backpack2\":[{\"instanceID\":-7}]}");
    for (int round = 0; round < 2; ++round) {
        warnings.clear();
        StatsROD run;
        ASSERT_TRUE(kHeroStatsRodSave.load(context, run));
        EXPECT_FALSE(run.equipment[1]);
        EXPECT_TRUE(run.equipment[2]);
        // The unknown item empties its slot but does not remove it, so the positions of other
        // slots would not shift.
        ASSERT_EQ(run.backpack2.size(), 1u);
        EXPECT_FALSE(run.backpack2[0]);
        if (round == 1) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        // Two warnings, not three: number 0 in equipment[0] is the ordinary mark of an empty slot
        // and is passed over silently.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[0].find("/heroStatsROD.json: equipment[1] names the content id 424242"),
                  std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[1].find("backpack2[0] names the content id -7"), std::string::npos) << warnings[1];
    }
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
    // The folder stands in the way of the file, so the write must fail, return false and name the
    // full path in its one warning.
    EXPECT_FALSE(kTutorialDataSave.save(context, Tutorial{}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file("/TutorialData.json")), std::string::npos) << warnings[0];
}

TEST_F(SaveFileTest, CreatingLoadWritesTheOwnersLinesInOrder) {
    // The two owners that create their file on a first load, with their own lines.
    Chest chest;
    chest.numOfCollected = 1;
    // Called without a default text, it writes the record as it stands, so the file gets this
    // chest's 1 and not the 0 of a new Chest.
    EXPECT_TRUE(kChestDataSave.loadOrCreate(context, chest));
    // The whole list is compared, so a step for which an owner has no line must write nothing, not
    // even an empty message.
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
    // A value that differs from the file shows which side wins: the 1 on disk replaces this 9, and
    // the file is not rewritten from the record.
    chest.numOfCollected = 9;
    EXPECT_TRUE(kChestDataSave.loadOrCreate(context, chest));
    EXPECT_EQ(chest.numOfCollected, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Json ChestData is loaded"}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveFileTest, CreatingLoadReplacesABrokenFileWithTheDefault) {
    put("/TestChest.json", "{\"numOfCollected\":");
    Chest chest;
    // The default text is written and then read back, so the 4 reaches the record through the
    // file. The four lines show that order: failed load, create, created, second load.
    EXPECT_TRUE(kTestSave.loadOrCreate(context, chest, "{\"numOfCollected\":4}"));
    EXPECT_EQ(chest.numOfCollected, 4);
    EXPECT_EQ(text("/TestChest.json"), "{\"numOfCollected\":4}");
    EXPECT_EQ(lines, (std::vector<std::string>{"not loaded", "creating", "created", "loaded"}));
}

TEST_F(SaveFileTest, CreatingLoadTriesOnceWhenTheFileWillNotKeep) {
    // A name longer than the folder allows: nothing can be written under it.
    static const std::string tooLong = "/" + std::string(300, 'c') + ".json";
    // The pointer comes from a static string, so it stays valid for as long as this object is
    // used.
    const SaveFile<Chest> unwritable{
        tooLong.c_str(),
        {.loaded = "loaded", .notLoaded = "not loaded", .creating = "creating", .created = "created"}};
    struct Case {
        const char* what;
        const SaveFile<Chest>& file;
        const char* defaultText;
        std::vector<std::string> lines;
    };
    // The first case stops before "created" because no file was written. The second writes its
    // text and fails on reading it back. That second failure adds no further "not loaded" line,
    // and neither case starts another attempt.
    const Case cases[] = {
        {"the write fails", unwritable, "{\"numOfCollected\":4}", {"not loaded", "creating"}},
        {"the written text does not read",
         kTestSave,
         "{\"numOfCollected\":",
         {"not loaded", "creating", "created"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file("/TestChest.json"));
        lines.clear();
        warnings.clear();
        Chest chest;
        chest.numOfCollected = 3;
        EXPECT_FALSE(c.file.loadOrCreate(context, chest, c.defaultText));
        EXPECT_EQ(chest.numOfCollected, 3);
        EXPECT_EQ(lines, c.lines);
        // One warning for each case, from the failed write or from the failed read-back. Starting
        // without a file adds none.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.file.name()), std::string::npos) << warnings[0];
    }
}
