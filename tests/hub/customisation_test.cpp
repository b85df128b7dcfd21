// The hub's customisation pop-up: its wraps, the two-part hair, the toggles and saving on close.
#include <gtest/gtest.h>

#include <algorithm>

#include "appearance/combined_skin.h"
#include "data/save_files.h"
#include "data/skin_list.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hero/player_controller.h"
#include "hub/menu_manager.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;
using Names = std::vector<std::string>;

namespace {

// Drives a MenuManager through its public methods and reads the result from the hero's
// skinsToCombine list. A test calls build() first, because hero is null until then and list() goes
// through it. The data folder is a temporary one, so the look saved on closing ends up there.
class Customisation : public ::testing::Test {
  protected:
    void SetUp() override {
        world.context().dataFolder().set(dir.path());
        log::setQuiet(true);
    }
    void TearDown() override { world.clear(); }

    MenuManager* build() {
        auto* root = world.createObject("Menu");
        auto* heroObj = world.createObject("Hero", root);
        hero = heroObj->addComponent<PlayerController>();
        hero->isBattleScene = false;
        hero->portal = world.createObject("Spot", root);
        hero->combinedSkin = heroObj->addComponent<CombinedSkin>();
        auto* m = world.createObject("MenuManager", root)->addComponent<MenuManager>();
        m->hero = hero;
        m->gameModes = world.createObject("GameModes", root);
        m->customizationPopup = world.createObject("Popup", root);
        m->customizationPopup->setActive(false);
        // Two-part hair takes two neighbouring entries, 1 and 2, so these five entries make four
        // styles and index 2 is no resting place for hairID.
        m->hair = {"hero/hair", "hero/hair_2_part1", "hero/hair_2_part2", "hero/hair_3", "hero/hair_4"};
        m->head = {"hero/head", "hero/head_2", "hero/head_3"};
        m->mouth = {"hero/mouth", "hero/mouth_2", "hero/mouth_3"};
        m->body = {"hero/body", "hero/body_2", "hero/body_3", "hero/body_4"};
        world.enterScene(root);
        // The default look is assigned after this first frame, so whatever start-up does to the
        // list is overwritten and a test starts from known names.
        world.runFrame(1.0f / 60.0f);
        *hero->combinedSkin->skinsToCombine = splitSkinList(kDefaultSkinList);
        return m;
    }
    Names& list() { return *hero->combinedSkin->skinsToCombine; }
    // Returns a number rather than a yes or no, so that a name worn twice (2) fails as clearly as
    // one missing (0).
    int count(const std::string& name) {
        return static_cast<int>(std::count(list().begin(), list().end(), name));
    }

    TempDir dir;
    test::TestWorld world;
    PlayerController* hero = nullptr;
};

} // namespace

TEST_F(Customisation, HairStepsOverTheSecondPartInBothDirectionsAndWearsBothParts) {
    MenuManager* m = build();
    // The ids expected after each single step, starting from hair 0. Forward goes 0, 1, 3, 4, 0, 1
    // and backward 0, 4, 3, 1, 0, 4: both pass over 2 and wrap at the ends. The fifth step repeats
    // the first to show that the wrap leaves nothing behind.
    struct Walk {
        int mod;
        std::vector<int> ids;
    } walks[] = {{+1, {1, 3, 4, 0, 1}}, {-1, {4, 3, 1, 0, 4}}};
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.mod);
        for (int id : w.ids) {
            m->HairSwitch(w.mod);
            EXPECT_EQ(m->hairID, id);
            const bool twoPart = id == 1;
            EXPECT_EQ(count("hero/hair_2_part1"), twoPart ? 1 : 0);
            EXPECT_EQ(count("hero/hair_2_part2"), twoPart ? 1 : 0);
            // Index 2 is left out because the two checks above already cover both halves of the
            // two-part hair.
            for (int other : {0, 3, 4})
                EXPECT_EQ(count(m->hair[static_cast<std::size_t>(other)]), other == id ? 1 : 0);
        }
        // Back to hair 0 for the other direction.
        m->HairSwitch(w.mod > 0 ? -1 : +1);
    }
}

TEST_F(Customisation, HeadMouthAndBodyWrapOverTheirOwnLengths) {
    MenuManager* m = build();
    struct Case {
        // A member function pointer with pointers to its name list and index lets one loop body
        // test all three switches.
        void (MenuManager::*swap)(int);
        const Names* names;
        int* id;
    } cases[] = {{&MenuManager::HeadSwitch, &m->head, &m->headID},
                 {&MenuManager::MouthSwitch, &m->mouth, &m->mouthID},
                 {&MenuManager::BodySwitch, &m->body, &m->bodyID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names->front());
        const int last = static_cast<int>(c.names->size()) - 1;
        (m->*c.swap)(-1);
        EXPECT_EQ(*c.id, last);
        EXPECT_EQ(count(c.names->back()), 1);
        EXPECT_EQ(count(c.names->front()), 0);
        // This makes last + 1 steps, a full circle back to the same index: with three heads, 2
        // goes to 0, 1 and 2.
        for (int i = 0; i <= last; ++i)
            (m->*c.swap)(+1);
        EXPECT_EQ(*c.id, last);
        (m->*c.swap)(+1);
        EXPECT_EQ(*c.id, 0);
        EXPECT_EQ(count(c.names->front()), 1);
        EXPECT_EQ(count(c.names->back()), 0);
    }
}

TEST_F(Customisation, TogglesStartFromWhatTheHeroWearsSoNoSecondCopyIsAdded) {
    MenuManager* m = build();
    m->isMoustacheOn = false; // the scene's value disagrees with the default look
    m->isEyelashOn = true;
    m->ToggleCustomization();
    EXPECT_TRUE(m->isMoustacheOn);
    EXPECT_FALSE(m->isEyelashOn);
    // Taken after opening, so it holds the look that the two moustache presses must restore.
    const Names before = list();
    m->MoustacheToggle();
    EXPECT_EQ(count("hero/moustache"), 0);
    m->MoustacheToggle();
    EXPECT_EQ(count("hero/moustache"), 1);
    EXPECT_EQ(list().back(), "hero/moustache");
    // The moustache comes back at the end of the list, so the order may differ from before.
    // Sorting both copies compares the names and their number alone.
    Names sortedBefore = before, sortedNow = list();
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedNow.begin(), sortedNow.end());
    EXPECT_EQ(sortedNow, sortedBefore);
    m->EyelashToggle();
    EXPECT_EQ(count("hero/eyelash"), 1);
    EXPECT_TRUE(m->isEyelashOn);
}

TEST_F(Customisation, OpeningTakesTheIndicesFromTheLookSoASwitchTakesOffWhatIsWorn) {
    MenuManager* m = build();
    // Whole entries are compared, so "hero/head" does not touch longer names that begin with it.
    // Both values must be std::string, as std::replace takes them as one type.
    std::replace(list().begin(), list().end(), std::string("hero/head"), std::string("hero/head_2"));
    std::replace(list().begin(), list().end(), std::string("hero/hair"), std::string("hero/hair_3"));
    m->ToggleCustomization();
    EXPECT_EQ(m->headID, 1);
    EXPECT_EQ(m->hairID, 3);
    m->HeadSwitch(+1);
    EXPECT_EQ(count("hero/head_2"), 0);
    EXPECT_EQ(count("hero/head_3"), 1);
    // From 3 the step back passes over 2 and lands on 1, so the first half of the two-part hair is
    // worn.
    m->HairSwitch(-1);
    EXPECT_EQ(count("hero/hair_3"), 0);
    EXPECT_EQ(count("hero/hair_2_part1"), 1);
}

TEST_F(Customisation, ClosingShowsTheModesAgainAndSavesTheLook) {
    MenuManager* m = build();
    m->ToggleCustomization();
    EXPECT_TRUE(m->isCustomizationOpened);
    EXPECT_FALSE(m->gameModes->activeSelf());
    EXPECT_TRUE(m->customizationPopup->activeSelf());
    m->BodySwitch(+1);
    m->ToggleCustomization();
    EXPECT_FALSE(m->isCustomizationOpened);
    EXPECT_TRUE(m->gameModes->activeSelf());
    EXPECT_FALSE(m->customizationPopup->activeSelf());
    std::string saved;
    ASSERT_TRUE(kSkinDataSave.load(world.context(), saved));
    EXPECT_EQ(saved, joinSkinList(list()));
    // Equality alone would also hold if the switch had changed nothing; this shows that the new
    // body reached the file.
    EXPECT_NE(saved.find("hero/body_2"), std::string::npos);
}
