// What lies in a level for the hero: gold, alatyr, healing rocks, perks, consumables, items
// and a weapon on the ground, walked into on the simulated clock.
#include "battle/ground_pickups.h"
#include "battle/item_pickups.h"
#include "battle/weapon_pickup.h"
#include "combat/weapon_manager.h"
#include "engine/serial/record_writer.h"
#include "engine/ui/world_label.h"
#include "tests/battle/level_fixture.h"

using namespace level_test;

using GroundPickups = LevelFixture;
using Offers = LevelFixture;
using GroundWeapon = LevelFixture;

// The amount goes onto the gold the hero already has, 4 + 15 = 19, and the object is destroyed, so
// walking over the same spot again leaves 19.
TEST_F(GroundPickups, GoldIsAddedOnceAndGone) {
    GameObject* gold = area("Gold", {0.0f, 0.0f});
    gold->addComponent<GoldPickUp>()->amount = 15.0f;
    // The Ref turns empty once its object is destroyed, which makes it usable after the touch; the
    // raw pointer is not.
    Ref<GameObject> ref(gold);
    enter(gold);
    pc->heroStats.numOfGold = 4.0f;
    stepTo({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(pc->heroStats.numOfGold, 19.0f);
    EXPECT_FALSE(ref);
    stepAway();
    stepTo({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(pc->heroStats.numOfGold, 19.0f) << "a second touch is impossible";
}

// The label is filled when the stone enters the scene, so its text can be checked before the hero
// comes near.
TEST_F(GroundPickups, AlatyrShowsItsAmountAndIsAddedOnce) {
    GameObject* stone = area("Alatyr", {0.0f, 0.0f});
    auto* label = world.createObject("Amount", stone)->addComponent<WorldLabel>();
    auto* alatyr = stone->addComponent<AlatyrPickUp>();
    alatyr->amount = 2.5f;
    // The label has to be linked before enter(), which is when the amount is written into it.
    alatyr->amountText = label;
    Ref<GameObject> ref(stone);
    enter(stone);
    EXPECT_EQ(label->text, "2.5 Alatyr");
    stepTo({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(pc->heroStats.numOfAlatyr, 2.5f);
    EXPECT_FALSE(ref);
}

TEST_F(GroundPickups, AHealingRockHealsFullyOnEveryTouchAndStays) {
    GameObject* rock = area("Rock", {0.0f, 0.0f});
    rock->addComponent<HealingRock>();
    enter(rock);
    for (int touch = 0; touch < 3; ++touch) {
        // Starts at 40, 50 and then 60, so each touch has to heal anew and full health left from
        // the last touch cannot pass.
        pc->statsROD.currentHealth = 40.0f + 10.0f * static_cast<float>(touch);
        stepTo({0.0f, 0.0f});
        EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, pc->statsROD.maxHealth) << "touch " << touch;
        // Only a new entry counts as a touch, so the hero has to leave the area before the next
        // round.
        stepAway();
    }
    EXPECT_FALSE(rock->removed());
}

// The first touch starts the countdown and the second must not restart it: if it did, the perk
// would still be there at 3.05 s.
TEST_F(GroundPickups, APerkHoversVanishesThreeSecondsAfterTheFirstTouchAndGivesNothing) {
    GameObject* perk = area("Perk", {0.0f, 0.0f});
    auto* anim = perk->addComponent<Animator>();
    anim->controllerPath = "../tests/battle/pickup_test_animator";
    perk->addComponent<PerkPickup>();
    Ref<GameObject> ref(perk);
    enter(perk);
    EXPECT_TRUE(anim->getBool("isHover"));
    // Health, armor and maximum are noted before the touch, to show at the end that the perk
    // changed none of them.
    int health = pc->health, armor = pc->armor;
    float max = pc->statsROD.maxHealth;
    stepTo({0.0f, 0.0f});
    // stepTo has already let time pass, so the moment of the touch is put 0.1 s back; the limits
    // of 2.9 and 3.05 s leave room for that estimate.
    double touched = world.time.time - 0.1;
    EXPECT_TRUE(anim->getBool("isBoon"));
    stepAway();
    stepTo({0.0f, 0.0f}); // a second touch within the 3 s changes nothing
    while (world.time.time - touched < 2.9)
        frame();
    EXPECT_TRUE(ref);
    while (world.time.time - touched < 3.05)
        frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(pc->health, health);
    EXPECT_EQ(pc->armor, armor);
    EXPECT_FLOAT_EQ(pc->statsROD.maxHealth, max);
}

// Walking in only makes the offer; the key press takes it. The honey's 40 is added to both values:
// health 250 + 40 = 290 and maximum 300 + 40 = 340.
TEST_F(Offers, AConsumableRaisesTheMaximumAndHealsByItsHealth) {
    const Item* honey = makeItem("honey", 5, "", 40);
    GameObject* jar = area("Jar", {0.0f, 0.0f});
    jar->addComponent<pickupConsumable>()->item = honey;
    Ref<GameObject> ref(jar);
    enter(jar);
    pc->statsROD.currentHealth = 250.0f;
    pc->statsROD.maxHealth = 300.0f;
    stepTo({0.0f, 0.0f});
    // An offer shows in three places that must agree: the action number, the picture and the
    // object itself. Taking it clears all three.
    EXPECT_EQ(pc->fireID, 3);
    EXPECT_EQ(pictureShown(), 1);
    EXPECT_EQ(pc->itemToPickup.get(), jar);
    tap("<Keyboard>/space");
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 290.0f);
    EXPECT_FLOAT_EQ(pc->statsROD.maxHealth, 340.0f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pc->itemToPickup);
    EXPECT_EQ(pc->fireID, 0);
    EXPECT_EQ(pictureShown(), 0);
}

// With the areas centred at -0.5 and 0.5, standing at -1.2 is 0.7 from the jar and 1.7 from the
// helmet; at 0 both are 0.5 away, and at 1.2 the distances are swapped.
TEST_F(Offers, TheLastOneEnteredIsOfferedAndLeavingEitherClearsTheOffer) {
    const Item* honey = makeItem("honey", 5, "", 40);
    const Item* helmet = makeItem("helmet", 0, "equipment/helmets/helmet_set_1");
    GameObject* jar = area("Jar", {-0.5f, 0.0f});
    jar->addComponent<pickupConsumable>()->item = honey;
    GameObject* cap = area("Helmet", {0.5f, 0.0f});
    cap->addComponent<PickupItem>()->item = helmet;
    enter(jar);
    enter(cap);
    stepTo({-1.2f, 0.0f}); // inside the jar's reach only
    EXPECT_EQ(pc->itemToPickup.get(), jar);
    EXPECT_EQ(pc->fireID, 3);
    stepTo({0.0f, 0.0f}); // now inside both: the helmet came last
    EXPECT_EQ(pc->itemToPickup.get(), cap);
    EXPECT_EQ(pc->fireID, 1);
    stepTo({1.2f, 0.0f}); // out of the jar, still by the helmet
    // Leaving the jar clears the offer even though it was the helmet's. The hero never left the
    // helmet's area, so no new entry brings that offer back.
    EXPECT_FALSE(pc->itemToPickup);
    EXPECT_EQ(pc->fireID, 0);
    EXPECT_EQ(pictureShown(), 0);
}

TEST_F(Offers, APressAndItsReleaseTakeOnePickupOnce) {
    // Two jars on one spot: the press drinks the one offered; the release, which runs the
    // action again, finds the offer gone and drinks nothing more.
    const Item* honey = makeItem("honey", 5, "", 40);
    for (const char* name : {"JarA", "JarB"}) {
        GameObject* jar = area(name, {0.0f, 0.0f});
        jar->addComponent<pickupConsumable>()->item = honey;
        enter(jar);
    }
    // One jar gives 340 and 140; a second one drunk on the release would give 380 and 180.
    pc->statsROD.maxHealth = 300.0f;
    pc->statsROD.currentHealth = 100.0f;
    freezeStamina(100.0f);
    stepTo({0.0f, 0.0f});
    // Press and release land in one frame: both dispatches see the consumable offer.
    press("<Keyboard>/space");
    release("<Keyboard>/space");
    frame();
    run(0.1f);
    EXPECT_FLOAT_EQ(pc->statsROD.maxHealth, 340.0f);
    EXPECT_FLOAT_EQ(pc->statsROD.currentHealth, 140.0f);
    // Counts jars still in play, since either of the two may have been the one offered.
    int jarsLeft = 0;
    for (auto& o : world.objects())
        jarsLeft += !o->removed() && o->getComponent<pickupConsumable>() ? 1 : 0;
    EXPECT_EQ(jarsLeft, 1);

    // Items: the press takes one, the release swings at nothing.
    const Item* helmet = makeItem("helmet", 0, "equipment/helmets/helmet_set_1");
    for (const char* name : {"CapA", "CapB"}) {
        GameObject* cap = area(name, {4.0f, 0.0f});
        cap->addComponent<PickupItem>()->item = helmet;
        enter(cap);
    }
    // The hero still stands in the remaining jar's area. Leaving it first means that the offer at
    // 4.0 comes from the helmets alone.
    stepAway();
    stepTo({4.0f, 0.0f});
    tap("<Keyboard>/space");
    EXPECT_EQ(pc->statsROD.equipment[0].get(), helmet);
    int carried = 0;
    // The first helmet is worn, so a filled backpack slot would mean that the release took the
    // second.
    for (auto& r : pc->statsROD.backpack1)
        carried += r ? 1 : 0;
    EXPECT_EQ(carried, 0) << "the second helmet was not taken by the release";
}

TEST_F(Offers, TakingWithNothingOrSomethingElseInReachDoesNothing) {
    GameObject* plain = world.createObject("Plain");
    enter(plain);
    struct Case {
        int fireID;
        bool withObject;
    };
    // Each action number is tried with no object and with one that has no pickup component, so
    // both the empty and the wrong target must be tolerated.
    for (Case c :
         {Case{1, false}, Case{1, true}, Case{3, false}, Case{3, true}, Case{4, false}, Case{4, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "fireID " << c.fireID << (c.withObject ? " plain object" : " empty"));
        pc->fireID = c.fireID;
        // Both references are set alike, so the case holds whichever of them the action reads.
        pc->itemToPickup.reset(c.withObject ? plain : nullptr);
        pc->itemToUse.reset(c.withObject ? plain : nullptr);
        // Comparing the whole record as JSON catches a change in any field that is written out,
        // without naming them.
        auto record = serial::toJson(pc->statsROD);
        pc->Fire();
        run(0.05f);
        EXPECT_EQ(serial::toJson(pc->statsROD), record);
        EXPECT_FALSE(plain->removed());
    }
}

// The pickup takes its numbers and picture from the weapon object as it enters the scene. The
// hero's coming and going opens and closes the popup, and PickupItem then breaks the weapon.
TEST_F(GroundWeapon, ItsPopupOpensByItAndBreakingItTakesTheFirstTwoRunes) {
    GameObject* weaponObj = world.createObject("Axe");
    auto* weapon = weaponObj->addComponent<WeaponManager>();
    weapon->wpnDamage = 30.0f;
    weapon->wpnSpeed = 1.2f;
    weapon->attackCooldown = 0.8f;
    auto* weaponPicture = weaponObj->addComponent<SpriteRenderer>();
    weaponPicture->sprite = "art/axe.png";
    weapon->spriteRenderer = weaponPicture;
    // The weapon is inactive, so the pickup has to read its components without the object being in
    // play.
    weaponObj->setActive(false);
    enter(weaponObj);

    GameObject* spot = area("GroundWeapon", {0.0f, 0.0f});
    auto* wp = spot->addComponent<WeaponPickup>();
    GameObject* graphic = world.createObject("Graphic", spot);
    wp->itemSpriteRenderer = graphic->addComponent<SpriteRenderer>();
    wp->itemGraphic = graphic;
    GameObject* popup = world.createObject("Popup", spot);
    popup->setActive(false);
    wp->logPopup = popup;
    std::vector<Ref<GameObject>> runes;
    for (int i = 0; i < 3; ++i) {
        // The same Ref goes into the local list and the pickup's, so the test can still ask about
        // each rune after the weapon is broken.
        runes.emplace_back(world.createObject("Rune" + std::to_string(i), spot));
        wp->runes.push_back(runes.back());
    }
    wp->item = weaponObj;
    enter(spot);
    EXPECT_FLOAT_EQ(wp->wpnDamage, 30.0f);
    EXPECT_FLOAT_EQ(wp->wpnSpeed, 1.2f);
    EXPECT_FLOAT_EQ(wp->wpnCooldown, 0.8f);
    EXPECT_EQ(wp->itemSpriteRenderer->sprite, "art/axe.png");

    stepTo({0.0f, 0.0f});
    EXPECT_TRUE(popup->activeSelf());
    stepAway();
    EXPECT_FALSE(popup->activeSelf());
    stepTo({0.0f, 0.0f});
    // The popup can also be closed while the hero is still standing in the area.
    wp->ClosePopup();
    EXPECT_FALSE(popup->activeSelf());

    int health = pc->health;
    wp->PickupItem();
    EXPECT_EQ(count("weapon destroyed"), 1);
    // Of the three runes the first two in list order go and the third stays; the popup and the
    // graphic go with them.
    EXPECT_FALSE(runes[0]);
    EXPECT_FALSE(runes[1]);
    EXPECT_TRUE(runes[2]);
    EXPECT_FALSE(wp->logPopup);
    EXPECT_FALSE(wp->itemGraphic);
    EXPECT_EQ(pc->health, health) << "the ground weapon gives nothing";
}

// With a single rune in the list, breaking must stop at its end instead of reaching for a second.
TEST_F(GroundWeapon, WithOneRuneTheOneThereBreaksAndOneLineSaysSo) {
    GameObject* spot = area("GroundWeapon", {0.0f, 0.0f});
    auto* wp = spot->addComponent<WeaponPickup>();
    Ref<GameObject> rune(world.createObject("Rune", spot));
    wp->runes = {rune};
    enter(spot);
    wp->PickupItem();
    EXPECT_FALSE(rune);
    EXPECT_EQ(count("weapon destroyed"), 1);
    // This counts the whole log, so any extra line written while entering or breaking fails here.
    EXPECT_EQ(messages.size(), 2u);
}
