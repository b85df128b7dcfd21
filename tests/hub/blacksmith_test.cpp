// The blacksmith of the hub menu: rows made once from the hero's unlocked armours, selection,
// payments that stay with the hero until a row's goal, and forging at the goal.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "hero/player_controller.h"
#include "hub/armor_manager.h"
#include "hub/bs_item_manager.h"
#include "hub/menu_manager.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Drives the blacksmith menu from outside on a small in-memory scene and checks what it leaves in
// rows, labels, hero statistics and the save file. The fixture registers JSON templates, build()
// wires a hero and a menu to them, and select() opens the list and picks a row, after which a test
// pays through the menu. A payment is first only a count in its row; the hero's record changes
// when the row reaches its goal. One world serves a whole test, so a test that builds several
// times clears the world between builds, while saved files carry over.
constexpr float kDt = 1.0f / 60.0f;

// A row as the menu's template makes it: a button-less strip with the parts the row writes.
constexpr const char* kRow = R"({"name": "Row", "components": [
    {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "size": [400, 70]},
    {"type": "BSitemManager", "selectFrame": "Frame", "name": "Name", "tokenSlider": "Bar",
     "tokenLeftToUnlock": "Left", "forgedText": "Forged"}],
  "children": [
    {"name": "Frame", "active": false},
    {"name": "Name", "components": [{"type": "Label"}]},
    {"name": "Bar", "components": [{"type": "Slider"}]},
    {"name": "Left", "components": [{"type": "Label"}]},
    {"name": "Forged", "components": [{"type": "Label"}]}]})";

// Holds the world, the raw pointers set by build() and the captured log lines. The pointers are
// good until the next world.clear(), so build() has to run again before they are used after one.
class Blacksmith : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        // The capture keeps warnings apart from plain messages, so a test can require that no
        // warning came. It holds this, which is why TearDown has to take it out again.
        log::setCapture(
            [this](std::string_view m, bool warn) { (warn ? warnings : messages).emplace_back(m); });
        // Templates are found by these path strings, the same ones that build() puts into bsItem
        // and bsArmors.
        auto& t = world.context().templates();
        t.add("test/row", nlohmann::json::parse(kRow));
        // The default armour (goal 1500, Health 5, Armor 3) and a cheap one to reach the goal.
        t.add("test/helmet",
              nlohmann::json::parse(R"({"name": "Helmet", "components": [{"type": "ArmorManager"}]})"));
        // The four statistics are Health, Armor, Dodge and Luck in that order. The last three
        // differ, so a mixed-up index shows in a test, and the goal of 5 can be reached in one or
        // two payments.
        t.add("test/gloves",
              nlohmann::json::parse(R"({"name": "Gloves", "components": [{"type": "ArmorManager",
              "name": "Gloves", "armorID": 1, "itemStats": [0, 1, 2, 4], "tokenMax": 5}]})"));
        // A template that exists but carries no ArmorManager, for the case where lookup works and
        // the armour is still unusable.
        t.add("test/no_armour", nlohmann::json::parse(R"({"name": "Rock"})"));
    }
    void TearDown() override {
        // The world goes first so that lines logged while it is cleared still reach the living
        // vectors; then the callback that points at this fixture is dropped.
        world.clear();
        log::setCapture(nullptr);
    }

    /// The menu with a hero whose unlocked-armour list is `unlocked`, after its first frame.
    /// `menuFirst` puts the menu's object before the hero's.
    MenuManager* build(std::vector<int> unlocked = {0, 1}, bool menuFirst = false) {
        // Everything hangs below one root, so a single enterScene call brings the whole tree in.
        auto* root = world.createObject("Menu");
        GameObject* menuObj = nullptr;
        if (menuFirst) menuObj = world.createObject("MenuManager", root);
        auto* heroObj = world.createObject("Hero", root);
        hero = heroObj->addComponent<PlayerController>();
        hero->isBattleScene = false;
        hero->portal = world.createObject("HeroSpot", root);
        hero->heroCrafting.unlockedArmors = std::move(unlocked);
        // Siblings are created in call order, so making the menu's object here, and not above,
        // places it after the hero.
        if (!menuObj) menuObj = world.createObject("MenuManager", root);
        menu = menuObj->addComponent<MenuManager>();
        menu->hero = hero;
        menu->token = world.createObject("Tokens", root)->addComponent<Label>();
        menu->blacksmith = world.createObject("Blacksmith", root);
        menu->bsItemSpawnPoint = world.createObject("List", menu->blacksmith.get());
        // The panel starts hidden with the list inside it; BlacksmithOpen is what the tests use to
        // bring it up.
        menu->blacksmith->setActive(false);
        menu->bsItem = {"test/row"};
        // An unlocked armour's number is an index into this list: 0 gives the helmet and 1 the
        // gloves.
        menu->bsArmors = {{"test/helmet"}, {"test/gloves"}};
        // The loop walks pointers to the menu's Ref fields, so that the assignment fills the
        // fields and not copies of them.
        for (Ref<Label>* l :
             {&menu->bsHealth, &menu->bsArmor, &menu->bsDodge, &menu->bsLuck, &menu->bsMessage})
            *l = world.createObject("Stat", root)->addComponent<Label>();
        world.enterScene(root);
        frame();
        return menu;
    }
    void frame() { world.runFrame(kDt); }
    // The index is the place in the list, not the armour's number. at() throws when the row was
    // never made, so a wrong index cannot read past the end.
    BSitemManager* row(std::size_t i) const { return menu->bsSlots.at(i)->getComponent<BSitemManager>(); }
    /// Opens the blacksmith and selects row `i`.
    BSitemManager* select(std::size_t i) {
        // The frame between opening and selecting lets freshly made rows go through their first
        // frame before Select is called.
        menu->BlacksmithOpen();
        frame();
        row(i)->Select();
        return row(i);
    }
    bool hasWarning(const std::string& part) const {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& w) { return w.find(part) != std::string::npos; });
    }
    // Reads the record back from the file, so it shows what was saved and not what the live hero
    // holds. A failed load marks the test as failed and returns p as it stands.
    HeroStats savedProfile() {
        HeroStats p;
        EXPECT_TRUE(loadSaveRecord(world.context(), kHeroDataFile, p));
        return p;
    }

    test::TestWorld world;
    PlayerController* hero = nullptr;
    MenuManager* menu = nullptr;
    std::vector<std::string> messages, warnings;
};

} // namespace

TEST_F(Blacksmith, APaymentNeedsAWholeTokenAndTheHeroKeepsItUntilTheGoal) {
    struct Case {
        float tokens;
        bool pays;
        const char* label;
    };
    // The three purses stand on both sides of one whole token. With 10000 one is paid, leaving
    // 1499 of the helmet's 1500; with 0.5 or 0 the row stays at 0 and the label keeps the full
    // purse.
    for (const Case& c : {Case{10000.0f, true, "9999"}, Case{0.5f, false, "0.5"}, Case{0.0f, false, "0"}}) {
        SCOPED_TRACE(c.tokens);
        build();
        // Set after build(), because the first frame reads the hero's file, and the previous case
        // left its own token count there.
        hero->heroStats.numOfToken = c.tokens;
        BSitemManager* r = select(0);
        menu->BSitemPayToken();
        EXPECT_EQ(r->tokenCurrent, c.pays ? 1 : 0);
        EXPECT_EQ(r->tokenSlider->value(), c.pays ? 1.0f : 0.0f);
        EXPECT_EQ(r->tokenLeftToUnlock->text, c.pays ? "1499" : "1500");
        EXPECT_EQ(menu->token->text, c.label);
        // Counted, not taken: the hero's record (and so any save) still holds every token.
        EXPECT_EQ(hero->heroStats.numOfToken, c.tokens);
        // Saving while a payment is pending must not write the reduced number shown on the label.
        hero->SaveToJson();
        EXPECT_EQ(savedProfile().numOfToken, c.tokens);
        world.clear();
    }
}

TEST_F(Blacksmith, ThePaymentsOfAllRowsShareOnePurseOfWholeTokens) {
    build();
    // Of 3.5 tokens the first row can take 3, although 100 are asked for, and 0.5 stays on the
    // label. The second row then gets nothing, because the 3 counted in the first row are no
    // longer free, even though the hero's record still says 3.5.
    hero->heroStats.numOfToken = 3.5f;
    BSitemManager* a = select(0);
    menu->BSitemPayTokens(100);
    EXPECT_EQ(a->tokenCurrent, 3);
    EXPECT_EQ(menu->token->text, "0.5");
    BSitemManager* b = select(1);
    menu->BSitemPayTokens(100);
    EXPECT_EQ(b->tokenCurrent, 0);
    EXPECT_EQ(hero->heroStats.numOfToken, 3.5f);
    // A payment below one token pays nothing.
    menu->BSitemPayTokens(0);
    // A negative amount must not hand tokens back either, so the sum of both rows stays at 3.
    menu->BSitemPayTokens(-4);
    EXPECT_EQ(a->tokenCurrent + b->tokenCurrent, 3);
}

TEST_F(Blacksmith, ReachingTheGoalForgesTheArmourTakesItsTokensOnceAndSaves) {
    build();
    BSitemManager* gloves = select(1);
    // Three of the five needed tokens: below the goal, so the hero's 10000 stays untouched.
    menu->BSitemPayTokens(3);
    EXPECT_EQ(hero->heroStats.numOfToken, 10000.0f);
    // The payment stops at the goal: two of the hundred are taken.
    menu->BSitemPayTokens(100);
    // The whole goal is taken at once when it is reached: 10000 - 5 = 9995, covering the 3 counted
    // earlier and the 2 of this payment.
    EXPECT_EQ(hero->heroStats.numOfToken, 9995.0f);
    // Forging adds the armour's statistics by index. The gloves give 0 Health, so the hero's 100
    // stays, and the other three rise by 1, 2 and 4.
    EXPECT_EQ(hero->heroStats.basicHeroStats[0], 100.0f);
    EXPECT_EQ(hero->heroStats.basicHeroStats[1], 1.0f);
    EXPECT_EQ(hero->heroStats.basicHeroStats[2], 2.0f);
    EXPECT_EQ(hero->heroStats.basicHeroStats[3], 4.0f);
    EXPECT_EQ(menu->token->text, "9995");
    // A statistic of 0 is left out of the message, so Health does not appear.
    EXPECT_EQ(menu->bsMessage->text, "Forged Gloves: +1 Armor, +2 Dodge, +4 Luck");
    EXPECT_EQ(gloves->forgedText->text, "Forged");
    // The test never calls SaveToJson here, so this record can only come from the forging itself.
    HeroStats saved = savedProfile();
    EXPECT_EQ(saved.numOfToken, 9995.0f);
    EXPECT_EQ(saved.basicHeroStats[3], 4.0f);
    // The row starts again from its template's count and can be forged again.
    EXPECT_EQ(gloves->tokenCurrent, 0);
    EXPECT_EQ(gloves->tokenLeftToUnlock->text, "5");
    // One payment may cover a whole goal: 5 more tokens bring 9995 down to 9990, and the row
    // counts its second forging.
    menu->BSitemPayTokens(5);
    EXPECT_EQ(hero->heroStats.numOfToken, 9990.0f);
    EXPECT_EQ(gloves->forgedText->text, "Forged x2");
}

TEST_F(Blacksmith, TheListIsMadeOncePerSceneHoweverOftenItOpens) {
    // The repeated 1 is deliberate: each entry of the unlocked list gets its own row, duplicates
    // included, so three rows are expected.
    build({0, 1, 1});
    for (int i = 0; i < 3; ++i) {
        menu->BlacksmithOpen();
        frame();
        menu->BlacksmithClose();
        // Calls the creation directly as well, since it has to be harmless on a list that is
        // already there, and not just when reached through BlacksmithOpen.
        menu->BSitemListCreate();
    }
    ASSERT_EQ(menu->bsSlots.size(), 3u);
    // Counts the objects under the list too, so rows created twice but missing from bsSlots would
    // still be noticed.
    EXPECT_EQ(menu->bsItemSpawnPoint->children().size(), 3u);
    EXPECT_EQ(row(0)->name->text, "Helmet Set 1");
    EXPECT_EQ(row(1)->name->text, "Gloves");
    EXPECT_EQ(row(2)->tokenLeftToUnlock->text, "5");
    // Rows stack down the list one offset apart.
    EXPECT_EQ(menu->bsSlots[2]->getComponent<UiRect>()->offset.y, 2.0f * menu->bsItemOffset);
    EXPECT_EQ(row(0)->menuManager.get(), menu);
}

TEST_F(Blacksmith, MissingTemplatesLogAndMakeNoRows) {
    struct Case {
        const char* name;
        std::vector<int> unlocked;
        const char* rowTemplate;
        std::vector<TemplateRef> armours;
        std::size_t rows;
        const char* warning;
    };
    // Each case breaks one link between the unlocked list and a finished row. In the fourth, 0
    // still gives its row while 7 has no entry in a list of one, so one row and one kind of
    // warning are expected. A null warning means that none may be logged.
    const Case cases[] = {
        {"no row template", {0, 1}, "test/no_row", {{"test/helmet"}, {"test/gloves"}}, 0, "test/no_row"},
        {"no armour template", {0}, "test/row", {{"test/nowhere"}}, 0, "test/nowhere"},
        {"not an armour", {0}, "test/row", {{"test/no_armour"}}, 0, "has no ArmorManager"},
        {"a value with no template", {0, 7}, "test/row", {{"test/helmet"}}, 1, "unlocked armour 7"},
        {"nothing unlocked", {}, "test/row", {{"test/helmet"}}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.unlocked);
        // Drops what build() logged, so the checks below see the opening alone. The templates can
        // still be swapped here because rows are made when the blacksmith opens.
        warnings.clear();
        menu->bsItem = {c.rowTemplate};
        menu->bsArmors = c.armours;
        menu->BlacksmithOpen();
        frame();
        EXPECT_EQ(menu->bsSlots.size(), c.rows);
        // A row that failed halfway must not stay behind as an object under the list.
        EXPECT_EQ(menu->bsItemSpawnPoint->children().size(), c.rows);
        if (c.warning)
            EXPECT_TRUE(hasWarning(c.warning));
        else
            EXPECT_TRUE(warnings.empty());
        world.clear();
    }
}

TEST_F(Blacksmith, SelectingARowMovesTheFrameAndShowsItsStatistics) {
    build();
    BSitemManager* a = select(0);
    EXPECT_TRUE(a->selectFrame->activeSelf());
    EXPECT_EQ(menu->bsHealth->text, "Health: 5");
    EXPECT_EQ(menu->bsArmor->text, "Armor: 3");
    // This opens the blacksmith a second time. The rows are not made again, so a still points at a
    // live row and can be checked for losing its selection.
    BSitemManager* b = select(1);
    EXPECT_FALSE(a->isSelected);
    EXPECT_FALSE(a->selectFrame->activeSelf());
    EXPECT_TRUE(b->selectFrame->activeSelf());
    // Unlike the forging message, the statistics panel shows a value of 0.
    EXPECT_EQ(menu->bsHealth->text, "Health: 0");
    EXPECT_EQ(menu->bsDodge->text, "Dodge: 2");
    EXPECT_EQ(menu->bsLuck->text, "Luck: 4");
    // Choosing the selected row again keeps it selected, and payments still go to it.
    b->Select();
    EXPECT_TRUE(b->isSelected);
    EXPECT_TRUE(b->selectFrame->activeSelf());
    menu->BSitemPayToken();
    EXPECT_EQ(b->tokenCurrent, 1);
}

TEST_F(Blacksmith, WithoutASelectedRowAPaymentDoesNothing) {
    build();
    menu->BlacksmithOpen();
    frame();
    // Rows exist but none was selected, so ten tokens have no row to go to and the label keeps the
    // full 10000.
    menu->BSitemPayTokens(10);
    EXPECT_EQ(row(0)->tokenCurrent + row(1)->tokenCurrent, 0);
    EXPECT_EQ(menu->token->text, "10000");
    // A row removed after its selection takes no payment either.
    row(0)->Select();
    world.destroy(menu->bsSlots[0].get());
    menu->BSitemPayToken();
    // The payment must not slip over to the remaining row when the selected one is gone.
    EXPECT_EQ(row(1)->tokenCurrent, 0);
}

TEST_F(Blacksmith, TheTokenLabelReadsTheHerosFileWhateverTheObjectOrder) {
    HeroStats profile;
    profile.numOfToken = 1234.5f;
    // Written before any hero exists. The file outlives world.clear(), so both passes of the loop
    // read the same 1234.5.
    ASSERT_TRUE(saveSaveRecord(world.context(), kHeroDataFile, profile));
    for (bool menuFirst : {false, true}) {
        SCOPED_TRACE(menuFirst);
        // With the menu first, its object comes before the hero's in the tree, so the label must
        // not depend on the hero having been handled earlier.
        build({0}, menuFirst);
        EXPECT_EQ(menu->token->text, "1234.5");
        world.clear();
    }
}
