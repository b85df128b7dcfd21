// Reward chests: the opening, the order of the fixed rewards, the random ones, the counter
// file, the lit portal, and what a broken scene or file does to them.
#include <map>
#include <set>

#include "battle/item_pickups.h"
#include "battle/spawn.h"
#include "data/save_files.h"
#include "data/save_io.h"
#include "hub/chest_manager.h"
#include "tests/battle/level_fixture.h"

using namespace level_test;

namespace {

// Opens reward chests in a level with a hero and a portal and checks the drop that follows after a
// delay. Opening starts the wait; at its end the chest reads the counter file, picks a fixed or a
// random reward, shows it on a hidden spot, lights the portal and saves the counter. The counter
// lives in the data folder, not in the chest, so a test can replace the chest and go on with the
// same sequence. Tests must let the drop delay run out before they look at rewards.
constexpr float kDropDelay = 1.5f;
// The same number of item spots and jar spots, and a chest drops one reward, so a fresh chest has
// a free spot of either kind.
constexpr int kSpots = 3;

// Builds on the level fixture's hero and input. The portal is made once per test, while
// makeChest() may be called again for each opening.
class Chests : public LevelFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first, since the items and the portal below need its world.
        LevelFixture::SetUp();
        // Seven fixed rewards. The one at index 2 has type 5, as the random jars do, while i % 5
        // keeps the others between 0 and 4, so exactly one fixed reward is a consumable.
        for (int i = 0; i < 7; ++i)
            defined.push_back(
                i == 2 ? makeItem("defined2", 5, "", 40)
                       : makeItem("defined" + std::to_string(i), i % 5, "look/" + std::to_string(i)));
        randomItems = {makeItem("randomA", 1, "look/a"), makeItem("randomB", 3, "look/b")};
        randomJars = {makeItem("jarA", 5, "", 10), makeItem("jarB", 5, "", 20), makeItem("jarC", 5, "", 30)};
        GameObject* p = area("Portal", {6.0f, 0.0f}, 0.9f);
        p->tag = "Portal";
        p->addComponent<Animator>()->controllerPath = "../tests/battle/pickup_test_animator";
        spawn = p->addComponent<Spawn>();
        enter(p);
    }

    /// A closed chest at the origin with three hidden item spots and three hidden jar spots.
    ChestManager* makeChest() {
        // The earlier chest is removed so that two never share the origin. The counter file stays,
        // which is what makes the new chest continue the sequence.
        if (chestObj) world.destroy(chestObj);
        chestObj = area("Chest", {0.0f, 0.0f});
        auto* anim = chestObj->addComponent<Animator>();
        anim->controllerPath = "../tests/battle/pickup_test_animator";
        chest = chestObj->addComponent<ChestManager>();
        chest->dropDelay = kDropDelay;
        for (int i = 0; i < kSpots; ++i) {
            // The three columns lie at x = -1.6, 0 and 1.6, with item spots above the chest and
            // jar spots below it.
            float x = -1.6f + 1.6f * static_cast<float>(i);
            GameObject* spot = world.createObject("ItemSpot" + std::to_string(i), chestObj);
            spot->transform.localPosition = {x, 1.6f};
            spot->addComponent<CircleCollider2D>()->isTrigger = true;
            chest->spawnPoints.emplace_back(spot->addComponent<PickupItem>());
            spot->setActive(false);
            GameObject* jar = world.createObject("JarSpot" + std::to_string(i), chestObj);
            jar->transform.localPosition = {x, -1.6f};
            jar->addComponent<CircleCollider2D>()->isTrigger = true;
            // The pickup and its object go into two lists at the same index, so entry i of both
            // means the same jar spot and they must be filled together.
            chest->dataConsumable.emplace_back(jar->addComponent<pickupConsumable>());
            chest->spawnPointsConsumable.emplace_back(jar);
            jar->setActive(false);
        }
        for (const Item* d : defined)
            chest->dropDefined.emplace_back(d);
        for (const Item* d : randomItems)
            chest->drop.emplace_back(d);
        for (const Item* d : randomJars)
            chest->dropConsumable.emplace_back(d);
        // The chest enters the level after its lists are filled, so it never runs a frame half
        // wired.
        enter(chestObj);
        return chest;
    }
    /// The hero walks to the chest, presses the action button and waits for the drop.
    void openAndWait() {
        // The hero has to stand in the area before the press, as that is what makes the button
        // open the chest. The extra 0.1 s carries the run past the drop, and stepping away lets
        // the next chest at the origin be entered afresh.
        stepTo({0.0f, 0.0f});
        tap("<Keyboard>/space");
        run(kDropDelay + 0.1f);
        stepAway();
    }
    /// The spots of `chestObj` that show now: item spots and jar spots.
    std::vector<GameObject*> shownSpots() const {
        std::vector<GameObject*> out;
        // The spots are the chest's direct children and start switched off, so an active one is a
        // spot that a drop has shown.
        for (GameObject* c : chestObj->children())
            if (c->activeSelf()) out.push_back(c);
        return out;
    }
    int counterFile() const {
        Chest c;
        // A number that no test expects, so a load that changes nothing cannot pass for a real
        // count.
        c.numOfCollected = -99;
        loadSaveRecord(world.context(), kChestDataFile, c);
        return c.numOfCollected;
    }
    void writeCounter(int n) {
        Chest c;
        c.numOfCollected = n;
        // A failed ASSERT here leaves this helper but not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(saveSaveRecord(world.context(), kChestDataFile, c));
    }

    std::vector<const Item*> defined, randomItems, randomJars;
    Spawn* spawn = nullptr;
    GameObject* chestObj = nullptr;
    ChestManager* chest = nullptr;
};

} // namespace

TEST_F(Chests, TheFirstOpeningOnAFreshInstallCreatesTheCounterAndDropsTheFirstReward) {
    makeChest();
    stepTo({0.0f, 0.0f});
    // Standing at the chest is an offer in three parts: the action the button will run, the
    // picture on it and the object it acts on.
    EXPECT_EQ(pc->fireID, 4);
    EXPECT_EQ(pictureShown(), 1);
    EXPECT_EQ(pc->itemToUse.get(), chestObj);
    tap("<Keyboard>/space");
    EXPECT_TRUE(chest->hasbeenOpened);
    EXPECT_TRUE(chestObj->getComponent<Animator>()->getBool("chest_first_opening"));
    run(kDropDelay + 0.1f);
    const std::vector<std::string> fileLines{"No Json to load", "Json ChestData is created",
                                             "Json ChestData is loaded"};
    // The whole log is compared, so the order counts too: the missing file is noticed, then
    // created, then loaded.
    EXPECT_EQ(messages, fileLines);
    auto shown = shownSpots();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_NE(shown[0]->getComponent<PickupItem>(), nullptr) << "an item spot";
    EXPECT_EQ(shown[0]->getComponent<PickupItem>()->item.get(), defined[0]);
    // The used spot leaves the chest's list, 3 - 1 = 2, so it cannot be drawn again for another
    // reward.
    EXPECT_EQ(chest->spawnPoints.size(), static_cast<std::size_t>(kSpots - 1));
    EXPECT_EQ(counterFile(), 1);
    std::string text;
    ASSERT_TRUE(files::readAllText(world.context().dataFolder().path(kChestDataFile), text));
    // Compares the raw text, which pins the key's name and the compact layout that other saves on
    // disk must match.
    EXPECT_EQ(text, "{\"numOfCollected\":1}");
}

TEST_F(Chests, SevenOpeningsDropTheFixedRewardsInOrderThenTheCounterStaysAtSeven) {
    // Ten new chests share one counter file. Openings 1 to 7 must give the fixed rewards at index
    // 0 to 6, and 8 to 10 draw at random.
    for (int opening = 0; opening < 10; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening + 1);
        makeChest();
        openAndWait();
        if (opening < 7) {
            EXPECT_EQ(chest->lastDrop(), defined[static_cast<std::size_t>(opening)]);
            EXPECT_EQ(chest->lastDropWasConsumable(), opening == 2) << "only the third is a consumable";
        } else {
            ASSERT_NE(chest->lastDrop(), nullptr);
            // Either kind may be drawn, so the chest is asked which it was and the reward is
            // looked up in that list alone.
            const auto& pool = chest->lastDropWasConsumable() ? randomJars : randomItems;
            EXPECT_NE(std::find(pool.begin(), pool.end(), chest->lastDrop()), pool.end());
        }
        // The counter follows the openings up to 7 and stops: the fourth leaves min(4, 7) = 4 and
        // the tenth min(10, 7) = 7.
        EXPECT_EQ(counterFile(), std::min(opening + 1, 7));
    }
}

TEST_F(Chests, ThePortalLightsWithTheDropAndNotBefore) {
    makeChest();
    stepTo({0.0f, 0.0f});
    // The clock is read right before Fire() is called directly. A key press would need frames of
    // its own and blur the moment of opening.
    double opened = world.time.time;
    pc->Fire();
    // Stops about 0.05 s short of the drop, near 1.45 s, where nothing may show yet; the second
    // loop ends just past it, near 1.55 s.
    while (world.time.time - opened < kDropDelay - 0.05)
        frame();
    EXPECT_FALSE(spawn->isTeleportActive);
    EXPECT_TRUE(shownSpots().empty());
    while (world.time.time - opened < kDropDelay + 0.05)
        frame();
    EXPECT_TRUE(spawn->isTeleportActive);
    EXPECT_TRUE(spawn->gameObject().getComponent<Animator>()->getBool("isActive"));
    EXPECT_EQ(shownSpots().size(), 1u);
}

TEST_F(Chests, AnOpenedChestSwitchesOffAndLeavesNoOfferBehind) {
    makeChest();
    stepTo({0.0f, 0.0f});
    tap("<Keyboard>/space");
    run(kDropDelay + 0.1f);
    // The hero still stands in the chest's area, which is switched off without a leave.
    EXPECT_FALSE(pc->itemToUse);
    EXPECT_EQ(pc->fireID, 0);
    EXPECT_EQ(pictureShown(), 0);
    EXPECT_FALSE(chestObj->getComponent<CircleCollider2D>()->enabled());
    // Pressing again opens nothing and drops nothing more.
    pc->fireID = 4;
    // The offer is put back by hand, because the opened chest has withdrawn it. This way the chest
    // itself has to refuse the second opening.
    pc->itemToUse = chestObj;
    pc->Fire();
    run(kDropDelay + 0.1f);
    EXPECT_EQ(shownSpots().size(), 1u);
    EXPECT_EQ(counterFile(), 1);
}

TEST_F(Chests, RandomConsumablesComeFromTheWholeList) {
    std::set<const Item*> seen;
    // A counter of 7 means the fixed rewards are used up, so each opening below draws at random.
    writeCounter(7);
    // Sixty openings are the upper limit; the loop ends as soon as each of the three jars has been
    // seen.
    for (int opening = 0; opening < 60 && seen.size() < 3; ++opening) {
        makeChest();
        chest->drop.clear(); // item draws drop nothing; only consumable draws count here
        chest->OpenChest();
        run(kDropDelay + 0.05f);
        if (chest->lastDrop()) seen.insert(chest->lastDrop());
    }
    EXPECT_EQ(seen.size(), 3u) << "the last consumable of the list can drop too";
}

TEST_F(Chests, EmptyRewardListsDropNothingButTheOpeningGoesOn) {
    // Past the fixed rewards again, so the chest has to draw from the two emptied lists. Several
    // rounds are run because the kind of draw varies.
    writeCounter(7);
    for (int opening = 0; opening < 6; ++opening) {
        makeChest();
        chest->drop.clear();
        chest->dropConsumable.clear();
        warnings.clear();
        chest->OpenChest();
        run(kDropDelay + 0.05f);
        EXPECT_EQ(chest->lastDrop(), nullptr);
        EXPECT_TRUE(shownSpots().empty());
        // One line per opening, whichever of the two lists was asked.
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(spawn->isTeleportActive);
        EXPECT_FALSE(chestObj->getComponent<CircleCollider2D>()->enabled());
        // With nothing dropped the counter still stays at its end value of 7.
        EXPECT_EQ(counterFile(), 7);
    }
}

TEST_F(Chests, ACounterOutsideTheTableCountsAsItsNearestEnd) {
    struct Case {
        int stored;
        bool fixedFirst; // dropDefined[0]; otherwise a random reward
        int after;
    };
    // A stored -3 counts as 0, so the first fixed reward drops and 1 is saved. A stored 12 counts
    // as 7, so the draw is random and 7 is saved, which also repairs the file.
    for (Case c : {Case{-3, true, 1}, Case{12, false, 7}}) {
        SCOPED_TRACE(c.stored);
        writeCounter(c.stored);
        makeChest();
        chest->OpenChest();
        run(kDropDelay + 0.05f);
        if (c.fixedFirst)
            EXPECT_EQ(chest->lastDrop(), defined[0]);
        else
            EXPECT_NE(chest->lastDrop(), nullptr);
        EXPECT_EQ(counterFile(), c.after);
    }
}

TEST_F(Chests, WithoutAPortalTheOpeningLogsAndGoesOn) {
    // Removed before the chest is made, so there is no portal at any point of the opening.
    world.destroy(&spawn->gameObject());
    makeChest();
    warnings.clear();
    chest->OpenChest();
    run(kDropDelay + 0.05f);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(chest->lastDrop(), defined[0]);
    EXPECT_EQ(counterFile(), 1);
}

TEST_F(Chests, TheCounterIsReadAtTheDrop) {
    writeCounter(0);
    makeChest();
    chest->OpenChest();
    run(kDropDelay / 2);
    // Written at 0.75 s, between the opening and the drop at 1.5 s. Had the chest kept the 0 from
    // its opening, defined[0] would drop and 1 be saved; reading at the drop gives defined[4] and
    // saves 5.
    writeCounter(4); // another chest of the same level dropped meanwhile
    run(kDropDelay / 2 + 0.05f);
    EXPECT_EQ(chest->lastDrop(), defined[4]);
    EXPECT_EQ(counterFile(), 5);
}

TEST_F(Chests, ACounterFileThatCannotBeMadeIsTriedOnceAndTheOpeningCompletes) {
    // The data folder lies under a plain file, so nothing can be written there.
    ASSERT_TRUE(files::writeAllText(world.context().dataFolder().path("/blocker"), "x"));
    // The new folder's path runs through a plain file, so creating it fails however often it is
    // tried.
    world.context().dataFolder().set(world.context().dataFolder().path("/blocker"));
    makeChest();
    messages.clear();
    warnings.clear();
    chest->OpenChest();
    run(kDropDelay + 0.05f);
    // One line means the chest did not keep retrying the load after the creation failed.
    EXPECT_EQ(count("No Json to load"), 1);
    EXPECT_EQ(count("Json ChestData is created"), 0);
    EXPECT_EQ(chest->lastDrop(), defined[0]);
    // Without a readable file the count starts at 0, which is why the first fixed reward drops and
    // the chest's own record ends at 1.
    EXPECT_EQ(chest->chest.numOfCollected, 1) << "counted in memory";
    EXPECT_TRUE(spawn->isTeleportActive);
    EXPECT_EQ(warnings.size(), 2u) << "the failed creation and the failed save";
}

TEST_F(Chests, AFixedListShorterThanSevenDropsNothingAtTheMissingOpening) {
    writeCounter(5);
    makeChest();
    // Five entries cover index 0 to 4, while a counter of 5 asks for index 5. The chest logs the
    // gap and does not fall back to a random reward.
    chest->dropDefined.resize(5);
    warnings.clear();
    chest->OpenChest();
    run(kDropDelay + 0.05f);
    EXPECT_EQ(chest->lastDrop(), nullptr);
    EXPECT_EQ(warnings.size(), 1u);
    // The empty opening still counts, so the next chest moves on and does not stick at the gap.
    EXPECT_EQ(counterFile(), 6);
}
