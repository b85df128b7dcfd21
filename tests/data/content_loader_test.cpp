/*
 * Runs the content loader against two kinds of source: the game's own records, reached by calling
 * it without a folder, and small sets of JSON files that a test writes into its own temporary
 * directory. Each test hands a fresh ContentDb to loadContentRecords and compares the returned
 * loaded and skipped counts with what it expects, mostly going on to look records up by number or
 * by path. The fixture captures logged warnings, which is how a test checks that a refused record
 * was named. The capture must be in place before the load, so SetUp installs it.
 */
#include "data/content_loader.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/content_records.h"
#include "data/save_defaults.h"
#include "engine/core/content_db.h"
#include "engine/core/log.h"
#include "tests/serial/temp_dir.h"

namespace fs = std::filesystem;
using seven::ContentDb;

namespace {

class ContentLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        seven::log::setQuiet(true);
        // Captured messages still arrive while the log is quiet. Ordinary ones are dropped here,
        // so the vector holds warnings alone.
        seven::log::setCapture([this](std::string_view m, bool warning) {
            if (warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        // The callback holds this fixture's address, and gtest destroys the fixture after
        // TearDown, so it has to be unhooked here.
        seven::log::setCapture(nullptr);
        seven::log::setQuiet(false);
    }
    void write(const std::string& rel, const std::string& text) {
        fs::path p = fs::path(dir.path()) / rel;
        // An ofstream does not create folders, so the parents of a path such as
        // items/weapons/club.json are made first.
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, which puts the text on disk
        // before the loader runs.
        std::ofstream(p) << text;
    }
    bool warned(const std::string& part) const {
        for (auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }

    TempDir dir;
    ContentDb db;
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(ContentLoader, GameContentLoadsCleanly) {
    ContentLoadResult r = loadContentRecords(db);
    EXPECT_EQ(r.skipped, 0);
    // gtest evaluates the streamed message only when the check fails, so front() is not reached
    // with an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    const Item* stick = db.get<Item>(kStartingWeaponId);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->assetPath, "items/stick");
    EXPECT_EQ(stick->itemType, 2);
    EXPECT_EQ(stick->skinPhrase, "equipment/weapons/stick");
    EXPECT_FALSE(stick->name.empty());
    EXPECT_EQ(db.getPath<Item>("items/stick"), stick);

    std::set<int> slots;
    for (const Item* item : db.all<Item>()) {
        EXPECT_GE(item->itemType, 0) << item->assetPath;
        EXPECT_LE(item->itemType, 5) << item->assetPath;
        slots.insert(item->itemType);
    }
    // The range checks above admit six values, 0 to 5, and the set counts each once, so at most
    // one may be without an item.
    EXPECT_GE(slots.size(), 5u) << "items cover the equipment slots";
    for (const char* path : {"items/sword", "items/scythe", "items/helmet_set_1", "items/armor_set_2",
                             "items/boots_set_1", "items/gloves_set_2", "items/honey"})
        EXPECT_NE(db.getPath<Item>(path), nullptr) << path;
    EXPECT_EQ(db.getPath<Item>("items/sword")->skinPhrase, "equipment/weapons/sword");
}

TEST_F(ContentLoader, ReadsEveryKindWithFieldsAndTemplates) {
    write("items/weapons/club.json",
          R"({"instanceID":10,"name":"Club","itemType":2,"haste":0.25,"isPerun":true})");
    write("creatures/wolf.json",
          R"({"instanceID":20,"name":"Wolf","maxHealth":40,"damage":8,"attackSpeed":1,)"
          R"("attackCooldown":2,"expGive":150})");
    // No record has the path enemies/wolf (the creature is creatures/wolf), yet nothing is
    // skipped: a wave entry keeps its path as written.
    write("levels/glade.json", R"({"instanceID":30,"levelName":"Glade","levelOwner":"Leshy",)"
                               R"("wave1":["enemies/wolf","enemies/wolf"],"wave2":["enemies/boar"]})");
    write("npcs/baba.json", R"({"instanceID":40,"name":"Baba","isEyelashOn":true,"hair":"grey"})");
    ContentLoadResult r = loadContentRecords(db, dir.path());
    EXPECT_EQ(r.loaded, 4);
    EXPECT_EQ(r.skipped, 0);

    const Item* club = db.getPath<Item>("items/weapons/club");
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->instanceID, 10);
    // 0.25 is exact in binary, so comparing floats for equality holds.
    EXPECT_EQ(club->haste, 0.25f);
    EXPECT_TRUE(club->isPerun);
    EXPECT_EQ(club->damageMin, 0) << "absent fields are zero";

    const Creature* wolf = db.get<Creature>(20);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->expGive, 150);
    EXPECT_EQ(wolf->assetPath, "creatures/wolf");

    const Level* glade = db.get<Level>(30);
    ASSERT_NE(glade, nullptr);
    ASSERT_EQ(glade->wave1.size(), 2u);
    EXPECT_EQ(glade->wave1[1].path, "enemies/wolf");
    EXPECT_EQ(glade->wave2.at(0).path, "enemies/boar");

    const NPC* baba = db.get<NPC>(40);
    ASSERT_NE(baba, nullptr);
    EXPECT_TRUE(baba->isEyelashOn);
    EXPECT_EQ(baba->hair, "grey");
}

TEST_F(ContentLoader, BrokenRecordsAreLoggedByFileAndSkipped) {
    write("items/a_first.json", R"({"instanceID":1,"itemType":0})");
    write("items/no_id.json", R"({"name":"x"})");
    write("items/zero_id.json", R"({"instanceID":0})");
    write("items/text_id.json", R"({"instanceID":"7"})");
    write("items/wrong_type.json", R"({"instanceID":2,"armor":"lots"})");
    write("items/bad_slot.json", R"({"instanceID":3,"itemType":6})");
    write("items/truncated.json", R"({"instanceID":4,)");
    write("items/array.json", R"([1,2])");
    // Reuses number 1 from a_first.json. The first record must win, so the result depends on
    // a_first being read before z_dupe.
    write("items/z_dupe.json", R"({"instanceID":1,"itemType":1})");
    write("creatures/ghost.json", R"({"instanceID":5,"maxHealth":0})");
    write("items/notes.txt", "not a record");
    ContentLoadResult r = loadContentRecords(db, dir.path());
    EXPECT_EQ(r.loaded, 1);
    // Of the eleven files written, one loads and nine are refused; notes.txt is not JSON by its
    // extension and counts as neither.
    EXPECT_EQ(r.skipped, 9);
    for (const char* name : {"no_id.json", "zero_id.json", "text_id.json", "wrong_type.json", "bad_slot.json",
                             "truncated.json", "array.json", "z_dupe", "ghost.json"})
        EXPECT_TRUE(warned(name)) << name;
    EXPECT_TRUE(warned("armor")) << "the faulty field is named";
    EXPECT_EQ(db.find(1)->assetPath, "items/a_first") << "a reused number does not replace";
}

TEST_F(ContentLoader, MissingFolderLoadsNothing) {
    // A folder that does not exist gives zero for both counts, so it is not reported as a skipped
    // record.
    ContentLoadResult r = loadContentRecords(db, dir.path() + "/nowhere");
    EXPECT_EQ(r.loaded, 0);
    EXPECT_EQ(r.skipped, 0);
}
