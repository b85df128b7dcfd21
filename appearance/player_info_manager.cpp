/*
 * Drives the hero's equipment and backpack screen: it reads worn and carried items from the hero's
 * record and shows them as slot icons, markers, detail panels and an avatar. Nothing is filled
 * until the hero has read its files, so activation and first-frame work wait behind two flags that
 * update() clears. Selecting a slot stores its id first, and the panel methods then look the item
 * up from that id. Equipment ids count from 0 and backpack slots from 1, with 0 meaning no
 * backpack slot. Equipping changes the hero's record through PlayerController, after which slots,
 * panels and avatar are drawn again from it.
 */
#include "appearance/player_info_manager.h"

#include <algorithm>

#include "data/tags.h"
#include "engine/core/describe.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_animation.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(PlayerInfoManager) {
    d.field("playerGO", &PlayerInfoManager::playerGO, "the hero; empty: the object tagged Player")
        .fromTag(tags::kPlayer);
    d.field("playerCombinedSkin", &PlayerInfoManager::playerCombinedSkin,
            "the hero's look; empty: the hero's own");
    d.field("avatarCombinedSkin", &PlayerInfoManager::avatarCombinedSkin,
            "the avatar's look, which takes the hero's list on every activation");
    d.field("plusImages", &PlayerInfoManager::plusImages, "shown while an item is selected");
    d.field("isItemSelected", &PlayerInfoManager::isItemSelected);
    d.field("slotGraphic", &PlayerInfoManager::slotGraphic, "six small figures showing the worn pieces");
    d.field("selectedEquipID", &PlayerInfoManager::selectedEquipID, "0..5; 7 when none is selected");
    d.field("equippedIcons", &PlayerInfoManager::equippedIcons, "six icons of the equipment slots");
    d.field("eQslotSelectedIcons", &PlayerInfoManager::eQslotSelectedIcons, "six equipment slot markers");
    d.field("inventorySlotSelectedIcons", &PlayerInfoManager::inventorySlotSelectedIcons,
            "twelve backpack slot markers");
    d.field("equipmentName", &PlayerInfoManager::equipmentName);
    d.field("equipmentDescription", &PlayerInfoManager::equipmentDescription);
    d.field("equipmentIcon", &PlayerInfoManager::equipmentIcon);
    d.field("equipmentBonuses", &PlayerInfoManager::equipmentBonuses, "three stat line labels");
    d.field("combinedSkin", &PlayerInfoManager::combinedSkin,
            "where worn pieces are put on when the equipment loads; empty: the hero's look");
    d.field("backpackInventory", &PlayerInfoManager::backpackInventory, "one object per backpack slot");
    d.field("selectedBackpackID", &PlayerInfoManager::selectedBackpackID, "1, 2 or 3");
    d.field("selectedInventoryID", &PlayerInfoManager::selectedInventoryID,
            "selected backpack slot from 1; 0 none");
    d.field("inventoryIcons", &PlayerInfoManager::inventoryIcons, "twelve icons of the backpack slots");
    d.field("inventoryName", &PlayerInfoManager::inventoryName);
    d.field("inventoryDescription", &PlayerInfoManager::inventoryDescription);
    d.field("inventoryIcon", &PlayerInfoManager::inventoryIcon);
    d.field("inventoryBonuses", &PlayerInfoManager::inventoryBonuses, "three stat line labels");
    d.field("animator", &PlayerInfoManager::animator,
            "gets the panels' open and close triggers; may be empty");
    d.field("isEquippedOpened", &PlayerInfoManager::isEquippedOpened);
    d.field("isSelectedOpened", &PlayerInfoManager::isSelectedOpened);
    d.field("equipStatList", &PlayerInfoManager::equipStatList);
    d.field("inventoryStatList", &PlayerInfoManager::inventoryStatList);
    d.field("equipmentPanel", &PlayerInfoManager::equipmentPanel, "the equipment detail panel");
    d.field("inventoryPanel", &PlayerInfoManager::inventoryPanel, "the backpack detail panel");
    d.field("emptyEquipMarks", &PlayerInfoManager::emptyEquipMarks,
            "six marks shown on empty equipment slots");
    d.field("equipButton", &PlayerInfoManager::equipButton, "pressable while the selection can be worn");
    d.field("backpackTabs", &PlayerInfoManager::backpackTabs,
            "tabs of backpacks 1..3 (child Selected marks the chosen)");
    d.field("heroStatsText", &PlayerInfoManager::heroStatsText,
            "the hero's figures, refreshed with the slots");
    d.op("LoadEquipment", &PlayerInfoManager::LoadEquipment);
    d.op("InventoryUpdate", &PlayerInfoManager::InventoryUpdate);
    d.op("SelectBackpack", &PlayerInfoManager::SelectBackpack);
    d.op("SelectEquipment", &PlayerInfoManager::SelectEquipment);
    d.op("EquippedOpen", &PlayerInfoManager::EquippedOpen);
    d.op("EquippedClose", &PlayerInfoManager::EquippedClose);
    d.op("TurnOffAllEqMarkers", &PlayerInfoManager::TurnOffAllEqMarkers);
    d.op("SetSelectedEquip", &PlayerInfoManager::SetSelectedEquip);
    d.op("SetEquipmentSelectedMarker", &PlayerInfoManager::SetEquipmentSelectedMarker);
    d.op("SetSelectedInventorySlot", &PlayerInfoManager::SetSelectedInventorySlot);
    d.op("SelectedOpen", &PlayerInfoManager::SelectedOpen);
    d.op("SelectedClose", &PlayerInfoManager::SelectedClose);
    d.op("ItemSelected", &PlayerInfoManager::ItemSelected);
    d.op("ItemDeselected", &PlayerInfoManager::ItemDeselected);
    d.op("EquipInventoryItem", &PlayerInfoManager::EquipInventoryItem);
    d.op("LoadItemData", &PlayerInfoManager::LoadItemData);
}

SEVEN_REGISTER_COMPONENT(PlayerInfoManager);

namespace {

// Gives null for an index outside the list as well as for an empty link, so a scene may supply
// fewer icons, marks or labels than there are slots. The helpers below accept that null.
template <class T> T* at(const std::vector<Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

void show(GameObject* o, bool on) {
    // Compares with the object's own active flag first, so redrawing the screen does not switch
    // objects that are already in the wanted state.
    if (o && o->activeSelf() != on) o->setActive(on);
}

void show(Component* c, bool on) {
    if (c) show(&c->gameObject(), on);
}

void slide(SlidingPanel* panel, bool in) {
    if (!panel) return;
    // Repeated opens and closes are normal here, for example when a panel is refilled while open;
    // a panel already on the wanted side is left alone.
    if (panel->shown() == in) return;
    if (in)
        panel->slideIn();
    else
        panel->slideOut();
}

// A name the skeleton does not hold leaves the figure as it was.
void showSkin(SkeletonFigure* figure, const std::string& skin) {
    if (!figure) return;
    Skeleton* sk = figure->skeleton();
    if (!sk) return;
    // The pose is applied again only when the skin was found and set.
    if (sk->setSkin(skin)) figure->applyState();
}

template <class V> void addLine(std::vector<std::string>& out, V value, const char* label) {
    // Zero and negative values give no line, so a list holds only real bonuses.
    if (value > 0) out.push_back("+" + shortestNumber(static_cast<float>(value)) + label);
}

} // namespace

// The order of these calls is the order on screen. A panel shows only the first kBonusLines
// entries, so for an item with more bonuses than that, moving a call changes which ones the player
// sees. With health 0, armor 5 and luck 2 the list has two entries, armor then luck.
std::vector<std::string> itemStatLines(const Item& item) {
    std::vector<std::string> lines;
    addLine(lines, item.health, " Health");
    addLine(lines, item.armor, " Armor");
    addLine(lines, item.dodge, " Dodge");
    addLine(lines, item.damageMin, " Damage Min");
    addLine(lines, item.damageMax, " Damage Max");
    addLine(lines, item.luck, " Luck");
    addLine(lines, item.criticalDamage, " Critical Damage");
    addLine(lines, item.haste, " Haste");
    return lines;
}

// ---------------------------------------------------------------- the hero

PlayerController* PlayerInfoManager::hero() const {
    // Looked up on every call and not kept, so a changed playerGO link takes effect at once. The
    // result is null when the link is empty or the object has no PlayerController.
    GameObject* o = playerGO.get();
    return o ? o->getComponent<PlayerController>() : nullptr;
}

// False has two meanings for the callers: there is no hero, or the hero has not read its files
// yet. Only the first is logged, and only once, because update() asks again every frame while work
// is pending.
bool PlayerInfoManager::heroReady() {
    PlayerController* h = hero();
    if (!h) {
        if (!warnedNoHero_)
            log::warning("PlayerInfoManager on " + gameObject().name +
                         ": no hero to show; the screen stays empty");
        warnedNoHero_ = true;
        return false;
    }
    return h->filesRead();
}

void PlayerInfoManager::onEnable() {
    // The flag is set before the check, so when the hero is not ready yet the refresh is not lost:
    // update() does it on a later frame.
    activationPending_ = true;
    if (heroReady()) refreshOnActivation();
}

void PlayerInfoManager::start() {
    firstFramePending_ = true;
    // Run at once so that a ready hero fills the screen during start and not one update later.
    update();
}

void PlayerInfoManager::update() {
    // Once both flags are down, each further frame ends here without looking up the hero.
    if (!activationPending_ && !firstFramePending_) return;
    if (!heroReady()) return;
    // The activation refresh goes first when both are pending; it clears its own flag, so each
    // piece of work runs once.
    if (activationPending_) refreshOnActivation();
    if (firstFramePending_) {
        firstFramePending_ = false;
        // Set before InventoryUpdate, which reads the selected backpack to decide what to show.
        selectedBackpackID = 1;
        // Slot 0 is a real equipment slot, so having none selected needs a value outside the slot
        // range.
        selectedEquipID = kNoEquipSelected;
        InventoryUpdate(kBackpackSlots);
    }
}

void PlayerInfoManager::refreshOnActivation() {
    activationPending_ = false;
    // Must come before the avatar's refresh: it may add worn pieces to the hero's list, and the
    // avatar would otherwise be drawn without them.
    LoadEquipment();
    CombinedSkin* heroLook = playerCombinedSkin.get();
    if (!heroLook)
        if (PlayerController* h = hero()) heroLook = h->combinedSkin.get();
    if (CombinedSkin* avatar = avatarCombinedSkin.get()) {
        // This shares the list itself and does not copy the names. Later changes to the hero's
        // look reach the avatar through it, but show only when the avatar's own RefreshSkeleton
        // runs.
        if (heroLook) avatar->skinsToCombine = heroLook->skinsToCombine;
        avatar->RefreshSkeleton();
    }
    refreshControls();
}

// ---------------------------------------------------------------- slots

void PlayerInfoManager::LoadEquipment() {
    PlayerController* h = hero();
    if (!h) return;
    // The first link that is set wins: combinedSkin, then playerCombinedSkin, then the hero's own
    // look. With none of them the icons are still filled and no piece is put on.
    CombinedSkin* wearer = combinedSkin.get();
    if (!wearer) wearer = playerCombinedSkin.get();
    if (!wearer) wearer = h->combinedSkin.get();
    for (int i = 0; i < kEquipSlots; ++i) {
        const Item* item = h->statsROD.equipment[static_cast<std::size_t>(i)].get();
        SkeletonFigure* figure = at(slotGraphic, i);
        SkeletonFigure* icon = at(equippedIcons, i);
        // The mark and the two figures are set for empty slots too, before the loop skips them, so
        // a slot that has just been emptied loses its old picture.
        show(at(emptyEquipMarks, i), !item);
        show(figure, item != nullptr);
        show(icon, item != nullptr);
        if (!item) continue;
        showSkin(figure, item->skinPhrase);
        showSkin(icon, item->icon);
        // Once only: the look is the hero's saved list, and a copy per opening would make
        // the look file grow each time the screen is shown.
        if (wearer && !item->skinPhrase.empty()) {
            const auto& look = *wearer->skinsToCombine;
            if (std::find(look.begin(), look.end(), item->skinPhrase) == look.end())
                wearer->PutOn(item->skinPhrase);
        }
    }
    // Rewritten together with the slots, so the figures follow a change of equipment. Later
    // changes to the hero's health do not reach this label until LoadEquipment runs again.
    if (Label* l = heroStatsText.get()) {
        const StatsROD& r = h->statsROD;
        l->text = "Level " + shortestNumber(h->heroStats.level) + "     Health " +
                  shortestNumber(r.currentHealth) + " / " + shortestNumber(r.maxHealth) + "     Damage " +
                  std::to_string(r.damageMin) + "-" + std::to_string(r.damageMax);
    }
}

const Item* PlayerInfoManager::backpackItem(int backpack, int slot) const {
    PlayerController* h = hero();
    // Slots count from 1. Slot 0, which means nothing selected, must be refused before the
    // subtraction below, as the cast would turn -1 into a huge position. Slot 3 reads position 2.
    if (!h || slot < 1) return nullptr;
    auto pos = static_cast<std::size_t>(slot - 1);
    const StatsROD& r = h->statsROD;
    // Backpacks 2 and 3 are lists whose length comes from the save: a slot past the end is empty.
    switch (backpack) {
    case 1:
        return pos < r.backpack1.size() ? r.backpack1[pos].get() : nullptr;
    case 2:
        return pos < r.backpack2.size() ? r.backpack2[pos].get() : nullptr;
    case 3:
        return pos < r.backpack3.size() ? r.backpack3[pos].get() : nullptr;
    default:
        return nullptr;
    }
}

// The argument is ignored; the number of slots comes from the selected backpack's own length. With
// no hero, or a backpack id outside 1 to 3, the size stays 0 and every slot object is hidden.
void PlayerInfoManager::InventoryUpdate(int) {
    // All icons go off first and only filled slots turn theirs on again below, so empty slots need
    // no handling of their own.
    for (auto& icon : inventoryIcons)
        show(icon.get(), false);
    PlayerController* h = hero();
    int size = 0;
    if (h) {
        const StatsROD& r = h->statsROD;
        if (selectedBackpackID == 1) size = static_cast<int>(r.backpack1.size());
        if (selectedBackpackID == 2) size = static_cast<int>(r.backpack2.size());
        if (selectedBackpackID == 3) size = static_cast<int>(r.backpack3.size());
    }
    // The slot objects past this backpack's end are hidden, so a smaller backpack does not
    // keep the slots of a bigger one shown before it.
    for (int i = 0; i < static_cast<int>(backpackInventory.size()); ++i) {
        // With a backpack of 4 and twelve slot objects, objects 0 to 3 are shown and 4 to 11 are
        // hidden.
        show(at(backpackInventory, i), i < size);
        if (i >= size) continue;
        const Item* item = backpackItem(selectedBackpackID, i + 1);
        SkeletonFigure* icon = at(inventoryIcons, i);
        if (!item) continue;
        // The skin is set before the icon is shown, so the icon does not appear with the item it
        // held before.
        showSkin(icon, item->icon);
        show(icon, true);
    }
    // Tabs are indexed from 0 and backpacks from 1, so tab 0 is marked when backpack 1 is
    // selected.
    for (int b = 0; b < static_cast<int>(backpackTabs.size()); ++b)
        if (GameObject* tab = at(backpackTabs, b))
            show(tab->findChild("Selected"), b + 1 == selectedBackpackID);
    refreshControls();
}

// Changes the selection only. The slots and tabs keep showing the former backpack until
// InventoryUpdate runs, so call that afterwards. Choosing the same backpack again keeps the
// selected slot.
void PlayerInfoManager::SelectBackpack(int selectedID) {
    if (selectedID != selectedBackpackID && selectedInventoryID != 0) {
        // The selection named a slot of the other backpack; its marker and panel would lie.
        if (GameObject* m = at(inventorySlotSelectedIcons, selectedInventoryID - 1)) show(m, false);
        selectedInventoryID = 0;
        SelectedClose();
    }
    selectedBackpackID = selectedID;
    refreshControls();
}

// ---------------------------------------------------------------- equipment selection

void PlayerInfoManager::SelectEquipment(int selectedID) {
    if (selectedID == selectedEquipID) {
        show(at(eQslotSelectedIcons, selectedID), false);
        EquippedClose();
        return;
    }
    // Checked before anything is stored, so an unknown id leaves the selection, the markers and
    // the panel as they were.
    if (selectedID < 0 || selectedID >= kEquipSlots) {
        log::info("SelectEquipment: there is no equipment slot " + std::to_string(selectedID));
        return;
    }
    // Stored before EquippedOpen, which takes no argument and finds the item through this id.
    selectedEquipID = selectedID;
    TurnOffAllEqMarkers();
    show(at(eQslotSelectedIcons, selectedID), true);
    EquippedOpen();
}

void PlayerInfoManager::EquippedOpen() {
    // The panel is filled before it moves, so it slides in already showing the right piece.
    if (!fillPanel(selectedEquipment(), equipmentName.get(), equipmentDescription.get(), equipmentIcon.get(),
                   equipmentBonuses, equipStatList)) {
        // An empty slot opens nothing; a panel still showing another slot's piece goes.
        if (isEquippedOpened) EquippedClose();
        return;
    }
    isEquippedOpened = true;
    setTrigger("EquippedOpenTrig");
    slide(equipmentPanel.get(), true);
}

void PlayerInfoManager::EquippedClose() {
    isEquippedOpened = false;
    setTrigger("EquippedCloseTrig");
    slide(equipmentPanel.get(), false);
}

void PlayerInfoManager::TurnOffAllEqMarkers() {
    for (int i = 0; i < kEquipSlots; ++i)
        show(at(eQslotSelectedIcons, i), false);
}

void PlayerInfoManager::SetSelectedEquip() {
    TurnOffAllEqMarkers();
    // Puts the marker back on the stored selection. With six markers and 7 standing for none, the
    // index is past the list and all markers stay off.
    show(at(eQslotSelectedIcons, selectedEquipID), true);
}

// slotID counts from 1 here, unlike the ids SelectEquipment takes: slot 1 is the marker at index
// 0.
void PlayerInfoManager::SetEquipmentSelectedMarker(int slotID) {
    TurnOffAllEqMarkers();
    if (selectedEquipID != 0) show(at(eQslotSelectedIcons, slotID - 1), true);
}

// ---------------------------------------------------------------- backpack selection

void PlayerInfoManager::SetSelectedInventorySlot(int slotID) {
    // A bad slot number returns before the markers are cleared, so the present selection stays
    // visible.
    if (slotID < 1 || slotID > kBackpackSlots) {
        log::info("SetSelectedInventorySlot: there is no backpack slot " + std::to_string(slotID));
        return;
    }
    for (auto& m : inventorySlotSelectedIcons)
        show(m.get(), false);
    // Choosing the selected slot again deselects it: the first call with 4 marks slot 4 and opens
    // its panel, the second sets the selection to 0 and closes the panel.
    if (slotID == selectedInventoryID) {
        selectedInventoryID = 0;
        SelectedClose();
    } else {
        selectedInventoryID = slotID;
        show(at(inventorySlotSelectedIcons, slotID - 1), true);
        // An empty slot can be selected and marked too; SelectedOpen then finds no item and closes
        // the panel.
        SelectedOpen();
    }
    // Comes after both branches because the equip button depends on the selection they have just
    // changed.
    refreshControls();
}

void PlayerInfoManager::SelectedOpen() {
    if (!fillPanel(selectedBackpackItem(), inventoryName.get(), inventoryDescription.get(),
                   inventoryIcon.get(), inventoryBonuses, inventoryStatList)) {
        // The selected slot holds nothing, so a panel left open would go on showing the item of
        // another slot.
        SelectedClose();
        return;
    }
    // The trigger is sent only on the change from closed to open. Moving between filled slots
    // while the panel is open just replaces its contents.
    if (!isSelectedOpened) {
        isSelectedOpened = true;
        setTrigger("SelectedOpenTrig");
    }
    slide(inventoryPanel.get(), true);
}

void PlayerInfoManager::SelectedClose() {
    // Callers need not know whether the panel is open; closing a closed panel sends no trigger.
    if (!isSelectedOpened) return;
    isSelectedOpened = false;
    setTrigger("SelectedCloseTrig");
    slide(inventoryPanel.get(), false);
}

void PlayerInfoManager::ItemSelected() {
    isItemSelected = true;
    for (auto& p : plusImages)
        show(p.get(), true);
}

void PlayerInfoManager::ItemDeselected() {
    isItemSelected = false;
    for (auto& p : plusImages)
        show(p.get(), false);
}

// ---------------------------------------------------------------- equipping

bool PlayerInfoManager::canEquipSelected() const {
    // Only items of backpack 1 can be worn from this screen. With no slot selected the id is 0,
    // for which backpackItem gives null, so that case needs no test of its own.
    return selectedBackpackID == 1 && backpackItem(1, selectedInventoryID) != nullptr;
}

// Searches backpack 1 whichever backpack is selected, and returns a slot number counted from 1, so
// 0 is free to mean that it is empty. Slots past the backpack's length read as empty.
int PlayerInfoManager::firstFilledBackpackSlot() const {
    for (int s = 1; s <= kBackpackSlots; ++s)
        if (backpackItem(1, s)) return s;
    return 0;
}

std::string PlayerInfoManager::backpackSlotName(int slot) {
    return "BackpackSlot" + std::to_string(slot);
}

void PlayerInfoManager::EquipInventoryItem() {
    // With nothing selected the position would be -1; another backpack's slot would wear an
    // item of backpack 1 that the player never chose.
    if (!canEquipSelected()) {
        log::info("EquipInventoryItem: choose a filled slot of the first backpack to equip");
        return;
    }
    PlayerController* h = hero();
    // The hero counts positions from 0, so selected slot 5 is passed as 4. When the hero refuses,
    // nothing on the screen is redrawn.
    if (!h || !h->EquipFromBackpack(selectedInventoryID - 1)) return;
    // Both sides of the exchange are redrawn: LoadEquipment for the worn pieces, then
    // InventoryUpdate for the slot the item came from.
    LoadEquipment();
    InventoryUpdate(kBackpackSlots);
    // The slot now holds what was worn before (or nothing): the panels follow.
    SelectedOpen();
    if (isEquippedOpened) EquippedOpen();
    // The avatar shares the hero's list but has its own merged skin, so it needs its own refresh
    // to show the new piece.
    if (CombinedSkin* avatar = avatarCombinedSkin.get()) avatar->RefreshSkeleton();
    refreshControls();
}

// ---------------------------------------------------------------- detail panels

const Item* PlayerInfoManager::selectedEquipment() const {
    PlayerController* h = hero();
    // The range test also covers the value for no selection. A null result therefore means no
    // hero, nothing selected or an empty slot, and callers treat these alike.
    if (!h || selectedEquipID < 0 || selectedEquipID >= kEquipSlots) return nullptr;
    return h->statsROD.equipment[static_cast<std::size_t>(selectedEquipID)].get();
}

const Item* PlayerInfoManager::selectedBackpackItem() const {
    return backpackItem(selectedBackpackID, selectedInventoryID);
}

// Refills a panel's contents without opening, closing or moving it. When the selection holds no
// item, the panel keeps its earlier text.
void PlayerInfoManager::LoadItemData(bool isInventory) {
    if (isInventory)
        fillPanel(selectedBackpackItem(), inventoryName.get(), inventoryDescription.get(),
                  inventoryIcon.get(), inventoryBonuses, inventoryStatList);
    else
        fillPanel(selectedEquipment(), equipmentName.get(), equipmentDescription.get(), equipmentIcon.get(),
                  equipmentBonuses, equipStatList);
}

bool PlayerInfoManager::fillPanel(const Item* item, Label* name, Label* description, SkeletonFigure* icon,
                                  const std::vector<Ref<Label>>& bonuses, std::vector<std::string>& lines) {
    // Returns before touching any label, which leaves it to the caller to close the panel or keep
    // what it shows.
    if (!item) return false;
    // Replaces the caller's whole list, so equipStatList or inventoryStatList keeps every bonus
    // line even where the panel has too few labels for them.
    lines = itemStatLines(*item);
    if (name) name->text = item->name;
    if (description) description->text = item->description;
    showSkin(icon, item->icon);
    // Labels past the item's lines are cleared, so a piece with one line does not show the
    // second and third lines of the piece shown before it.
    for (int i = 0; i < kBonusLines; ++i)
        if (Label* l = at(bonuses, i))
            l->text = i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : "";
    return true;
}

void PlayerInfoManager::setTrigger(const char* name) {
    // The animator is optional. The sliding panels are moved separately by slide(), so a scene
    // without an animator still opens and closes them.
    if (Animator* a = animator.get()) a->setBool(name, true);
}

void PlayerInfoManager::refreshControls() {
    // Whatever changes the selected slot, the selected backpack or the contents of backpack 1 must
    // end with this call, or the button keeps its former state. EquipInventoryItem makes the same
    // check itself and does not rely on the button.
    if (Button* b = equipButton.get()) b->interactable = canEquipSelected();
}
