// Equipping: from the ground and from the backpack, swaps, a full backpack, the stick's look,
// the damage range, and a look that does not grow.
#include "battle/item_pickups.h"
#include "data/save_files.h"
#include "data/skin_list.h"
#include "tests/battle/level_fixture.h"
#include "tests/core/test_world.h"

using namespace level_test;

namespace {

// Skin names as the look's list holds them; the tests compare and count these exact strings.
constexpr const char* kStick = "equipment/weapons/stick";
constexpr const char* kSword = "equipment/weapons/sword";
constexpr const char* kHelmet = "equipment/helmets/helmet_set_1";

// Equipment tests on a hero whose look starts as the body plus the stick. An item's type number is
// also its slot number: 0 for helmets, 2 for weapons.
class Equipment : public LevelFixture {
  protected:
    void SetUp() override {
        // The base fixture has to run first, because it provides the look whose skin list is
        // replaced next.
        LevelFixture::SetUp();
        *look->skinsToCombine = {"hero/body", kStick};
        // After the skin come the bonuses to health, minimum damage and maximum damage. On the
        // hero's bare range of 10 to 15, the sword's 6 and 10 give 16 to 25.
        sword = makeItem("sword", 2, kSword, 0, 6, 10);
        helmet = makeItem("helmet", 0, kHelmet, 10);
    }
    /// An item pickup lying at `pos`.
    GameObject* lay(const Item* item, Vec2 pos = {0.0f, 0.0f}) {
        // The item is set before the pickup enters the world. Laying it offers nothing yet; the
        // tests walk the hero there with stepTo.
        GameObject* o = area("Pickup", pos);
        o->addComponent<PickupItem>()->item = item;
        enter(o);
        return o;
    }
    int backpackCount() const {
        int n = 0;
        for (auto& r : pc->statsROD.backpack1)
            n += r ? 1 : 0;
        return n;
    }
    // A count and not a yes or no, because the tests have to tell one copy of a skin from two.
    long copies(const std::string& skin) const {
        return std::count(lookNames().begin(), lookNames().end(), skin);
    }

    const Item* sword = nullptr;
    const Item* helmet = nullptr;
};

} // namespace

TEST_F(Equipment, TakingAnItemWearsItInTheSlotOfItsTypeAndRemovesThePickup) {
    GameObject* pickup = lay(sword);
    // The handle turns false once the object is destroyed, which the raw pointer can't show.
    Ref<GameObject> ref(pickup);
    stepTo({0.0f, 0.0f});
    // Standing on the pickup arms the action: with fireID at 1, Fire takes the item.
    ASSERT_EQ(pc->fireID, 1);
    EXPECT_EQ(pictureShown(), 1);
    pc->Fire();
    EXPECT_EQ(pc->statsROD.equipment[2].get(), sword);
    EXPECT_EQ(pc->statsROD.damageMin, 16);
    EXPECT_EQ(pc->statsROD.damageMax, 25);
    EXPECT_EQ(copies(kSword), 1);
    EXPECT_EQ(copies(kStick), 0) << "the weapon slot changed, so the stick's look goes";
    EXPECT_FALSE(ref) << "the pickup is removed";
    // Removing it sent no leave; the hero forgot the offer itself.
    EXPECT_FALSE(pc->itemToPickup);
    EXPECT_EQ(pc->fireID, 0);
    EXPECT_EQ(pictureShown(), 0);
}

TEST_F(Equipment, ASecondItemOfAWornTypeGoesToTheBackpackUntilItIsFull) {
    // Written straight into the record, past the equipping code, so no bonus was added and the
    // minimum damage is still the bare 10 further down.
    pc->statsROD.equipment[2] = sword;
    const Item* axe = makeItem("axe", 2, "equipment/weapons/axe", 0, 3, 3);
    // Fills position 0, which makes 1 the first free one.
    pc->statsROD.backpack1[0] = helmet;
    GameObject* pickup = lay(axe);
    Ref<GameObject> ref(pickup);
    stepTo({0.0f, 0.0f});
    pc->Fire();
    EXPECT_EQ(pc->statsROD.equipment[2].get(), sword) << "nothing worn is replaced";
    EXPECT_EQ(pc->statsROD.backpack1[1].get(), axe) << "the first free position";
    EXPECT_EQ(pc->statsROD.damageMin, 10) << "a carried item adds nothing";
    EXPECT_FALSE(ref);

    // A full backpack: the pickup stays and nothing changes.
    pc->statsROD.backpack1.fill(helmet);
    // Laid apart from the first pickup, so that walking over brings a new offer.
    GameObject* second = lay(axe, {3.0f, 0.0f});
    Ref<GameObject> secondRef(second);
    stepTo({3.0f, 0.0f});
    // A copy, since the comparison needs the contents from before Fire.
    auto before = pc->statsROD.backpack1;
    pc->Fire();
    EXPECT_TRUE(secondRef);
    EXPECT_EQ(pc->statsROD.backpack1, before);
    EXPECT_EQ(pc->fireID, 1) << "still offered";
}

TEST_F(Equipment, FromTheBackpackTheItemTakesTheSlotOfItsOwnTypeAndTheOldOneTakesItsPlace) {
    // Worn: the sword. At backpack position 7: a second weapon.
    pc->statsROD.backpack1[7] = sword;
    // The weapon slot is still empty, so this call just wears the sword and brings the range to 16
    // to 25. The swap is tested by the second call.
    pc->EquipItem(7);
    ASSERT_EQ(pc->statsROD.equipment[2].get(), sword);
    const Item* mace = makeItem("mace", 2, "equipment/weapons/mace", 5, 2, 4);
    pc->statsROD.backpack1[7] = mace;
    // Noted before the swap, because the mace carries 5 health and the sword none.
    int health = pc->health;
    pc->EquipItem(7);
    EXPECT_EQ(pc->statsROD.equipment[2].get(), mace);
    EXPECT_EQ(pc->statsROD.backpack1[7].get(), sword) << "the swap loses nothing";
    // 16 - 6 + 2 = 12 for the minimum and 25 - 10 + 4 = 19 for the maximum.
    EXPECT_EQ(pc->statsROD.damageMin, 12) << "the sword's range came off, the mace's went on";
    EXPECT_EQ(pc->statsROD.damageMax, 19);
    EXPECT_EQ(pc->health, health + 5);
    EXPECT_EQ(copies(kSword), 0);
    EXPECT_EQ(copies("equipment/weapons/mace"), 1);

    // A helmet at position 11 goes to slot 0, not to slot 11 or 2.
    pc->statsROD.backpack1[11] = helmet;
    // Slot 0 held nothing, so nothing comes back and position 11 ends up empty, unlike position 7
    // after the swap.
    pc->EquipItem(11);
    EXPECT_EQ(pc->statsROD.equipment[0].get(), helmet);
    EXPECT_FALSE(pc->statsROD.backpack1[11]);
    EXPECT_EQ(pc->statsROD.equipment[2].get(), mace);
}

// Standing on a pickup whose slot is empty, EquipItem wears the pickup (and leaves it lying);
// the inventory screen's entry wears the chosen backpack item instead.
TEST_F(Equipment, EquippingFromTheBackpackIgnoresWhatLiesInReach) {
    GameObject* pickup = lay(helmet);
    Ref<GameObject> ref(pickup);
    stepTo({0.0f, 0.0f});
    // Confirms that the helmet really is in reach; without that the test would prove nothing.
    ASSERT_EQ(pc->itemToPickup.get(), pickup);
    pc->statsROD.backpack1[3] = sword;
    EXPECT_TRUE(pc->EquipFromBackpack(3));
    EXPECT_EQ(pc->statsROD.equipment[2].get(), sword);
    EXPECT_FALSE(pc->statsROD.equipment[0]) << "the helmet on the ground is not worn";
    EXPECT_FALSE(pc->statsROD.backpack1[3]);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(pc->EquipFromBackpack(3)) << "an empty position";
}

TEST_F(Equipment, AnEmptyPositionOrABadTypeDoesNothingAndLogsOneLine) {
    // Type 6 has no equipment slot, so this item can't be worn although its position is a valid
    // one.
    const Item* odd = makeItem("odd", 6, "equipment/odd");
    pc->statsROD.backpack1[0] = odd;
    pc->statsROD.equipment[2] = sword;
    struct Case {
        int position;
        const char* why;
    };
    // Backpack positions run from 0 to 11, which makes 12 the first one past the end.
    const Case cases[] = {{3, "empty"}, {12, "past the backpack"}, {-1, "negative"}, {0, "type 6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto equipment = pc->statsROD.equipment;
        auto backpack = pc->statsROD.backpack1;
        auto skins = lookNames();
        // Emptied just before the call, so that the one expected line is this call's own.
        messages.clear();
        pc->EquipItem(c.position);
        EXPECT_EQ(pc->statsROD.equipment, equipment);
        EXPECT_EQ(pc->statsROD.backpack1, backpack);
        EXPECT_EQ(lookNames(), skins);
        EXPECT_EQ(messages.size(), 1u);
    }
}

TEST_F(Equipment, TheSticksLookComesOffOnlyWhenTheWeaponSlotChanges) {
    pc->statsROD.backpack1[0] = helmet;
    pc->EquipItem(0);
    EXPECT_EQ(copies(kStick), 1) << "a helmet leaves the stick in the hand";
    EXPECT_EQ(copies(kHelmet), 1);
    pc->statsROD.backpack1[0] = sword;
    pc->EquipItem(0);
    EXPECT_EQ(copies(kStick), 0);
    EXPECT_EQ(copies(kSword), 1);
}

TEST_F(Equipment, BonusesThatWouldTurnTheRangeUpsideDownRaiseTheMaximum) {
    // Bonuses of 12 and 0 on 10 to 15 would give 22 to 15. The minimum stands and the maximum is
    // raised to meet it at 22.
    const Item* heavy = makeItem("heavy", 2, "equipment/weapons/heavy", 0, 12, 0);
    pc->statsROD.backpack1[4] = heavy;
    pc->EquipItem(4);
    EXPECT_EQ(pc->statsROD.damageMin, 22);
    EXPECT_EQ(pc->statsROD.damageMax, 22);
}

TEST_F(Equipment, EquippingAndRefreshingPutOnlyMissingNamesOn) {
    *look->skinsToCombine = {"hero/body", kSword};
    pc->statsROD.backpack1[2] = sword;
    pc->EquipItem(2);
    EXPECT_EQ(copies(kSword), 1) << "a look that holds the name gets no second copy";
    // Set directly in the record, so the look lacks the helmet until the refresh sequence adds it.
    // The sword is already there and must not be added again.
    pc->statsROD.equipment[0] = helmet;
    pc->startSequence(pc->RefreshEquipmentSkin());
    // The refresh runs as a sequence over time; 0.2 s is enough for it to finish.
    run(0.2f);
    EXPECT_EQ(copies(kSword), 1);
    EXPECT_EQ(copies(kHelmet), 1) << "a missing name goes on";
}

TEST_F(Equipment, WeaponAndPictureNumbersOutsideTheirListsAreIgnoredWithOneLine) {
    // Two entries make 0 and 1 the valid numbers, so 2 and -1 lie just outside either end.
    pc->weaponsPath = {kStick, kSword};
    pc->IsWeaponEquipedNames = {"isStick", "isSword"};
    pc->EquipWeapon(1);
    // A valid number has to work first, or the unchanged look below would say nothing about the
    // bad ones.
    ASSERT_EQ(copies(kSword), 1);
    for (int bad : {2, -1}) {
        messages.clear();
        auto skins = lookNames();
        pc->EquipWeapon(bad);
        EXPECT_EQ(lookNames(), skins);
        EXPECT_EQ(messages.size(), 1u);
    }
    // The picture numbers end at 3. A refused one leaves the picture and actionButtonID at 0.
    for (int bad : {4, -1}) {
        messages.clear();
        pc->ActionButtonChange(bad);
        EXPECT_EQ(pictureShown(), 0);
        EXPECT_EQ(pc->actionButtonID, 0);
        EXPECT_EQ(messages.size(), 1u);
    }
}

// Each start wears what the run record holds and each save writes the look: ten of them in
// one data folder must leave the look file as long as the first one made it.
TEST(EquipmentStarts, TenHeroStartsLeaveTheLookFileTheSameLength) {
    // One data folder for all ten starts: one context, a fresh world for each start.
    test::TestContext context;
    log::setQuiet(true);
    loadContentRecords(context.content(), context.contentDir + "/records");
    // The records belong to the shared context, so this item outlives the worlds made in the loop.
    const Item* sword = context.content().get<Item>(38621);
    ASSERT_NE(sword, nullptr);
    std::vector<std::size_t> lengths;
    for (int start = 0; start < 10; ++start) {
        // Destroyed at the end of each pass, so the next start learns of this one through the
        // context and its data folder, not through old objects.
        World world(context);
        GameObject* hero = world.createObject("Hero");
        GameObject* figure = world.createObject("Figure", hero);
        auto* look = figure->addComponent<CombinedSkin>();
        auto* pc = hero->addComponent<PlayerController>();
        pc->combinedSkin = look;
        pc->isBattleScene = false;
        // Only the first start is seeded. The later ones have to take look and equipment from what
        // was saved, which is the path under test.
        if (start == 0) {
            // The first run wears the sword with a look saved holding it twice already.
            *look->skinsToCombine =
                splitSkinList(std::string(kDefaultSkinList) + ";" + kSword + ";" + kSword);
            pc->statsROD.equipment[2] = sword;
        }
        world.enterScene(hero);
        // Twelve frames let the start-up work happen before the save, so that names it adds to the
        // look reach the file.
        for (int f = 0; f < 12; ++f)
            world.runFrame(kFrame);
        pc->SaveToJson();
        std::string text;
        ASSERT_TRUE(files::readAllText(world.context().dataFolder().path(kSkinDataFile), text));
        lengths.push_back(text.size());
        // Start 1 is the first to load a saved look: the two copies seeded at start 0 must neither
        // be merged into one nor become three.
        if (start == 1) {
            EXPECT_EQ(std::count(look->skinsToCombine->begin(), look->skinsToCombine->end(), kSword), 2)
                << "a look saved with duplicates still loads as it was";
        }
    }
    // One more copy of a name in a later start would make its file longer than the first.
    for (std::size_t i = 1; i < lengths.size(); ++i)
        EXPECT_EQ(lengths[i], lengths[0]) << "start " << i;
}
