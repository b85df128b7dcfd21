// The hero's start-up, bars, loading and saving, against a real data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "appearance/combined_skin.h"
#include "data/content_loader.h"
#include "data/save_defaults.h"
#include "data/save_files.h"
#include "data/skin_list.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/serial/record_writer.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "hero/player_controller.h"
#include "tests/core/test_world.h"

using namespace seven;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, which the exact comparisons below need. A file
// that can't be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Replaces whatever the file held. The stream closes on return, so the text is on disk before a
// hero tries to load it.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Most tests follow one order: write the save files, call makeHero(), adjust what the scene would
// have given, then call firstFrame(). Loading happens in that first frame, so files must be in
// place before it, and values set between the two calls count as the scene's own. The captured log
// messages tell which files were accepted.
class HeroStartup : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        // The text is copied into a string because the view need not outlive the call. The handler
        // holds this fixture's address, so TearDown has to remove it before the fixture is gone.
        log::setCapture([this](std::string_view m, bool) { messages.emplace_back(m); });
        loadContentRecords(world.context().content(), world.context().contentDir + "/records");
    }
    void TearDown() override { log::setCapture(nullptr); }

    // A hero with its bars, labels, jar pictures, a figure and a portal, as a scene gives it.
    PlayerController* makeHero(bool battle = true) {
        // The portal and the bars enter the scene before the hero that refers to them. The hero is
        // moved to the portal's position at start, which is why it sits away from the origin.
        auto* portal = world.createObject("Portal");
        portal->transform.localPosition = {3, -2};
        world.enterScene(portal);
        auto* ui = world.createObject("UI");
        auto bar = [&](const char* name) {
            auto* o = world.createObject(name, ui);
            return o->addComponent<Slider>();
        };
        auto* hpBar = bar("HP");
        auto* hpOver = bar("HPover");
        auto* staBar = bar("Sta");
        auto* staOver = bar("StaOver");
        auto* hpText = world.createObject("HPtext", ui)->addComponent<Label>();
        auto* staText = world.createObject("StaText", ui)->addComponent<Label>();
        std::vector<GameObject*> jars;
        // One picture for each jar count from 0 to 3.
        for (int i = 0; i < 4; ++i)
            jars.push_back(world.createObject("Jar" + std::to_string(i), ui));
        world.enterScene(ui);

        hero = world.createObject("Hero");
        hero->tag = "Player";
        auto* figure = world.createObject("Skeleton", hero);
        skin = figure->addComponent<CombinedSkin>();
        auto* pc = hero->addComponent<PlayerController>();
        pc->isBattleScene = battle;
        // Seven slots, one for each entry of the basic and bonus statistics that are added into
        // it.
        pc->combStats.assign(7, 0.0f);
        pc->sliderHP = hpBar;
        pc->sliderHPover = hpOver;
        pc->sliderSta = staBar;
        pc->sliderStaOver = staOver;
        pc->HPtext = hpText;
        pc->staminaText = staText;
        for (auto* j : jars)
            pc->honeyJars.emplace_back(j);
        pc->combinedSkin = skin;
        pc->skeleton = figure;
        pc->portal = portal;
        // Entered last, once the references are set, so that start-up finds them.
        world.enterScene(hero);
        return pc;
    }

    void firstFrame() { world.runFrame(1.0f / 60.0f); }
    // Compares whole messages, so a text that merely contains the wanted words is not counted.
    int count(const std::string& m) const {
        return static_cast<int>(std::count(messages.begin(), messages.end(), m));
    }

    // Must stay declared above dir, whose initialiser reads the folder from it.
    test::TestWorld world;
    const fs::path dir = world.testContext().dataDir();
    GameObject* hero = nullptr;
    CombinedSkin* skin = nullptr;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(HeroStartup, FirstStartWithNoFilesShowsTheSceneRecords) {
    auto* pc = makeHero();
    firstFrame();
    EXPECT_EQ(count("No Json to load"), 1);
    EXPECT_EQ(pc->HPtext->text, "300/ 300");
    EXPECT_EQ(pc->staminaText->text, "100/ 100");
    // A fresh bar (range 0..1) shows the value at its old maximum until the next refresh.
    EXPECT_EQ(pc->sliderHP->value(), 1.0f);
    EXPECT_EQ(pc->sliderHP->maxValue(), 300.0f);
    // The bar's maximum is 300 by now, so this refresh can store the full value.
    pc->HPnumsUpdate();
    EXPECT_EQ(pc->sliderHP->value(), 300.0f);
    EXPECT_EQ(pc->sliderHPover->value(), 300.0f);
    // The hero was created without a position and has taken the portal's.
    EXPECT_EQ(hero->position(), (Vec2{3, -2}));
    EXPECT_FALSE(fs::exists(dir / "HeroData.json")); // nothing is created by loading
}

TEST_F(HeroStartup, SavedRunKeepsItsHealthAndRefillsStamina) {
    StatsROD run;
    run.currentHealth = 120.0f;
    // Low on purpose: health must come back as saved at 120, while stamina is expected at 100
    // because this is a battle scene.
    run.currentStamina = 10.0f;
    writeFile(dir / "HeroData.json", serial::toJson(HeroStats{}));
    writeFile(dir / "heroStatsROD.json", serial::toJson(run));
    writeFile(dir / "SkinData.json", "hero/body;hero/head");
    writeFile(dir / "CraftingData.json", "{\"unlockedArmors\":[1,2],\"unlockedWeapons\":[]}");
    auto* pc = makeHero();
    firstFrame();
    // One message for each of the four files shows that loading went through to the end.
    for (auto* m : {"Json heroData is loaded", "Json heroStatsROD is loaded", "Json skins is loaded",
                    "Json heroCrafting is loaded"})
        EXPECT_EQ(count(m), 1) << m;
    EXPECT_EQ(pc->HPtext->text, "120/ 300");
    EXPECT_EQ(pc->staminaText->text, "100/ 100");
    EXPECT_EQ(pc->heroCrafting.unlockedArmors, (std::vector<int>{1, 2}));
    EXPECT_EQ(*skin->skinsToCombine, (std::vector<std::string>{"hero/body", "hero/head"}));
}

// The same low stamina as in the battle case, but the scene is not a battle, so the saved 10
// stays.
TEST_F(HeroStartup, OutsideABattleStaminaIsNotRefilled) {
    StatsROD run;
    run.currentStamina = 10.0f;
    writeFile(dir / "HeroData.json", serial::toJson(HeroStats{}));
    writeFile(dir / "heroStatsROD.json", serial::toJson(run));
    auto* pc = makeHero(false);
    firstFrame();
    EXPECT_EQ(pc->statsROD.currentStamina, 10.0f);
}

TEST_F(HeroStartup, HealthAboveItsMaximumIsCutByTheFirstRefresh) {
    StatsROD run;
    run.currentHealth = 500.0f;
    writeFile(dir / "HeroData.json", serial::toJson(HeroStats{}));
    writeFile(dir / "heroStatsROD.json", serial::toJson(run));
    auto* pc = makeHero();
    firstFrame();
    // The stored health itself is cut from 500 to 300, not just the text on the label.
    EXPECT_EQ(pc->statsROD.currentHealth, 300.0f);
    EXPECT_EQ(pc->HPtext->text, "300/ 300");
}

TEST_F(HeroStartup, BackpacksAreEmptiedOnEveryStart) {
    StatsROD run = makeResetTemplate(world.context().content());
    // Both packs get an item, and the second is also saved with a single slot. Start-up must
    // therefore empty them and bring the sizes back to 9 and 6, while the same item in the
    // equipment survives.
    run.backpack1[0] = run.equipment[2];
    run.backpack2 = {run.equipment[2]};
    writeFile(dir / "HeroData.json", serial::toJson(HeroStats{}));
    writeFile(dir / "heroStatsROD.json", serial::toJson(run));
    auto* pc = makeHero();
    firstFrame();
    for (auto& slot : pc->statsROD.backpack1)
        EXPECT_FALSE(slot);
    EXPECT_EQ(pc->statsROD.backpack2.size(), 9u);
    EXPECT_EQ(pc->statsROD.backpack3.size(), 6u);
    for (auto& slot : pc->statsROD.backpack2)
        EXPECT_FALSE(slot);
    EXPECT_TRUE(pc->statsROD.equipment[2]); // equipment stays
}

// Loading goes through the profile, the run, the skins and the crafting record in turn and stops
// at the first missing file. With no skin file here, the crafting file is never used although it
// exists.
TEST_F(HeroStartup, LoadingIsAllOrAPrefix) {
    HeroStats profile;
    profile.name = "Mira";
    StatsROD run;
    run.currentHealth = 77.0f;
    writeFile(dir / "HeroData.json", serial::toJson(profile));
    writeFile(dir / "heroStatsROD.json", serial::toJson(run));
    // No skin file: the look and the crafting record keep what the scene gave.
    writeFile(dir / "CraftingData.json", "{\"unlockedArmors\":[5],\"unlockedWeapons\":[]}");
    auto* pc = makeHero();
    // Set after makeHero() and before the first frame, so it stands for the scene's value. A 5 in
    // the result would mean that loading went on past the gap.
    pc->heroCrafting.unlockedArmors = {9};
    *skin->skinsToCombine = {"hero/body"};
    firstFrame();
    EXPECT_EQ(pc->heroStats.name, "Mira");
    EXPECT_EQ(pc->statsROD.currentHealth, 77.0f);
    EXPECT_EQ(pc->heroCrafting.unlockedArmors, (std::vector<int>{9}));
    EXPECT_EQ(*skin->skinsToCombine, (std::vector<std::string>{"hero/body"}));
    EXPECT_EQ(count("No Json to load"), 1);
}

TEST_F(HeroStartup, ACraftingFileOnlyAddsToTheArmoursTheSceneUnlocked) {
    writeFile(dir / "HeroData.json", serial::toJson(HeroStats{}));
    writeFile(dir / "heroStatsROD.json", serial::toJson(StatsROD{}));
    // Needed even though the look isn't tested: without it, loading would stop before the crafting
    // file.
    writeFile(dir / "SkinData.json", "hero/body");
    // Written before the heroes carried the list: it must not empty the blacksmith.
    writeFile(dir / "CraftingData.json", "{\"unlockedArmors\":[4],\"unlockedWeapons\":[2]}");
    auto* pc = makeHero();
    pc->heroCrafting.unlockedArmors = {0, 1, 4};
    firstFrame();
    // The file's entries come first, then those of the scene that are not yet in the list: {4} and
    // {0, 1, 4} give {4, 0, 1}, with 4 kept once.
    EXPECT_EQ(pc->heroCrafting.unlockedArmors, (std::vector<int>{4, 0, 1}));
    EXPECT_EQ(pc->heroCrafting.unlockedWeapons, (std::vector<int>{2}));
}

TEST_F(HeroStartup, SaveWritesAllFourFilesExactly) {
    auto* pc = makeHero();
    firstFrame();
    *skin->skinsToCombine = splitSkinList(kDefaultSkinList);
    pc->SaveToJson();
    // Compared as raw text, so a changed field name, order, default or number format fails here,
    // even if the program could still read its own output.
    EXPECT_EQ(
        readFile(dir / "HeroData.json"),
        "{\"name\":\"\",\"level\":1.0,\"expToNextLevel\":1000.0,\"currentExp\":0.0,\"eloRanking\":200.0,"
        "\"race\":\"brannok\",\"healthPoints\":99.0,\"numOfToken\":10000.0,\"numOfGold\":0.0,"
        "\"numOfAlatyr\":0.0,\"levelDefeated\":0.0,\"wpnID\":0.0,\"wpnDamage\":20.0,\"wpnSpeed\":1.5,"
        "\"isJsonSaved\":true,\"currentHair\":0,\"currentHead\":0,\"currentMouth\":0,\"currentBody\":0,"
        "\"currentEyelash\":0,\"currentMoustache\":0,\"currentAvatar\":0,"
        "\"basicHeroStats\":[100.0,0.0,0.0,0.0,1.0,1.5,1.0]}");
    EXPECT_EQ(readFile(dir / "SkinData.json"), kDefaultSkinList);
    EXPECT_EQ(readFile(dir / "CraftingData.json"), "{\"unlockedArmors\":[],\"unlockedWeapons\":[]}");
    EXPECT_TRUE(fs::exists(dir / "heroStatsROD.json"));
    EXPECT_EQ(count((dir / "HeroData.json").string()), 1);
    EXPECT_EQ(count("game is saved"), 1);
    // The success message has to come after the writes, since it speaks for all of them.
    EXPECT_EQ(messages.back(), "game is saved");
}

TEST_F(HeroStartup, AFailedSaveIsReportedAndNotCalledSaved) {
    auto* pc = makeHero();
    firstFrame();
    // A folder where a file should be makes that one write fail.
    fs::create_directories(dir / "heroStatsROD.json");
    pc->SaveToJson();
    EXPECT_EQ(count("game is saved"), 0);
    bool named = false;
    // Searches inside the messages, because only the file's name matters here and not the wording
    // around it.
    for (auto& m : messages)
        named = named || m.find("heroStatsROD.json") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(fs::exists(dir / "HeroData.json")); // the others are still written
    EXPECT_TRUE(fs::exists(dir / "CraftingData.json"));
}

// A missing template is first written and then loaded, so both the file and the hero are checked.
// Health is lowered to 5 beforehand to make the reset to 300 visible.
TEST_F(HeroStartup, ResetTemplateIsCreatedWhenMissingAndLoaded) {
    auto* pc = makeHero();
    firstFrame();
    pc->statsROD.currentHealth = 5.0f;
    pc->LoadFromJsonReset();
    EXPECT_EQ(readFile(dir / "heroStatsROD_reset.json"), kResetTemplateText);
    EXPECT_EQ(count("No Json_reset to load"), 1);
    EXPECT_EQ(count("Create /heroStatsROD_reset.json"), 1);
    EXPECT_EQ(pc->statsROD.currentHealth, 300.0f);
    EXPECT_EQ(pc->statsROD.honeyJarStatus, 2);
    // Stops the test if the slot is empty, before its id is read.
    ASSERT_TRUE(pc->statsROD.equipment[2]);
    EXPECT_EQ(pc->statsROD.equipment[2].id(), kStartingWeaponId);
}

// The folder blocks both the write and the read that would follow, yet the hero must still get the
// template's values. The single "Create" message shows that creation was tried once and not
// repeated.
TEST_F(HeroStartup, ResetTemplateThatCannotBeWrittenFallsBackWithoutLooping) {
    auto* pc = makeHero();
    firstFrame();
    fs::create_directories(dir / "heroStatsROD_reset.json"); // neither writable nor readable as a file
    pc->statsROD.currentHealth = 5.0f;
    pc->LoadFromJsonReset();
    EXPECT_EQ(pc->statsROD.currentHealth, 300.0f);
    EXPECT_EQ(pc->statsROD.honeyJarStatus, 2);
    EXPECT_EQ(count("Create /heroStatsROD_reset.json"), 1);
}

TEST_F(HeroStartup, MissingResetLookFallsBackToTheDefaultLook) {
    auto* pc = makeHero();
    firstFrame();
    *skin->skinsToCombine = {"hero/head_3"};
    pc->LoadFromJsonSkinReset();
    EXPECT_EQ(*skin->skinsToCombine, splitSkinList(kDefaultSkinList));
    // The empty part between the two semicolons stays as an empty entry, so the list has three
    // entries and "hero/eye" keeps its place.
    writeFile(dir / "SkinResetData.json", "hero/body;;hero/eye");
    pc->LoadFromJsonSkinReset();
    EXPECT_EQ(*skin->skinsToCombine, (std::vector<std::string>{"hero/body", "", "hero/eye"}));
}

// Writing joins the entries with semicolons, the form that the reset look is read back from.
TEST_F(HeroStartup, SkinResetDataSavesTheCurrentLook) {
    auto* pc = makeHero();
    firstFrame();
    *skin->skinsToCombine = {"hero/body", "hero/head_2"};
    pc->SaveToJsonSkinResetData();
    EXPECT_EQ(readFile(dir / "SkinResetData.json"), "hero/body;hero/head_2");
    EXPECT_EQ(count("SkinResetData saved"), 1);
}

TEST_F(HeroStartup, HandEditedFilesNeverCrashTheStart) {
    struct Case {
        const char* name;
        std::string rod;
        bool loads;
    };
    // The first four texts are refused as a whole: a string where a number belongs, an object cut
    // after 40 characters, 5000 nested arrays and 2 MiB of junk. The last three are well-formed
    // with values out of range, so they load and the hero has to cope with them.
    const Case cases[] = {
        {"wrong type", "{\"currentHealth\":\"lots\"}", false},
        {"truncated", serial::toJson(StatsROD{}).substr(0, 40), false},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), false},
        {"junk", std::string(2 << 20, 'x'), false},
        {"jar count far too high", "{\"honeyJarStatus\":9}", true},
        {"jar count negative", "{\"honeyJarStatus\":-1}", true},
        {"damage range upside down", "{\"damageMin\":30,\"damageMax\":5}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the messages and the hero of the previous one are
        // cleared; otherwise the counts would add up.
        messages.clear();
        world.clear();
        writeFile(dir / "HeroData.json", serial::toJson(HeroStats{}));
        writeFile(dir / "heroStatsROD.json", c.rod);
        auto* pc = makeHero();
        firstFrame();
        EXPECT_EQ(count("Json heroStatsROD is loaded"), c.loads ? 1 : 0);
        // Exactly one jar picture shows, whatever the file says.
        int shown = 0;
        for (auto& j : pc->honeyJars)
            shown += j->activeSelf() ? 1 : 0;
        // A count of 9 or -1 points outside the four pictures, and a refused file leaves the
        // scene's own count; one picture must show in each case.
        EXPECT_EQ(shown, 1);
    }
}

// The count is the index of the picture: with 2 jars left, only the third shows. Zero has a
// picture of its own, so something is visible even when no jars are left.
TEST_F(HeroStartup, JarPictureFollowsTheJarsLeft) {
    for (int jars = 0; jars <= 3; ++jars) {
        world.clear();
        StatsROD run;
        run.honeyJarStatus = jars;
        writeFile(dir / "HeroData.json", serial::toJson(HeroStats{}));
        writeFile(dir / "heroStatsROD.json", serial::toJson(run));
        auto* pc = makeHero();
        firstFrame();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pc->honeyJars[i]->activeSelf(), i == jars) << jars << " " << i;
    }
}

TEST_F(HeroStartup, CombinedStatisticsAddBasicAndBonus) {
    StatsROD run;
    run.bonusHeroStats = {5, 1, 2, 3, 0.5f, 0, -0.5f};
    writeFile(dir / "HeroData.json", serial::toJson(HeroStats{}));
    writeFile(dir / "heroStatsROD.json", serial::toJson(run));
    auto* pc = makeHero();
    firstFrame();
    // Added slot by slot: 100 + 5 = 105, 1 + 0.5 = 1.5 and 1 - 0.5 = 0.5. These values are exact
    // in binary, so plain equality works.
    EXPECT_EQ(pc->combStats, (std::vector<float>{105, 1, 2, 3, 1.5f, 1.5f, 0.5f}));
}

TEST_F(HeroStartup, TheNameRoundTripsWithEscapes) {
    auto* pc = makeHero();
    firstFrame();
    // A quote, a backslash and a line break need escaping in JSON; the last two bytes are one
    // UTF-8 character that must come back unchanged.
    pc->heroStats.name = "Ra\"d\\o\nslav \xc5\xbe";
    pc->SaveToJson();
    // Removes the first hero, so the name can only reach the second one through the files.
    world.clear();
    auto* again = makeHero();
    firstFrame();
    EXPECT_EQ(again->heroStats.name, "Ra\"d\\o\nslav \xc5\xbe");
}
