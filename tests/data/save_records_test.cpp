/*
 * Pins down the JSON text of the save records and checks that reading it gives the same record
 * back. The records go through toJson and fromJson directly, through record files, and through the
 * helpers that work by file name in the data folder. Item slots are written as content numbers and
 * turned back into pointers on reading, so the fixture loads the content records before each test.
 * Failed reads are checked as well: they must leave the target as it was, which the test with
 * randomly damaged text tries thousands of times.
 */
#include "data/save_records.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/content_loader.h"
#include "data/save_defaults.h"
#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/content_db.h"
#include "engine/core/log.h"
#include "engine/serial/record_file.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using seven::serial::fromJson;
using seven::serial::toJson;

namespace {

class SaveRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        seven::log::setQuiet(true);
        loadContentRecords(content());
        stick = content().get<Item>(kStartingWeaponId);
        // A fatal failure in SetUp makes gtest skip the test body, so tests can use stick without
        // checking it.
        ASSERT_NE(stick, nullptr) << "the starting weapon must be among the content records";
    }
    void TearDown() override { seven::log::setQuiet(false); }
    seven::ContentDb& content() { return context.content(); }

    seven::test::TestContext context;
    // Points into the content held by context, so it is valid only while this fixture lives.
    const Item* stick = nullptr;
};

} // namespace

TEST_F(SaveRecords, DefaultProfileSavesAsTheKnownText) {
    HeroStats profile;
    profile.isJsonSaved = true; // set by every save just before writing
    // The whole text is compared, so renaming or moving a field, changing a default, or writing 1
    // in place of 1.0 fails here.
    EXPECT_EQ(
        toJson(profile),
        "{\"name\":\"\",\"level\":1.0,\"expToNextLevel\":1000.0,\"currentExp\":0.0,\"eloRanking\":200.0,"
        "\"race\":\"brannok\",\"healthPoints\":99.0,\"numOfToken\":10000.0,\"numOfGold\":0.0,"
        "\"numOfAlatyr\":0.0,\"levelDefeated\":0.0,\"wpnID\":0.0,\"wpnDamage\":20.0,\"wpnSpeed\":1.5,"
        "\"isJsonSaved\":true,\"currentHair\":0,\"currentHead\":0,\"currentMouth\":0,\"currentBody\":0,"
        "\"currentEyelash\":0,\"currentMoustache\":0,\"currentAvatar\":0,"
        "\"basicHeroStats\":[100.0,0.0,0.0,0.0,1.0,1.5,1.0]}");
}

TEST_F(SaveRecords, ResetTemplateMatchesItsDefaultTextBothWays) {
    EXPECT_EQ(toJson(makeResetTemplate(content())), kResetTemplateText);

    StatsROD rod;
    std::string error;
    ASSERT_TRUE(fromJson(kResetTemplateText, rod, content(), &error)) << error;
    // Compares addresses: the slot has to point at the content record itself, not at an equal
    // copy.
    EXPECT_EQ(rod.equipment[2].get(), stick);
    EXPECT_EQ(rod.honeyJarStatus, 2);
    EXPECT_TRUE(rod.backpack2.empty());
    EXPECT_EQ(toJson(rod), kResetTemplateText);
}

TEST_F(SaveRecords, SmallRecordsSaveAsTheirKnownTexts) {
    Leaderboard board;
    board.currentStep = 3;
    EXPECT_EQ(toJson(Roadmap{}),
              "{\"currentLevel\":0,\"currentStep\":0,\"currentRoad\":[0,0,0,0,0,0,0],\"isNew\":true}");
    EXPECT_EQ(toJson(board), "{\"currentStep\":3}");
    EXPECT_EQ(toJson(Chest{}), "{\"numOfCollected\":0}");
    EXPECT_EQ(toJson(Tutorial{}), "{\"hasBeenRead\":false}");
    EXPECT_EQ(toJson(HeroCrafting{}), "{\"unlockedArmors\":[],\"unlockedWeapons\":[]}");
}

TEST_F(SaveRecords, EmptySlotsAndUnsetBackpacks) {
    StatsROD rod;
    std::string text = toJson(rod);
    // The six equipment slots are written even when empty, each as number 0, whereas an unset
    // backpack becomes an empty list.
    EXPECT_NE(text.find("\"equipment\":[{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":0},"
                        "{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":0}]"),
              std::string::npos);
    EXPECT_NE(text.find("\"backpack2\":[],\"backpack3\":[]"), std::string::npos);
}

TEST_F(SaveRecords, RunRecordWithItemsRoundTripsThroughAFile) {
    TempDir tmp;
    StatsROD rod = makeResetTemplate(content());
    rod.currentHealth = 120.5f;
    // 0.1f has no exact binary form, so it only comes back equal if enough digits are written.
    // 120.5 above is exact.
    rod.bonusHeroStats[6] = 0.1f;
    rod.backpack1[0] = stick;
    // Empty slots on both sides of the item show that size and position survive, not just the
    // items.
    rod.backpack2 = {{}, stick, {}};
    std::string error;
    std::string path = tmp.file(kHeroStatsRodFile);
    ASSERT_TRUE(seven::serial::writeRecordFile(path, rod, &error)) << error;

    StatsROD back;
    ASSERT_TRUE(seven::serial::readRecordFile(path, back, content(), &error)) << error;
    EXPECT_EQ(back.currentHealth, 120.5f);
    EXPECT_EQ(back.bonusHeroStats[6], 0.1f);
    EXPECT_EQ(back.backpack1[0].get(), stick);
    ASSERT_EQ(back.backpack2.size(), 3u);
    EXPECT_EQ(back.backpack2[1].get(), stick);
    EXPECT_EQ(toJson(back), toJson(rod));
}

TEST_F(SaveRecords, ProfileNameWithQuotesBackslashAndNewlineRoundTrips) {
    HeroStats profile;
    // The stored name holds plain quotes, one backslash and a real line break, all of which JSON
    // must escape inside a string.
    profile.name = "Radko \"the Bold\" \\ of\nthe Hills";
    HeroStats back;
    ASSERT_TRUE(fromJson(toJson(profile), back));
    EXPECT_EQ(back.name, profile.name);
}

TEST_F(SaveRecords, UnknownItemNumberLoadsAsAnEmptySlot) {
    StatsROD rod;
    std::string text = kResetTemplateText;
    // The template must contain 38620: if find returned npos, replace would throw.
    text.replace(text.find("38620"), 5, "99999");
    ASSERT_TRUE(fromJson(text, rod, content()));
    EXPECT_FALSE(rod.equipment[2]);
}

TEST_F(SaveRecords, ClassLevelProfileInstanceIsNotSaved) {
    HeroStats profile;
    HeroStats::instance = &profile;
    // The closing quote in the search keeps a key such as "instanceID" from matching. EXPECT lets
    // the test go on after a failure, so the reset below still runs.
    EXPECT_EQ(toJson(profile).find("instance\""), std::string::npos);
    // The static pointer would otherwise outlive the local profile it points to.
    HeroStats::instance = nullptr;
}

TEST_F(SaveRecords, DamagedRunRecordTextEitherLoadsOrLeavesTheRecordAlone) {
    // Flip, drop and insert bytes of a real save at random: every outcome must be a clean
    // success or a clean refusal, never a crash or a half-read record.
    const std::string good = kResetTemplateText;
    StatsROD before;
    // 42 sets this record apart from a default one, so a refused read that reset it would be
    // noticed.
    before.currentHealth = 42.0f;
    const std::string beforeText = toJson(before);
    std::uint32_t x = 2024;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same damage on
    // every run, so a failing round can be repeated.
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        for (int edits = 1 + next() % 4; edits > 0; --edits) {
            std::size_t at = next() % text.size();
            switch (next() % 3) {
            case 0:
                // Takes the top eight bits, since the low bits of such a generator repeat in short
                // cycles. The new byte can have any value.
                text[at] = static_cast<char>(next() >> 24);
                break;
            case 1:
                // Removes up to eight bytes; erase stops at the end of the text when fewer are
                // left.
                text.erase(at, 1 + next() % 8);
                break;
            default:
                // The literal has exactly twelve characters, indexes 0 to 11, chosen from those
                // that shape JSON, so an insertion often changes the structure.
                text.insert(at, 1, "{}[]\",:0.e-\\"[next() % 12]);
                break;
            }
            // Another edit may follow, and its next() % text.size() would divide by zero on an
            // empty text.
            if (text.empty()) text = "{";
        }
        StatsROD rod = before;
        if (!fromJson(text, rod, content())) {
            ++refused;
            ASSERT_EQ(toJson(rod), beforeText) << text;
        }
    }
    // Without enough refusals the comparison above would hardly ever run and the test would prove
    // little.
    EXPECT_GT(refused, 1000) << "most damage is noticed";
}

TEST_F(SaveRecords, SaveFilesByNameInTheDataFolder) {
    Chest chest;
    chest.numOfCollected = 4;
    ASSERT_TRUE(saveSaveRecord(context, kChestDataFile, chest));
    std::string text;
    ASSERT_TRUE(seven::files::readAllText(context.dataDir() + "/ChestData.json", text));
    EXPECT_EQ(text, "{\"numOfCollected\":4}");
    Chest back;
    EXPECT_TRUE(loadSaveRecord(context, kChestDataFile, back));
    EXPECT_EQ(back.numOfCollected, 4);
    Tutorial tutorial;
    tutorial.hasBeenRead = true;
    std::string error;
    EXPECT_FALSE(loadSaveRecord(context, kTutorialDataFile, tutorial, &error)) << "no such file yet";
    // The failed load must not put back the default false.
    EXPECT_TRUE(tutorial.hasBeenRead);
    EXPECT_FALSE(error.empty());

    std::vector<std::string> look = {"hero/body", "", "equipment/weapons/sword"};
    std::string joined;
    ASSERT_TRUE(saveSkinListFile(context, kSkinDataFile, look, &joined));
    // The empty middle entry becomes two separators in a row, and reading has to restore it so
    // that later entries keep their positions.
    EXPECT_EQ(joined, "hero/body;;equipment/weapons/sword");
    std::vector<std::string> lookBack;
    ASSERT_TRUE(loadSkinListFile(context, kSkinDataFile, lookBack));
    EXPECT_EQ(lookBack, look);
    // No reset list has been saved, so this load fails and lookBack must keep its three entries.
    EXPECT_FALSE(loadSkinListFile(context, kSkinResetDataFile, lookBack));
    EXPECT_EQ(lookBack, look);
}
