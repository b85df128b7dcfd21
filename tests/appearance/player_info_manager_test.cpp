// The inventory screen: stat lines, the selection rules of both slot rows, the equip rule,
// backpacks of other lengths, and reading the hero only once it has read its files.
#include <gtest/gtest.h>

#include <algorithm>

#include "appearance/player_info_manager.h"
#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Step of one frame in seconds, about 0.0167, passed to every runFrame call of these tests.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a hero and an inventory screen by hand, so no scene file is needed. SetUp loads the item
// records and nothing else. A test calls build() itself, because one of them has to write save
// files before the hero exists.
class Inventory : public ::testing::Test {
  protected:
    void SetUp() override {
        // The item pointers below point into this content store, so the tests can compare an
        // equipment or backpack entry with them by address.
        loadContentRecords(world.context().content(), world.context().contentDir + "/records");
        sword = item("items/sword");
        axe = item("items/axe");
        helmet = item("items/helmet_set_1");
        armour = item("items/armor_set_1");
    }
    void TearDown() override { world.clear(); }

    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. A
    // missing path fails the test, yet the null pointer is still handed back.
    const Item* item(const char* path) {
        const Item* i = world.context().content().getPath<Item>(path);
        EXPECT_NE(i, nullptr) << path;
        return i;
    }

    // Creates the hero and keeps its skin list in look and its controller in pc for the tests to
    // read. The links are set here, before build() enters the scene, so they are in place for the
    // first frame.
    GameObject* makeHero(GameObject* root) {
        GameObject* h = world.createObject("Hero", root);
        h->tag = "Player";
        look = world.createObject("Figure", h)->addComponent<CombinedSkin>();
        *look->skinsToCombine = {"hero/body", "equipment/weapons/stick"};
        pc = h->addComponent<PlayerController>();
        pc->isBattleScene = false;
        pc->combinedSkin = look;
        // This scene has no portal, so the hero's own object fills the field.
        pc->portal = h;
        return h;
    }

    // Creates n children called name0, name1 and so on, and returns them in that order, so a
    // position in the list matches the number in the name. T decides what is stored: the object
    // itself, a SkeletonGraphic held as a SkeletonFigure, or a newly added T. The icons flag
    // matters only for skeleton figures, where it picks the icon skeleton instead of the hero's.
    template <class T>
    std::vector<Ref<T>> row(GameObject* parent, const std::string& name, int n, bool icons = false) {
        std::vector<Ref<T>> out;
        for (int i = 0; i < n; ++i) {
            GameObject* o = world.createObject(name + std::to_string(i), parent);
            if constexpr (std::is_same_v<T, GameObject>) {
                out.emplace_back(o);
            } else if constexpr (std::is_same_v<T, SkeletonFigure>) {
                auto* g = o->addComponent<SkeletonGraphic>();
                g->skeletonDataPath = icons ? "skeletons/icons" : "skeletons/hero";
                out.emplace_back(g);
            } else {
                out.emplace_back(o->addComponent<T>());
            }
        }
        return out;
    }

    // Fills the screen's lists with the sizes the tests rely on: six equipment places and twelve
    // backpack slots. Lists that belong together share positions, so Slot2, SlotIcon2 and
    // SlotMarker2 all stand for the third backpack slot.
    PlayerInfoManager* makeScreen(GameObject* root) {
        GameObject* s = world.createObject("Inventory", root);
        auto* m = s->addComponent<PlayerInfoManager>();
        m->slotGraphic = row<SkeletonFigure>(s, "SlotFigure", 6);
        m->equippedIcons = row<SkeletonFigure>(s, "EquipIcon", 6, true);
        m->eQslotSelectedIcons = row<GameObject>(s, "EquipMarker", 6);
        m->inventorySlotSelectedIcons = row<GameObject>(s, "SlotMarker", 12);
        m->backpackInventory = row<GameObject>(s, "Slot", 12);
        m->inventoryIcons = row<SkeletonFigure>(s, "SlotIcon", 12, true);
        m->emptyEquipMarks = row<GameObject>(s, "Empty", 6);
        m->equipmentBonuses = row<Label>(s, "EquipBonus", 3);
        m->inventoryBonuses = row<Label>(s, "SlotBonus", 3);
        m->equipmentName = world.createObject("EquipName", s)->addComponent<Label>();
        m->inventoryName = world.createObject("SlotName", s)->addComponent<Label>();
        m->equipmentPanel = world.createObject("EquipPanel", s)->addComponent<SlidingPanel>();
        m->inventoryPanel = world.createObject("SlotPanel", s)->addComponent<SlidingPanel>();
        m->equipButton = world.createObject("EquipButton", s)->addComponent<Button>();
        m->avatarCombinedSkin = world.createObject("Avatar", s)->addComponent<CombinedSkin>();
        m->plusImages = row<GameObject>(s, "Plus", 2);
        // Markers start hidden because the tests read back which ones are active. One left on here
        // would show up as a selection nobody made.
        for (auto* list : {&m->eQslotSelectedIcons, &m->inventorySlotSelectedIcons, &m->plusImages})
            for (auto& o : *list)
                o->setActive(false);
        return m;
    }

    /// The hero and the screen in one scene (in the order asked), after their first frame.
    void build(bool screenFirst = false) {
        GameObject* root = world.createObject("Scene");
        if (screenFirst) {
            screen = makeScreen(root);
            makeHero(root);
        } else {
            makeHero(root);
            screen = makeScreen(root);
        }
        // Set after both objects exist: with the screen made first, pc is still unset while
        // makeScreen runs.
        screen->playerGO = &pc->gameObject();
        world.enterScene(root);
        world.runFrame(kFrame);
    }

    // Positions of the objects whose own active flag is set; a hidden parent makes no difference.
    // {2} means that just the third object is on.
    static std::vector<int> shown(const std::vector<Ref<GameObject>>& list) {
        std::vector<int> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Gives an empty string when the figure has no skeleton or no skin yet, so a comparison with
    // an icon name fails cleanly instead of reading through null.
    static std::string skinOf(const Ref<SkeletonFigure>& f) {
        const Skin* s = f->skeleton() ? f->skeleton()->skin() : nullptr;
        return s ? s->name() : "";
    }
    std::vector<std::string> texts(const std::vector<Ref<Label>>& labels) {
        std::vector<std::string> out;
        for (auto& l : labels)
            out.push_back(l->text);
        return out;
    }

    test::TestWorld world;
    test::LogCapture logs;
    // These three point at objects that live in the world. They are null until build() runs, and
    // after world.clear() they must not be used until the next build() sets them again.
    PlayerController* pc = nullptr;
    CombinedSkin* look = nullptr;
    PlayerInfoManager* screen = nullptr;
    const Item *sword = nullptr, *axe = nullptr, *helmet = nullptr, *armour = nullptr;
};

} // namespace

TEST(InventoryStats, PositiveStatsInTheirFixedOrderWithHasteInShortForm) {
    struct Case {
        const char* what;
        Item item;
        std::vector<std::string> lines;
    };
    // The arguments follow the order in which the lines are expected, with haste last, so a row of
    // numbers can be read straight across to its texts.
    auto make = [](int health, int armor, int dodge, int dmgMin, int dmgMax, int luck, int crit,
                   float haste) {
        Item i;
        i.health = health;
        i.armor = armor;
        i.dodge = dodge;
        i.damageMin = dmgMin;
        i.damageMax = dmgMax;
        i.luck = luck;
        i.criticalDamage = crit;
        i.haste = haste;
        return i;
    };
    // Haste is the one fractional stat: 0.25 must read "+0.25 Haste" and 0.1 "+0.1 Haste", without
    // padding zeros. The third case mixes signs, so -5 health and -0.5 haste vanish while 8, 13
    // and 1 keep their order.
    const Case cases[] = {
        {"health and armour", make(5, 3, 0, 0, 0, 0, 0, 0), {"+5 Health", "+3 Armor"}},
        {"every stat",
         make(1, 2, 3, 4, 5, 6, 7, 0.25f),
         {"+1 Health", "+2 Armor", "+3 Dodge", "+4 Damage Min", "+5 Damage Max", "+6 Luck",
          "+7 Critical Damage", "+0.25 Haste"}},
        {"negative and zero values are left out",
         make(-5, 0, -1, 8, 13, 0, 1, -0.5f),
         {"+8 Damage Min", "+13 Damage Max", "+1 Critical Damage"}},
        {"haste alone, above zero", make(0, 0, 0, 0, 0, 0, 0, 0.1f), {"+0.1 Haste"}},
        {"nothing", make(0, 0, 0, 0, 0, 0, 0, 0), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemStatLines(c.item), c.lines) << c.what;
}

TEST_F(Inventory, APanelShowsTheFirstThreeLinesAndClearsTheLabelsAnItemDoesNotFill) {
    build();
    // A copy, since the loaded armour is shared and const. With dodge, luck and haste added it
    // yields five lines: health 25, armor 5, dodge 2, luck 4 and haste 0.5. The last two find no
    // label.
    Item rich = *armour; // five positive stats
    rich.dodge = 2;
    rich.luck = 4;
    rich.haste = 0.5f;
    pc->statsROD.equipment[1] = &rich;
    pc->statsROD.equipment[0] = helmet; // health and armour only
    screen->SelectEquipment(1);
    EXPECT_EQ(texts(screen->equipmentBonuses),
              (std::vector<std::string>{"+25 Health", "+5 Armor", "+2 Dodge"}));
    EXPECT_EQ(screen->equipStatList.size(), 5u) << "the list holds every line, the labels the first three";
    EXPECT_EQ(screen->equipmentName->text, armour->name);
    // The fuller item has to be shown first. The helmet gives two lines, so the third label must
    // change from "+2 Dodge" to empty.
    screen->SelectEquipment(0);
    EXPECT_EQ(texts(screen->equipmentBonuses), (std::vector<std::string>{"+10 Health", "+2 Armor", ""}))
        << "no line of the armour is left behind";
}

TEST_F(Inventory, TappingEquipmentSlotsClosesTheSelectedAndOpensAnother) {
    build();
    pc->statsROD.equipment[0] = helmet;
    pc->statsROD.equipment[2] = sword;
    ASSERT_EQ(screen->selectedEquipID, PlayerInfoManager::kNoEquipSelected);
    // What one tap must leave behind; markers holds positions in the marker list.
    struct Step {
        int tap;
        int selected;
        bool open;
        std::vector<int> markers;
        const char* why;
    };
    // The steps run on one screen and each starts from the state the last one left, so their order
    // matters. The second tap on 2 closes the panel but keeps 2 selected, which is why the third
    // tap does not open it again.
    const Step steps[] = {
        {2, 2, true, {2}, "a filled slot opens"},
        {2, 2, false, {}, "tapping it closes; it stays the selected slot"},
        {2, 2, false, {}, "and once more keeps it closed"},
        {0, 0, true, {0}, "another slot opens"},
        {4, 4, false, {4}, "an empty slot is marked but opens nothing"},
        {9, 4, false, {4}, "a slot that does not exist is ignored"},
        {-1, 4, false, {4}, "nor does a negative one"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        screen->SelectEquipment(s.tap);
        EXPECT_EQ(screen->selectedEquipID, s.selected);
        EXPECT_EQ(screen->isEquippedOpened, s.open);
        // Read straight after the tap with no frame run between, so shown() has to follow the
        // selection at once.
        EXPECT_EQ(screen->equipmentPanel->shown(), s.open);
        EXPECT_EQ(shown(screen->eQslotSelectedIcons), s.markers);
    }
    EXPECT_EQ(screen->equipmentName->text, helmet->name) << "the empty slot wrote nothing";
}

TEST_F(Inventory, TappingBackpackSlotsTogglesTheSelectionAndIgnoresSlotsThatDoNotExist) {
    build();
    // Backpack slots are numbered from 1, unlike equipment slots, which start at 0. Entry 2 is
    // therefore tapped as slot 3 and lights marker 2.
    pc->statsROD.backpack1[2] = axe;
    struct Step {
        int tap;
        int selected;
        bool open;
        std::vector<int> markers;
        const char* why;
    };
    // Here a second tap resets the selection to 0, so the third tap counts as a fresh one and
    // opens the panel again. Equipment slots stay closed in the same sequence.
    const Step steps[] = {
        {3, 3, true, {2}, "slot 3 is entry 2"},
        {3, 0, false, {}, "tapping it clears the selection and closes"},
        {3, 3, true, {2}, "and again opens"},
        {5, 5, false, {4}, "an empty slot is marked; the panel goes"},
        {0, 5, false, {4}, "0 is no slot"},
        {13, 5, false, {4}, "nor is 13"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        screen->SetSelectedInventorySlot(s.tap);
        EXPECT_EQ(screen->selectedInventoryID, s.selected);
        EXPECT_EQ(screen->isSelectedOpened, s.open);
        EXPECT_EQ(screen->inventoryPanel->shown(), s.open);
        EXPECT_EQ(shown(screen->inventorySlotSelectedIcons), s.markers);
    }
    // Markers past the lists, from either operation, are ignored.
    screen->selectedEquipID = 3;
    // The argument counts from 1 over six markers, so 7 and 0 both fall outside and leave every
    // marker off.
    screen->SetEquipmentSelectedMarker(7);
    screen->SetEquipmentSelectedMarker(0);
    EXPECT_EQ(shown(screen->eQslotSelectedIcons), std::vector<int>{});
    // Number 2 lights the marker at position 1.
    screen->SetEquipmentSelectedMarker(2);
    EXPECT_EQ(shown(screen->eQslotSelectedIcons), std::vector<int>{1});
}

TEST_F(Inventory, PositionsPastABackpacksEndReadAsEmptyAndItsSlotsAreHidden) {
    build();
    EXPECT_EQ(shown(screen->backpackInventory).size(), 12u) << "backpack 1 has twelve slots";
    // Three entries against twelve slots on the screen, with a gap in the middle: an empty entry
    // keeps its slot visible, while a position past the end hides it.
    pc->statsROD.backpack2 = {sword, {}, axe};
    screen->SelectBackpack(2);
    screen->InventoryUpdate(0);
    EXPECT_EQ(shown(screen->backpackInventory), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(screen->inventoryIcons[0]->gameObject().activeSelf());
    EXPECT_FALSE(screen->inventoryIcons[1]->gameObject().activeSelf()) << "an empty slot shows no icon";
    EXPECT_EQ(skinOf(screen->inventoryIcons[2]), axe->icon);
    // 4 is the first slot past the three entries and 12 the last one the screen has.
    for (int slot : {4, 9, 12}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(screen->backpackItem(2, slot), nullptr);
        screen->SetSelectedInventorySlot(slot);
        EXPECT_FALSE(screen->isSelectedOpened);
        // The second tap takes the closing path as well, again with no entry behind the slot.
        screen->SetSelectedInventorySlot(slot);
    }
    screen->SelectBackpack(4);
    screen->InventoryUpdate(0);
    EXPECT_TRUE(shown(screen->backpackInventory).empty()) << "an unknown backpack shows nothing";
    EXPECT_EQ(screen->backpackItem(4, 1), nullptr);
}

TEST_F(Inventory, EquippingNeedsASelectedFilledSlotOfTheFirstBackpack) {
    build();
    pc->statsROD.backpack1[1] = helmet;
    pc->statsROD.backpack2 = {armour};
    screen->InventoryUpdate(0);
    // Tries to equip and checks that nothing moved. Places 0 and 1 are where the helmet and the
    // armour would go. The log is counted from just before the call, so lines written earlier do
    // not matter.
    auto unchanged = [&](const char* why) {
        SCOPED_TRACE(why);
        std::size_t before = logs.lines.size();
        screen->EquipInventoryItem();
        EXPECT_FALSE(pc->statsROD.equipment[0]);
        EXPECT_FALSE(pc->statsROD.equipment[1]);
        EXPECT_EQ(pc->statsROD.backpack1[1].get(), helmet);
        EXPECT_EQ(logs.lines.size(), before + 1) << "one line says why";
        EXPECT_FALSE(screen->equipButton->interactable);
    };
    unchanged("nothing selected");
    // Slot 1 is entry 0, which is empty; the helmet lies in entry 1.
    screen->SetSelectedInventorySlot(1);
    unchanged("an empty slot");
    // The hardest refusal: the slot is filled, selected and open, yet it belongs to backpack 2, so
    // the item must stay where it is.
    screen->SelectBackpack(2);
    screen->InventoryUpdate(0);
    screen->SetSelectedInventorySlot(1);
    ASSERT_TRUE(screen->isSelectedOpened) << "backpack 2's armour is shown";
    unchanged("a slot of the second backpack");

    screen->SelectBackpack(1);
    screen->InventoryUpdate(0);
    screen->SetSelectedInventorySlot(2);
    EXPECT_TRUE(screen->equipButton->interactable);
    screen->EquipInventoryItem();
    EXPECT_EQ(pc->statsROD.equipment[0].get(), helmet);
    EXPECT_FALSE(pc->statsROD.backpack1[1]);
    // The slots show the new state at once.
    EXPECT_TRUE(screen->equippedIcons[0]->gameObject().activeSelf());
    // InventoryUpdate is not called after equipping, so EquipInventoryItem itself has to refresh
    // the slots. The icon wears the item's icon skin, the slot figure its skinPhrase.
    EXPECT_EQ(skinOf(screen->equippedIcons[0]), helmet->icon);
    EXPECT_EQ(skinOf(screen->slotGraphic[0]), helmet->skinPhrase);
    EXPECT_FALSE(screen->emptyEquipMarks[0]->activeSelf());
    EXPECT_FALSE(screen->inventoryIcons[1]->gameObject().activeSelf());
    EXPECT_FALSE(screen->isSelectedOpened) << "the slot is empty now, so its panel goes";
    EXPECT_FALSE(screen->equipButton->interactable);
}

TEST_F(Inventory, ASwapShowsTheOldPieceInTheBackpackAndGoesIntoTheSave) {
    build();
    // Entry 4 is slot 5, and further down entry 6 is slot 7. Sword and axe both go to equipment
    // place 2, so equipping the second one forces a swap.
    pc->statsROD.backpack1[4] = sword;
    screen->SetSelectedInventorySlot(5);
    screen->EquipInventoryItem();
    pc->statsROD.backpack1[6] = axe;
    screen->InventoryUpdate(0);
    screen->SetSelectedInventorySlot(7);
    screen->EquipInventoryItem();
    EXPECT_EQ(pc->statsROD.equipment[2].get(), axe);
    EXPECT_EQ(pc->statsROD.backpack1[6].get(), sword) << "the sword takes the axe's slot";
    EXPECT_EQ(skinOf(screen->inventoryIcons[6]), sword->icon);
    EXPECT_EQ(screen->inventoryName->text, sword->name) << "the panel shows what the slot holds now";
    // The figure's skin list must follow the swap: the axe's skin once, the sword's not at all.
    EXPECT_EQ(std::count(look->skinsToCombine->begin(), look->skinsToCombine->end(), axe->skinPhrase), 1);
    EXPECT_EQ(std::count(look->skinsToCombine->begin(), look->skinsToCombine->end(), sword->skinPhrase), 0);

    // Reads the record back from the save file, so the check covers what was written and not just
    // the hero in memory.
    pc->SaveToJson();
    StatsROD saved;
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroStatsRodFile, saved));
    EXPECT_EQ(saved.equipment[2].get(), axe);
    EXPECT_EQ(saved.backpack1[6].get(), sword);
    // A sword bonus left on would add sword->damageMin to this sum.
    EXPECT_EQ(saved.damageMin, 10 + axe->damageMin) << "the sword's bonus came off with it";
}

TEST_F(Inventory, ReopeningPutsNoSecondCopyOnAndTheAvatarWearsTheHerosList) {
    build();
    pc->statsROD.equipment[1] = armour;
    GameObject& panel = screen->gameObject();
    // Switching the object off and on is what opening the screen amounts to. The armour was
    // written straight into the equipment, so its skin arrives through these openings, and three
    // of them must still leave one copy.
    for (int opening = 0; opening < 3; ++opening) {
        panel.setActive(false);
        panel.setActive(true);
    }
    EXPECT_EQ(std::count(look->skinsToCombine->begin(), look->skinsToCombine->end(), armour->skinPhrase), 1);
    // Compares the two pointers, not the contents, so an equal copy would fail. The PutOn below
    // then shows through the avatar without another opening.
    EXPECT_EQ(screen->avatarCombinedSkin->skinsToCombine, look->skinsToCombine) << "the very same list";
    look->PutOn("hero/hair");
    EXPECT_EQ(screen->avatarCombinedSkin->skinsToCombine->back(), "hero/hair");
}

// The saved hero wears a helmet and carries nothing; whichever object the scene makes first,
// the screen shows the helmet and the twelve emptied slots of the first frame.
TEST_F(Inventory, TheScreenShowsTheSavedHeroWhateverTheOrderOfObjects) {
    for (bool screenFirst : {true, false}) {
        SCOPED_TRACE(screenFirst ? "screen first" : "hero first");
        // Drops the objects of the previous pass; build() then sets pc, look and screen anew.
        world.clear();
        // The save has to be on disk before build(), because the hero reads it as the scene
        // starts.
        StatsROD rod;
        rod.equipment[0] = helmet;
        rod.backpack2.assign(20, sword); // backpacks never carry over; the hero empties them
        ASSERT_TRUE(saveSaveRecord(world.context(), kHeroDataFile, HeroStats{}));
        ASSERT_TRUE(saveSaveRecord(world.context(), kHeroStatsRodFile, rod));
        build(screenFirst);
        // A second frame after the one in build(), so that a screen made before its hero has also
        // had time to show it.
        world.runFrame(kFrame);
        EXPECT_EQ(screen->selectedBackpackID, 1);
        EXPECT_TRUE(screen->equippedIcons[0]->gameObject().activeSelf());
        EXPECT_EQ(skinOf(screen->equippedIcons[0]), helmet->icon);
        EXPECT_EQ(shown(screen->emptyEquipMarks), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(std::count(look->skinsToCombine->begin(), look->skinsToCombine->end(), helmet->skinPhrase),
                  1);
        screen->SelectBackpack(2);
        screen->InventoryUpdate(0);
        // Twenty saved swords would fill all twelve slots if they carried over; nine visible slots
        // mean the list was replaced.
        EXPECT_EQ(shown(screen->backpackInventory).size(), 9u) << "the emptied second backpack";
        // Slots count from 1, so 0 says that no slot is filled.
        EXPECT_EQ(screen->firstFilledBackpackSlot(), 0);
    }
}
