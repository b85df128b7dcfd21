// The inventory screen: the hero's six equipment slots, the slots of one backpack, a detail
// panel for the selected equipment piece and one for the selected backpack item, an avatar
// that wears the hero's look, and the control that moves a backpack item into its slot.
// One template (templates/hub/inventory) serves "Menu", "Home" and the battle's info panel.
//
// Numbering: equipment slots count from 0 (the item type); backpack slots count from 1 in
// `selectedInventoryID` and in the slot controls, so slot n is entry n - 1 of the backpack,
// of `inventoryIcons` and of `inventorySlotSelectedIcons`.
//
// Lifecycle:
//   1. Each activation: the equipment slots are refreshed and the avatar takes the hero's very
//      list of skin names (later changes of the look show at its next refresh).
//   2. The first frame: backpack 1 is shown and no equipment slot is selected.
//   Both wait until the hero has read its files (PlayerController::filesRead), so the screen
//   shows the saved hero whatever the order of objects in the scene.
// Nothing here writes a file: equipping changes the run record in memory, which the hero saves.
//
// The template's controls, by object name (what a player, or the built-in one, presses):
// "InventoryButton" opens it in "Menu" and "Home" ("InfoButton" in a battle), "EquipSlot0".."5",
// "BackpackTab1".."3", "BackpackSlot1".."12" (backpackSlotName), "EquipButton" (pressable while
// canEquipSelected) and "CloseButton". To wear a found item: open, press the slot that
// firstFilledBackpackSlot names, wait for the detail panel to slide in, press "EquipButton".
#pragma once

#include <string>
#include <vector>

#include "appearance/combined_skin.h"
#include "data/content_records.h"
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sliding_panel.h"

namespace seven {
class SkeletonFigure;
}
class PlayerController;

/// The stat lines an item shows, in this order and only for positive values: "+5 Health",
/// "+3 Armor", "+n Dodge", "+n Damage Min", "+n Damage Max", "+n Luck", "+n Critical Damage",
/// "+0.25 Haste" (haste in the shortest decimal form). Other fields are not shown.
std::vector<std::string> itemStatLines(const Item& item);

class PlayerInfoManager : public seven::Behaviour {
    SEVEN_COMPONENT(PlayerInfoManager)
  public:
    static constexpr int kEquipSlots = 6;
    static constexpr int kBackpackSlots = 12;
    static constexpr int kBonusLines = 3;
    /// `selectedEquipID` when no equipment slot is selected: the number of markers + 1.
    static constexpr int kNoEquipSelected = kEquipSlots + 1;

    seven::Ref<seven::GameObject> playerGO;                ///< The hero; empty: the object tagged "Player".
    seven::Ref<CombinedSkin> playerCombinedSkin;           ///< The hero's look; empty: the hero's own.
    seven::Ref<CombinedSkin> avatarCombinedSkin;           ///< The avatar figure's look.
    std::vector<seven::Ref<seven::GameObject>> plusImages; ///< Shown while an item is selected.
    bool isItemSelected = false;
    /// One small figure per equipment slot, showing the worn piece's skin.
    std::vector<seven::Ref<seven::SkeletonFigure>> slotGraphic;
    int selectedEquipID = kNoEquipSelected;                                ///< 0..5, or kNoEquipSelected.
    std::vector<seven::Ref<seven::SkeletonFigure>> equippedIcons;          ///< Icon of each equipment slot.
    std::vector<seven::Ref<seven::GameObject>> eQslotSelectedIcons;        ///< Marker of each equipment slot.
    std::vector<seven::Ref<seven::GameObject>> inventorySlotSelectedIcons; ///< Marker of each backpack slot.
    seven::Ref<seven::Label> equipmentName, equipmentDescription;
    seven::Ref<seven::SkeletonFigure> equipmentIcon;
    std::vector<seven::Ref<seven::Label>> equipmentBonuses; ///< Three stat lines.
    /// Where equipped pieces are put on when the equipment is loaded; empty: the hero's look.
    seven::Ref<CombinedSkin> combinedSkin;
    std::vector<seven::Ref<seven::GameObject>> backpackInventory; ///< One object per backpack slot.
    int selectedBackpackID = 1;  ///< The backpack the slot view shows: 1, 2 or 3.
    int selectedInventoryID = 0; ///< Selected backpack slot from 1; 0 none.
    std::vector<seven::Ref<seven::SkeletonFigure>> inventoryIcons; ///< Icon of each backpack slot.
    seven::Ref<seven::Label> inventoryName, inventoryDescription;
    seven::Ref<seven::SkeletonFigure> inventoryIcon;
    std::vector<seven::Ref<seven::Label>> inventoryBonuses; ///< Three stat lines.
    /// Gets "EquippedOpenTrig", "EquippedCloseTrig", "SelectedOpenTrig", "SelectedCloseTrig"
    /// (set, never cleared here); may be empty.
    seven::Ref<seven::Animator> animator;
    bool isEquippedOpened = false, isSelectedOpened = false;
    std::vector<std::string> equipStatList, inventoryStatList; ///< Lines of the last fill.

    /// The two detail panels, slid in while open.
    seven::Ref<seven::SlidingPanel> equipmentPanel, inventoryPanel;
    /// Marks of the empty equipment slots, shown while their slot is empty.
    std::vector<seven::Ref<seven::GameObject>> emptyEquipMarks;
    /// The equip control: pressable only while EquipInventoryItem would wear something.
    seven::Ref<seven::Button> equipButton;
    /// Tabs of backpacks 1..3, each showing its own marker (child "Selected") while chosen.
    std::vector<seven::Ref<seven::GameObject>> backpackTabs;
    /// A line of the hero's figures (level, health, damage range), refreshed with the slots.
    seven::Ref<seven::Label> heroStatsText;

    // --- operations (bound to the screen's controls) ---
    void LoadEquipment();                          ///< Refreshes the six equipment slots.
    void InventoryUpdate(int numOfInventorySlots); ///< Refreshes the backpack slot view (argument unused).
    /// Chooses the backpack shown (1..3) and clears the backpack selection when it changes;
    /// the slot view follows at its next refresh.
    void SelectBackpack(int selectedID);
    /// Tapping the selected slot closes its panel (the slot stays selected); another slot is
    /// selected, marked and its panel opened (an empty slot is marked but opens nothing).
    /// A number outside 0..5 is ignored.
    void SelectEquipment(int selectedID);
    void EquippedOpen();        ///< Fills and opens the equipment panel when the slot holds an item.
    void EquippedClose();       ///< Closes the equipment panel.
    void TurnOffAllEqMarkers(); ///< Hides every equipment marker.
    void SetSelectedEquip();    ///< Shows only the marker of selectedEquipID.
    /// Hides the equipment markers, then, unless selectedEquipID is 0, shows marker slotID - 1
    /// (ignored outside the markers).
    void SetEquipmentSelectedMarker(int slotID);
    /// Tapping the selected backpack slot clears the selection and closes its panel; another
    /// slot (1..12) is selected, marked and its panel opened. Other numbers are ignored.
    void SetSelectedInventorySlot(int slotID);
    void SelectedOpen();   ///< Fills the backpack panel; opens it when the slot holds an item.
    void SelectedClose();  ///< Closes the backpack panel if open.
    void ItemSelected();   ///< Sets isItemSelected and shows plusImages.
    void ItemDeselected(); ///< Clears isItemSelected and hides plusImages.
    /// Wears the selected item of backpack 1 in the slot of its type (what was worn goes to
    /// that backpack slot), then refreshes the slots and the panels. Without a selected,
    /// filled slot of backpack 1 it logs one line and changes nothing.
    void EquipInventoryItem();
    /// Fills one detail panel from the selected item: the equipment panel (false) or the
    /// backpack panel (true). An empty selection leaves the panel as it was.
    void LoadItemData(bool isInventory);

    // --- for code (the built-in player, tests) ---
    /// The hero shown, or nullptr.
    PlayerController* hero() const;
    /// The item at backpack slot `slot` (from 1) of backpack `backpack` (1..3); nullptr for an
    /// empty slot, a slot past the backpack's end or an unknown backpack.
    const Item* backpackItem(int backpack, int slot) const;
    /// The first filled slot of backpack 1 (from 1), 0 when it is empty.
    int firstFilledBackpackSlot() const;
    /// Whether EquipInventoryItem would wear something now.
    bool canEquipSelected() const;
    /// Name of the control of backpack slot `slot` (from 1) in the template: "BackpackSlot3".
    static std::string backpackSlotName(int slot);

  protected:
    void onEnable() override;
    void start() override;
    void update() override;

  private:
    /// Whether the hero exists and has read its files; says once when there is no hero.
    bool heroReady();
    void refreshOnActivation();
    /// Fills a panel from `item`; false (nothing written) for no item.
    bool fillPanel(const Item* item, seven::Label* name, seven::Label* description,
                   seven::SkeletonFigure* icon, const std::vector<seven::Ref<seven::Label>>& bonuses,
                   std::vector<std::string>& lines);
    const Item* selectedEquipment() const;
    const Item* selectedBackpackItem() const;
    void setTrigger(const char* name);
    void refreshControls();

    bool activationPending_ = false; // activated before the hero had read its files
    bool firstFramePending_ = false; // start() came before the hero had read its files
    bool warnedNoHero_ = false;
};
