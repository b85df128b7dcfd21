// The level pieces as the content wires them: every link a template names reaches the
// component its code needs, so a renamed child or a missing item shows here and not in play.
#include <gtest/gtest.h>

#include "battle/ground_pickups.h"
#include "battle/item_pickups.h"
#include "battle/spawn.h"
#include "battle/weapon_pickup.h"
#include "data/content_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/button.h"
#include "hero/player_controller.h"
#include "hub/alatyr_manager.h"
#include "hub/chest_manager.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Builds single content templates in a test world and follows the links on their components to see
// that they reach the right objects, items and buttons. The fixture loads the game content first;
// make() then puts a template in the world and runs one frame, so components have started before a
// test looks at them. Log lines are sorted into plain messages and warnings as they arrive, and
// tests read those lists as evidence too. The world has to be cleared while the capture is still
// in place, and the capture removed before the fixture goes.
class LevelPieces : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        log::setCapture(
            [this](std::string_view m, bool warn) { (warn ? warnings : messages).emplace_back(m); });
        ASSERT_EQ(world.testContext().loadGameContent(), 0);
    }
    void TearDown() override {
        // Clearing comes first so that anything logged while objects go away still lands in live
        // lists; the capture lambda holds this fixture's pointer and must not outlive it.
        world.clear();
        log::setCapture(nullptr);
    }
    GameObject* make(const std::string& path) {
        GameObject* o = world.instantiate(path, {0.0f, 0.0f});
        // One 60 Hz frame lets first-frame work happen; the ground weapon's damage, for one, is
        // copied only then.
        world.runFrame(1.0f / 60.0f);
        return o;
    }

    test::TestWorld world;
    std::vector<std::string> messages, warnings;
};

} // namespace

TEST_F(LevelPieces, TheChestNamesSevenFixedRewardsItsDropListsAndItsSpots) {
    GameObject* o = make("rewards/chest");
    ASSERT_NE(o, nullptr);
    auto* cm = o->getComponent<ChestManager>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->chestGO.get(), o);
    EXPECT_NE(cm->animator.get(), nullptr);
    EXPECT_GT(cm->dropDelay, 0.0f);
    // The size is asserted before the loop because the indexes 0 to 6 are used unguarded, here and
    // in the picture test's dropDefined[2].
    ASSERT_EQ(cm->dropDefined.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Item* it = cm->dropDefined[i].get();
        ASSERT_NE(it, nullptr);
        // The third opening drops a consumable (no look of its own); the others wear on the hero.
        EXPECT_EQ(it->skinPhrase.empty(), i == 2);
    }
    EXPECT_EQ(cm->dropDefined[0].id(), 38621) << "the first chest gives the sword";
    ASSERT_FALSE(cm->drop.empty());
    for (auto& it : cm->drop) {
        ASSERT_TRUE(it);
        EXPECT_GE(it->itemType, 0);
        EXPECT_LE(it->itemType, 5);
        EXPECT_FALSE(it->skinPhrase.empty()) << it->assetPath;
    }
    ASSERT_EQ(cm->dropConsumable.size(), 3u);
    for (auto& it : cm->dropConsumable) {
        ASSERT_TRUE(it);
        EXPECT_GT(it->health, 0);
    }
    // The three lists run in parallel: index i in dataConsumable must be the component that sits
    // on object i of spawnPointsConsumable, which the loop checks by address.
    ASSERT_EQ(cm->spawnPoints.size(), 3u);
    ASSERT_EQ(cm->spawnPointsConsumable.size(), 3u);
    ASSERT_EQ(cm->dataConsumable.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(cm->spawnPoints[i]);
        EXPECT_FALSE(cm->spawnPoints[i]->gameObject().activeSelf()) << "hidden until the drop";
        ASSERT_TRUE(cm->dataConsumable[i]);
        EXPECT_EQ(&cm->dataConsumable[i]->gameObject(), cm->spawnPointsConsumable[i].get());
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(LevelPieces, ADroppedItemShowsItsOwnPicture) {
    GameObject* o = make("rewards/chest");
    auto* cm = o->getComponent<ChestManager>();
    PickupItem* spot = cm->spawnPoints[0].get();
    // The item goes in before the spot is switched on, and no frame runs afterwards, so the figure
    // must wear the item's skin by the time activation returns.
    spot->item = cm->dropDefined[0];
    spot->gameObject().setActive(true);
    auto* figure = spot->gameObject().getComponentInChildren<SkeletonFigure>();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->skeleton()->skin(), nullptr);
    EXPECT_EQ(figure->skeleton()->skin()->name(), "equipment/weapons/sword");
    pickupConsumable* jar = cm->dataConsumable[0].get();
    // Entry 2 is the consumable, whose skinPhrase is empty, so its figure is matched by the item's
    // icon instead.
    jar->item = cm->dropDefined[2];
    jar->gameObject().setActive(true);
    auto* jarFigure = jar->gameObject().getComponentInChildren<SkeletonFigure>();
    ASSERT_NE(jarFigure->skeleton()->skin(), nullptr);
    EXPECT_EQ(jarFigure->skeleton()->skin()->name(), cm->dropDefined[2]->icon);
}

TEST_F(LevelPieces, TheDigSpotSwapsTheHudsPicturesAndHidesThreeSplinters) {
    // The HUD goes in first so that its ActionDig and ActionSwing objects exist when the dig spot
    // has its first frame.
    make("ui/hero_hud");
    GameObject* o = make("props/dig_spot");
    auto* spot = o->getComponent<AlatyrManager>();
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(spot->digButton);
    ASSERT_TRUE(spot->wpnButton);
    EXPECT_EQ(spot->digButton->name, "ActionDig");
    EXPECT_EQ(spot->wpnButton->name, "ActionSwing");
    EXPECT_NE(spot->animator.get(), nullptr);
    ASSERT_EQ(spot->alatyrSplinter.size(), 3u);
    for (auto& s : spot->alatyrSplinter) {
        ASSERT_TRUE(s);
        EXPECT_NE(s->getComponent<AlatyrPickUp>(), nullptr);
        EXPECT_FALSE(s->activeSelf());
    }
}

TEST_F(LevelPieces, TheGroundWeaponsPopupButtonsReachTheWeapon) {
    GameObject* o = make("pickups/ground_weapon");
    auto* wp = o->getComponent<WeaponPickup>();
    ASSERT_NE(wp, nullptr);
    EXPECT_FLOAT_EQ(wp->wpnDamage, 30.0f) << "copied from its weapon on the first frame";
    ASSERT_EQ(wp->runes.size(), 3u);
    ASSERT_TRUE(wp->logPopup);
    // The popup is switched on by hand because the clicks are tested, not the way it opens. No
    // frame runs between a click and its check, so the button bindings must act at once.
    wp->logPopup->setActive(true);
    auto* close = wp->logPopup->findChild("CloseButton")->getComponent<Button>();
    auto* breakIt = wp->logPopup->findChild("BreakButton")->getComponent<Button>();
    ASSERT_NE(close, nullptr);
    ASSERT_NE(breakIt, nullptr);
    close->click();
    EXPECT_FALSE(wp->logPopup->activeSelf());
    wp->logPopup->setActive(true);
    breakIt->click();
    // The exact count of one shows that the break button is bound once; a second binding would log
    // the line again.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "weapon destroyed"), 1);
    EXPECT_FALSE(wp->runes[0]);
    EXPECT_FALSE(wp->runes[1]);
    // Breaking takes the first two rune links and leaves the third, so a change to which runes are
    // lost shows here.
    EXPECT_TRUE(wp->runes[2]);
}

TEST_F(LevelPieces, TheHeroFindsItsFourActionPicturesOnTheAttackButton) {
    make("ui/hero_hud");
    GameObject* o = make("heroes/hero");
    auto* pc = o->getComponent<PlayerController>();
    ASSERT_EQ(pc->actionButtons.size(), 4u);
    const char* names[] = {"ActionSwing", "ActionTake", "ActionPortal", "ActionDig"};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(pc->actionButtons[i]) << names[i];
        EXPECT_EQ(pc->actionButtons[i]->name, names[i]);
        // Only index 0, the swing, starts active; the other three pictures share the same
        // FireButton parent and wait hidden.
        EXPECT_EQ(pc->actionButtons[i]->activeSelf(), i == 0);
        EXPECT_EQ(pc->actionButtons[i]->parent()->name, "FireButton");
    }
}

TEST_F(LevelPieces, ThePortalIsTaggedAndDark) {
    GameObject* o = make("props/portal");
    EXPECT_EQ(o->tag, "Portal");
    auto* s = o->getComponent<Spawn>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isTeleportActive);
    ASSERT_NE(s->animator.get(), nullptr);
    EXPECT_FALSE(s->animator->getBool("isActive"));
}
