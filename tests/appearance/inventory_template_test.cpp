// The inventory template as the scenes use it: every list the screen needs is filled in slot
// order, and its controls take a player from the open control to a worn item and out again.
#include <gtest/gtest.h>

#include "appearance/player_info_manager.h"
#include "data/content_loader.h"
#include "engine/core/content_dir.h"
#include "engine/core/find_component.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "hero/player_controller.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InventoryTemplate : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world.testContext().loadGameContent(), 0);
        // The hero of a hub screen, with the screen's one line after it.
        auto scene = nlohmann::json::parse(R"({"objects": [
            {"name": "Portal"},
            {"template": "ui/hero_hud", "active": false},
            {"template": "heroes/hero", "components": [{"type": "PlayerController", "isBattleScene": false}]},
            {"template": "hub/inventory_screen"}]})");
        buildSceneObjects(world, scene, "test scene");
        world.runFrame(kFrame);
        screen = findComponent<PlayerInfoManager>(world);
        ASSERT_NE(screen, nullptr);
        hero = screen->hero();
        ASSERT_NE(hero, nullptr) << "the screen finds the hero by its tag";
    }
    void TearDown() override { world.clear(); }

    /// A press and release at the middle of the named control, through the pointer, so a
    /// control drawn under something else is not pressed; then frames for slides to arrive.
    void click(const std::string& name) {
        GameObject* o = world.find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        Vec2 at = UiRect::rectOf(*o).center();
        int clicks = 0;
        o->getComponent<Button>()->addListener([&clicks] { ++clicks; });
        pointer.pointerDown(world, at);
        pointer.pointerUp(world, at);
        EXPECT_EQ(clicks, 1) << name << " did not take the press";
        if (o->getComponent<Button>()) o->getComponent<Button>()->removeAllListeners();
        for (int f = 0; f < 30; ++f)
            world.runFrame(kFrame);
    }

    test::LogCapture logs;
    test::TestWorld world;
    UiInput pointer;
    PlayerInfoManager* screen = nullptr;
    PlayerController* hero = nullptr;
};

template <class T> int filled(const std::vector<Ref<T>>& list) {
    int n = 0;
    for (auto& r : list)
        n += r ? 1 : 0;
    return n;
}

} // namespace

TEST_F(InventoryTemplate, EveryListHoldsItsSlotsInOrder) {
    const PlayerInfoManager& s = *screen;
    EXPECT_EQ(filled(s.slotGraphic), 6);
    EXPECT_EQ(filled(s.equippedIcons), 6);
    EXPECT_EQ(filled(s.eQslotSelectedIcons), 6);
    EXPECT_EQ(filled(s.emptyEquipMarks), 6);
    EXPECT_EQ(filled(s.backpackInventory), 12);
    EXPECT_EQ(filled(s.inventoryIcons), 12);
    EXPECT_EQ(filled(s.inventorySlotSelectedIcons), 12);
    EXPECT_EQ(filled(s.equipmentBonuses), 3);
    EXPECT_EQ(filled(s.inventoryBonuses), 3);
    EXPECT_EQ(filled(s.backpackTabs), 3);
    for (int n = 1; n <= 12; ++n) {
        GameObject* slot = s.backpackInventory[static_cast<std::size_t>(n - 1)].get();
        EXPECT_EQ(slot->name, PlayerInfoManager::backpackSlotName(n));
        EXPECT_EQ(s.inventorySlotSelectedIcons[static_cast<std::size_t>(n - 1)]->parent(), slot);
        EXPECT_EQ(s.inventoryIcons[static_cast<std::size_t>(n - 1)]->gameObject().parent(), slot);
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.eQslotSelectedIcons[static_cast<std::size_t>(i)]->parent()->name,
                  "EquipSlot" + std::to_string(i));
    EXPECT_TRUE(s.avatarCombinedSkin);
    EXPECT_TRUE(s.equipButton);
    EXPECT_FALSE(screen->gameObject().activeInHierarchy()) << "the screen waits for its control";
}

// The path the built-in player takes in a battle: open, tap the found item, equip, close.
TEST_F(InventoryTemplate, APlayerOpensEquipsAFoundItemAndCloses) {
    const Item* sword = world.context().content().getPath<Item>("items/sword");
    ASSERT_NE(sword, nullptr);
    hero->statsROD.backpack1[2] = sword;
    click("InventoryButton");
    ASSERT_TRUE(screen->gameObject().activeInHierarchy());
    EXPECT_FALSE(screen->equipButton->gameObject().activeInHierarchy()) << "no detail panel before a tap";
    ASSERT_EQ(screen->firstFilledBackpackSlot(), 3);

    click(PlayerInfoManager::backpackSlotName(3));
    EXPECT_EQ(screen->selectedInventoryID, 3);
    EXPECT_EQ(screen->inventoryName->text, "Iron Sword");
    click("EquipButton");
    EXPECT_EQ(hero->statsROD.equipment[2].get(), sword);
    // The walking stick every hero starts with takes the sword's place in the backpack.
    ASSERT_TRUE(hero->statsROD.backpack1[2]);
    EXPECT_EQ(hero->statsROD.backpack1[2]->assetPath, "items/stick");

    click("EquipSlot2");
    EXPECT_TRUE(screen->isEquippedOpened);
    EXPECT_EQ(screen->equipmentName->text, "Iron Sword");
    click("BackpackTab3");
    EXPECT_EQ(screen->selectedBackpackID, 3);
    EXPECT_EQ(world.find(PlayerInfoManager::backpackSlotName(7)), nullptr) << "backpack 3 has six slots";
    click("CloseButton");
    EXPECT_FALSE(screen->gameObject().activeInHierarchy());
}
