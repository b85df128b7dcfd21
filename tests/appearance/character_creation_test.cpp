// The character creation screen: stepping each kind of look, the head types, the opening,
// the name, Done and the built-in player's random hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "appearance/character_creation_manager.h"
#include "appearance/combined_skin.h"
#include "appearance/hero_name.h"
#include "data/save_files.h"
#include "data/save_io.h"
#include "data/skin_list.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "hero/player_controller.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;
using Names = std::vector<std::string>;
using CCM = CharacterCreationManager;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Builds the whole screen by hand in a test world. The temporary folder lives as long as the test,
// so saves outlast world.clear() and a second build() acts as a reopening.
class CharacterCreation : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any hero is created, because the save and load calls find their files through
        // this folder.
        world.context().dataFolder().set(dir.path());
        log::setQuiet(true);
        // Done asks for the scene "Menu"; an empty one is registered so that the next frame has
        // something to load.
        world.context().scenes().add("Menu", [](World&) {});
    }
    void TearDown() override { world.clear(); }

    /// The screen with the hub's arrays; `managerFirst` puts the manager before the hero.
    CCM* build(bool managerFirst = false) {
        auto* root = world.createObject("CharacterCreation");
        // Creation order under the root decides which object stands first in the scene, so the
        // manager is made either here or after the hero.
        GameObject* managerObj = managerFirst ? world.createObject("Manager", root) : nullptr;
        auto* heroObj = world.createObject("Hero", root);
        hero = heroObj->addComponent<PlayerController>();
        hero->isBattleScene = false;
        hero->portal = world.createObject("Spot", root);
        hero->combinedSkin = heroObj->addComponent<CombinedSkin>();
        if (!managerObj) managerObj = world.createObject("Manager", root);
        auto* m = managerObj->addComponent<CCM>();
        m->player = hero;
        // Skins and display names are parallel arrays sharing one index. The entries carry no
        // "hero/" prefix, while the names in the worn list do. Entry 1 names only the first part
        // of a two-part hair.
        m->hairs = {"hair", "hair_2_part1", "hair_3", "hair_4", "hair_5", "hair_6"};
        m->hairsName = {"Wheat Crop", "Copper Braid", "Dark Tousle", "Oseledets", "Raven", "Chestnut"};
        m->heads = {"head", "head_2", "head_3"};
        m->headsName = {"Round", "Freckled", "Square"};
        m->mouths = {"mouth", "mouth_2", "mouth_3", "mouth_4"};
        m->mouthsName = {"Smile", "Laugh", "Smirk", "Whistle"};
        m->bodies = {"body", "body_2", "body_3", "body_4"};
        m->bodiesName = {"Linen", "Blue", "Belted", "Red"};
        // The "nothing worn" choice is an ordinary entry: the first one here, but the last among
        // the moustaches.
        m->eyelashes = {"no_eyelash", "eyelash", "eyelash_2", "eyelash_3"};
        m->eyelashesName = {"None", "Fine", "Curled", "Bold"};
        m->moustaches = {"moustache", "moustache_2", "moustache_3", "no_moustache"};
        m->moustachesName = {"Wheat", "Brown", "Cossack", "Clean"};
        m->avatars = {"avatar/0", "avatar/1", "avatar/2"};
        // One label for each of the six kinds; the kind's value is the index that label() uses.
        for (int i = 0; i < 6; ++i)
            m->skinLabel.emplace_back(world.createObject("Label", root)->addComponent<Label>());
        auto* nameObj = world.createObject("Name", root);
        m->heroName = nameObj->addComponent<TextField>();
        m->heroName->label = nameObj->addComponent<Label>();
        m->heroNamePlaceholder = world.createObject("Placeholder", root)->addComponent<Label>();
        // All fields must be filled before this point. Entering the scene and running one frame
        // lets the hero load and the manager open the screen, so tests receive it ready for use.
        world.enterScene(root);
        world.runFrame(kDt);
        return m;
    }
    // Refers to the live list of the current hero. After world.clear() the hero pointer is stale
    // until build() runs again, so a look to be compared later has to be copied.
    Names& list() { return *hero->combinedSkin->skinsToCombine; }
    // Counts rather than searches, since the list may hold a name twice and many tests must rule
    // that out.
    int count(const std::string& name) {
        return static_cast<int>(std::count(list().begin(), list().end(), name));
    }
    std::string label(const CCM* m, int kind) { return m->skinLabel[static_cast<std::size_t>(kind)]->text; }

    TempDir dir;
    test::TestWorld world;
    PlayerController* hero = nullptr;
};

// One row per kind. The pointer to member lets the same loop check a different field of the hero's
// record each time.
struct KindCase {
    int kind;
    int HeroStats::*record;
    const char* first;
    const char* last;
    const char* lastName;
};

} // namespace

TEST_F(CharacterCreation, SteppingPastEitherEndOfEveryKindWrapsAndTheLabelAndRecordFollow) {
    const KindCase cases[] = {
        {CCM::Hair, &HeroStats::currentHair, "hero/hair", "hero/hair_6", "Chestnut"},
        {CCM::Mouth, &HeroStats::currentMouth, "hero/mouth", "hero/mouth_4", "Whistle"},
        {CCM::Body, &HeroStats::currentBody, "hero/body", "hero/body_4", "Red"},
        {CCM::Eyelash, &HeroStats::currentEyelash, "hero/no_eyelash", "hero/eyelash_3", "Bold"},
        {CCM::Moustache, &HeroStats::currentMoustache, "hero/moustache", "hero/no_moustache", "Clean"},
        {CCM::Head, &HeroStats::currentHead, "hero/head", "hero/head_3", "Square"},
    };
    CCM* m = build();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.first);
        m->SelectSkinType(c.kind);
        // With nothing saved the index starts at 0, so one step back must wrap to the last entry:
        // for the six hairs, 0 - 1 becomes 5, which is hair_6.
        m->PutOnSkin(-1);
        EXPECT_EQ(count(c.last), 1);
        EXPECT_EQ(count(c.first), 0);
        EXPECT_EQ(label(m, c.kind), c.lastName);
        EXPECT_GT(hero->heroStats.*c.record, 0);
        // One step forward from the last entry wraps the other way, back to index 0, and must take
        // the last entry off again.
        m->PutOnSkin(+1);
        EXPECT_EQ(hero->heroStats.*c.record, 0);
        EXPECT_EQ(count(c.first), 1);
        EXPECT_EQ(count(c.last), 0);
    }
}

TEST_F(CharacterCreation, HairOneWearsBothPartsAndLeavingItEitherWayTakesBothOff) {
    CCM* m = build();
    m->SelectSkinType(CCM::Hair);
    for (int back : {-1, +1}) {
        SCOPED_TRACE(back);
        // The step 1 - currentHair lands on index 1 from wherever the hair stands. The first round
        // goes 0 to 1 and back to 0; the second goes 0 to 1 and on to 2.
        m->PutOnSkin(1 - m->currentHair);
        EXPECT_EQ(count("hero/hair_2_part1"), 1);
        EXPECT_EQ(count("hero/hair_2_part2"), 1);
        EXPECT_EQ(count("hero/hair"), 0);
        m->PutOnSkin(back);
        EXPECT_EQ(count("hero/hair_2_part1"), 0);
        EXPECT_EQ(count("hero/hair_2_part2"), 0);
    }
}

TEST_F(CharacterCreation, AHeadChangeReplacesTheWholeHeadAndHairSetWhateverWasWorn) {
    CCM* m = build();
    // Names already worn are now in the list twice, so the head change has to remove every
    // occurrence, not just the first.
    for (const char* s : CCM::kHeadAndHairSet)
        hero->combinedSkin->AddSkin(s);
    hero->combinedSkin->AddSkin("hero/hair_5"); // a hair of no head type
    const int before = static_cast<int>(list().size());
    m->SelectSkinType(CCM::Head);
    // From head 0 a step of 2 reaches index 2, which is head_3 with its own hair_3 and head_band.
    m->PutOnSkin(2);
    for (const char* s : CCM::kHeadAndHairSet) {
        const std::string name = s;
        const bool ofHead3 = name == "hero/head_3" || name == "hero/hair_3" || name == "hero/head_band";
        EXPECT_EQ(count(name), ofHead3 ? 1 : 0) << name;
    }
    EXPECT_EQ(count("hero/hair_5"), 0);
    EXPECT_LT(static_cast<int>(list().size()), before);
    // The head type's hair is now the chosen hair; both survive a reopening through the record.
    EXPECT_EQ(hero->heroStats.currentHead, 2);
    // Changing the head moves the hair index as well; otherwise the next hair step would start
    // from a hair that is no longer worn.
    EXPECT_EQ(hero->heroStats.currentHair, 2);
    EXPECT_EQ(label(m, CCM::Hair), "Dark Tousle");
    EXPECT_EQ(label(m, CCM::Head), "Square");
}

TEST_F(CharacterCreation, PutOnSkinZeroKeepsTheIndexAndMovesTheNameToTheEnd) {
    CCM* m = build();
    m->SelectSkinType(CCM::Mouth);
    m->PutOnSkin(2);
    // Pushes another name behind mouth_3, so that the move to the end made by the zero step can be
    // seen.
    hero->combinedSkin->AddSkin("hero/eye");
    const std::size_t size = list().size();
    // A zero step takes the current name off and puts it on again. The size stays the same and the
    // name ends up last, where it wins over earlier names that draw the same piece.
    m->PutOnSkin(0);
    EXPECT_EQ(m->currentMouth, 2);
    EXPECT_EQ(list().back(), "hero/mouth_3");
    EXPECT_EQ(list().size(), size);
    EXPECT_EQ(count("hero/mouth_3"), 1);
}

TEST_F(CharacterCreation, OpeningPutsTheSavedChoicesOnTheBaseLookAndReopeningGivesTheSameLook) {
    CCM* m = build();
    EXPECT_EQ(m->heroNamePlaceholder->text, "Your username");
    EXPECT_EQ(m->heroName->placeholder, "Your username");
    EXPECT_TRUE(m->heroNamePlaceholder->enabled);
    m->SelectSkinType(CCM::Head);
    m->PutOnSkin(1);
    m->SelectSkinType(CCM::Hair);
    // The second head brought its own hair at index 1, so three steps give 1 + 3 = 4, which is
    // hair_5 or "Raven".
    m->PutOnSkin(3); // hair_5 over the freckled head
    m->SelectSkinType(CCM::Mouth);
    m->PutOnSkin(1);
    m->heroName->setText("Vasilisa");
    m->Done();
    // A copy, because the list belongs to the hero and the world is cleared below.
    Names made = list();
    // Done only makes the scene pending; the change happens in the next frame.
    world.runFrame(kDt);
    EXPECT_EQ(world.sceneName(), "Menu");

    // The second round opens what the first round's Done saved, so a look that drifts a little
    // with each reopening would show here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        world.clear();
        CCM* again = build();
        Names shown = list();
        // Compared as multisets: taking a skin off and putting it on changes the order, which is
        // allowed, while a lost or doubled name is not.
        EXPECT_EQ(std::multiset<std::string>(shown.begin(), shown.end()),
                  std::multiset<std::string>(made.begin(), made.end()));
        EXPECT_EQ(again->currentHead, 1);
        EXPECT_EQ(again->currentHair, 4);
        EXPECT_EQ(count("hero/hair_2_part1"), 0); // the head's own hair gave way to the chosen one
        EXPECT_EQ(label(again, CCM::Hair), "Raven");
        EXPECT_EQ(again->heroName->text, "Vasilisa");
        EXPECT_FALSE(again->heroNamePlaceholder->enabled);
        again->Done();
        world.runFrame(kDt);
    }
}

TEST_F(CharacterCreation, TheHeroIsReadAfterItLoadedWhereverItStandsInTheScene) {
    HeroStats saved;
    saved.currentMouth = 2;
    saved.currentBody = 3;
    saved.name = "Dobrynya";
    // Written straight to the hero's files before any hero exists, so the values can reach the
    // screen only through the hero's own loading.
    ASSERT_TRUE(saveSaveRecord(world.context(), kHeroDataFile, saved));
    ASSERT_TRUE(kSkinDataSave.save(world.context(), std::string(kDefaultSkinList)));
    // With the manager first in the scene, reading the hero too early would show default indices
    // instead of 2 and 3. Both orders must give the same screen.
    for (bool managerFirst : {false, true}) {
        SCOPED_TRACE(managerFirst);
        world.clear();
        CCM* m = build(managerFirst);
        EXPECT_EQ(m->currentMouth, 2);
        EXPECT_EQ(m->currentBody, 3);
        EXPECT_EQ(count("hero/mouth_3"), 1);
        EXPECT_EQ(count("hero/body_4"), 1);
        EXPECT_EQ(m->heroName->text, "Dobrynya");
    }
}

TEST_F(CharacterCreation, SavedIndicesBeyondTheArraysWrapIntoRangeBeforeUse) {
    HeroStats saved;
    saved.currentHair = 13; // 13 mod 6 = 1
    // (Negative indices never get this far: the hero's file reads them as 0, see save_limits.h.)
    saved.currentHead = 5;   // 5 mod 3 = 2, the last head
    saved.currentMouth = 10; // 10 mod 4 = 2
    // 400 mod 4 = 0, so the eyelash falls back to the first entry.
    saved.currentEyelash = 400;
    // 7 mod 3 = 1, the middle one of the three avatars.
    saved.currentAvatar = 7;
    ASSERT_TRUE(saveSaveRecord(world.context(), kHeroDataFile, saved));
    ASSERT_TRUE(kSkinDataSave.save(world.context(), std::string(kDefaultSkinList)));
    CCM* m = build();
    EXPECT_EQ(m->currentHair, 1);
    EXPECT_EQ(m->currentHead, 2);
    EXPECT_EQ(m->currentMouth, 2);
    EXPECT_EQ(m->currentEyelash, 0);
    EXPECT_EQ(m->currentAvatar, 1);
    EXPECT_EQ(count("hero/hair_2_part2"), 1);
    EXPECT_EQ(count("hero/mouth_3"), 1);
    EXPECT_EQ(label(m, CCM::Head), "Square");
    // From avatar 1 a step of -2 gives -1, which wraps to 2. The hero's record must follow at
    // once, without Done.
    m->changeAvatar(-2);
    EXPECT_EQ(m->currentAvatar, 2);
    EXPECT_EQ(hero->heroStats.currentAvatar, 2);
}

TEST_F(CharacterCreation, AMissingOrBrokenBaseLookFallsBackToTheDefaultLook) {
    const Names defaults = splitSkinList(kDefaultSkinList);
    // Missing; there but unreadable (a folder in its place); empty; only separators.
    for (int fault = 0; fault < 4; ++fault) {
        SCOPED_TRACE(fault);
        world.clear();
        // Every round starts with nothing at this path. remove_all also clears the folder left by
        // round 1, which would otherwise stop round 2 from writing a file there.
        std::filesystem::remove_all(dir.file(kSkinResetDataFile));
        if (fault == 1) std::filesystem::create_directory(dir.file(kSkinResetDataFile));
        if (fault >= 2) {
            ASSERT_TRUE(files::writeAllText(dir.file(kSkinResetDataFile), fault == 2 ? "" : " ; ;"));
        }
        build();
        for (const std::string& s : defaults)
            EXPECT_EQ(count(s), 1) << s;
    }
}

// Checks what reached the files by loading them back, not only what the hero holds in memory.
TEST_F(CharacterCreation, DoneStoresTheNameTheIndicesAndTheBaseLookThenLoadsTheHub) {
    CCM* m = build();
    m->SelectSkinType(CCM::Body);
    m->PutOnSkin(2);
    // The tab and the line break are removed, not turned into blanks, so the two words join into
    // one.
    m->heroName->text = "  Ilya\tMuromets\n"; // as a hand-set field text may hold
    m->Done();
    EXPECT_EQ(world.pendingScene(), "Menu");
    HeroStats saved;
    ASSERT_TRUE(kHeroDataSave.load(world.context(), saved));
    EXPECT_EQ(saved.name, "IlyaMuromets");
    EXPECT_EQ(saved.currentBody, 2);
    std::string base, look;
    ASSERT_TRUE(kSkinResetDataSave.load(world.context(), base));
    ASSERT_TRUE(kSkinDataSave.load(world.context(), look));
    // The base look and the worn look are two separate saves, and Done must write the same list to
    // both.
    EXPECT_EQ(base, joinSkinList(list()));
    EXPECT_EQ(look, base);

    // A name that cleans to nothing keeps the one stored.
    m->heroName->text = " \x01 ";
    // Blanks and a control character clean to an empty string, and an empty result must not
    // overwrite the stored name.
    m->SetHeroName();
    EXPECT_EQ(hero->heroStats.name, "IlyaMuromets");
}

TEST(HeroName, IsTrimmedFreedOfControlsCutTo16CharactersAndValidUtf8) {
    // Some literals are split after an escape because a hex escape takes in all hex digits that
    // follow: unsplit, "\x01an" would be read as the escape \x01a and an "n".
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"  Ivan  ", "Ivan"},
        {"Iv\x01"
         "an\x7f\n",
         "Ivan"},
        {"\xd0\x98\xd0\xbb\xd1\x8c\xd1\x8f", "\xd0\x98\xd0\xbb\xd1\x8c\xd1\x8f"}, // Илья kept whole
        {"\xff\xfe"
         "Bo\xc0\xaf"
         "ris",
         "Boris"}, // stray and overlong bytes
        {"Ab\xed\xa0\x80"
         "c\xd0",
         "Abc"},                                     // a surrogate, a cut-off tail
        {"abcdefghijklmno pqrs", "abcdefghijklmno"}, // cut at 16, blank dropped
        {"\xe2\x80\x83Mila\xc2\xa0", "Mila"},        // wide blanks trimmed
        {"\xf0\x9f\x90\xbb"
         "Bear",
         "\xf0\x9f\x90\xbb"
         "Bear"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanHeroName(c.typed), c.stored) << c.typed;
    // Sixteen two-byte letters and one more: the cut falls between characters.
    std::string longName;
    // Seventeen letters of two bytes make 34 bytes. The limit counts characters, so 16 letters or
    // 32 bytes remain; a limit in bytes would keep only eight letters.
    for (int i = 0; i < 17; ++i)
        longName += "\xd0\xb6";
    EXPECT_EQ(cleanHeroName(longName), longName.substr(0, 32));
}

// Fixed seeds make each hero repeatable, so a failing round can be run again from the seed in its
// trace.
TEST_F(CharacterCreation, ARandomHeroWearsExactlyOneEntryOfEachKindMatchingItsRecord) {
    for (std::uint64_t seed : {1u, 2u, 3u, 7u, 11u, 42u}) {
        SCOPED_TRACE(seed);
        world.clear();
        CCM* m = build();
        Random rng(seed);
        m->CreateRandomHero(rng, "Alyosha");
        const HeroStats& r = hero->heroStats;
        EXPECT_EQ(r.name, "Alyosha");
        // Pairs each array with the index in the hero's record. The loop then expects exactly one
        // copy of the chosen entry and none of the others, which catches default pieces left on
        // under the random ones.
        const std::pair<const Names*, int> kinds[] = {{&m->hairs, r.currentHair},
                                                      {&m->mouths, r.currentMouth},
                                                      {&m->bodies, r.currentBody},
                                                      {&m->eyelashes, r.currentEyelash},
                                                      {&m->moustaches, r.currentMoustache}};
        for (const auto& [names, chosen] : kinds)
            for (std::size_t i = 0; i < names->size(); ++i)
                EXPECT_EQ(count("hero/" + (*names)[i]), static_cast<int>(i) == chosen ? 1 : 0) << (*names)[i];
        // Only the names starting with "hero/head" are required, since rfind at position 0 tests
        // for a prefix. The head type's own hair may have given way to the hair chosen separately,
        // which the loop above has checked.
        for (const std::string& s : CCM::headTypeSkins(r.currentHead))
            if (s.rfind("hero/head", 0) == 0) {
                EXPECT_EQ(count(s), 1) << s;
            }
        EXPECT_LT(r.currentAvatar, 3);
        EXPECT_EQ(world.pendingScene(), "Menu");
        world.runFrame(kDt); // the hub loads before the next round's screen is built
    }
}

TEST_F(CharacterCreation, TheBuiltInPlayersEntryWaitsForTheOpenScreenThenMakesANamedHero) {
    // Without an open screen the call reports false, so a caller can try again later.
    EXPECT_FALSE(CCM::createRandomHero(world, "Mikula")); // no screen in the world
    build();
    // No name is passed here, so the screen has to supply one itself; the test asks only that it
    // is not empty and that the same name reaches the save file.
    ASSERT_TRUE(CCM::createRandomHero(world));
    EXPECT_FALSE(hero->heroStats.name.empty());
    EXPECT_EQ(world.pendingScene(), "Menu");
    HeroStats saved;
    ASSERT_TRUE(kHeroDataSave.load(world.context(), saved));
    EXPECT_EQ(saved.name, hero->heroStats.name);
}
