/*
 * Drives the home menu: scene changes, the token count, the blacksmith's list of armours and the
 * pop-up that changes the hero's look. Tokens paid into a blacksmith row stay in the hero's own
 * count until the armour is forged, so the shown amount is that count less what the rows hold.
 * Opening the blacksmith makes the rows, a selected row takes payments, and the payment that fills
 * it forges the armour at once and saves the hero. The look is changed through name lists and an
 * index into each; the worn skins are the truth the indices are synced from on opening, and
 * closing the pop-up saves the result.
 */
#include "hub/menu_manager.h"

#include <algorithm>
#include <cmath>

#include "appearance/combined_skin.h"
#include "engine/core/describe.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "hero/player_controller.h"
#include "hub/armor_manager.h"
#include "hub/bs_item_manager.h"
#include "presentation/scene_links.h"

using namespace seven;

SEVEN_DESCRIBE(MenuManager) {
    d.field("gameMode", &MenuManager::gameMode);
    d.field("SceneName", &MenuManager::SceneName).sceneName();
    d.field("modeSelected", &MenuManager::modeSelected);
    d.field("chooseButton", &MenuManager::chooseButton);
    d.field("modeInfo", &MenuManager::modeInfo);
    d.field("hero", &MenuManager::hero);
    d.field("token", &MenuManager::token);
    d.field("lootboxPopup", &MenuManager::lootboxPopup);
    d.field("blacksmith", &MenuManager::blacksmith);
    d.field("bsItem", &MenuManager::bsItem, "the blacksmith's row template");
    d.field("bsItemSpawnPoint", &MenuManager::bsItemSpawnPoint, "parent of the rows");
    d.field("bsItemOffset", &MenuManager::bsItemOffset, "pixels from one row's top to the next");
    d.field("bsSlots", &MenuManager::bsSlots, "the rows made so far");
    d.field("bsItemSelected", &MenuManager::bsItemSelected);
    d.field("bsItemSelectedNew", &MenuManager::bsItemSelectedNew);
    d.field("isAnyBSlistSelected", &MenuManager::isAnyBSlistSelected);
    d.field("bsHealth", &MenuManager::bsHealth);
    d.field("bsArmor", &MenuManager::bsArmor);
    d.field("bsDodge", &MenuManager::bsDodge);
    d.field("bsLuck", &MenuManager::bsLuck);
    d.field("bsArmors", &MenuManager::bsArmors, "armour templates by unlocked-armour value");
    d.field("bsName", &MenuManager::bsName, "the selected armour's name");
    d.field("bsIcon", &MenuManager::bsIcon, "the selected armour's icon");
    d.field("bsToken", &MenuManager::bsToken, "the tokens, inside the blacksmith");
    d.field("bsMessage", &MenuManager::bsMessage, "what the last payment did");
    d.op("LoadScene", &MenuManager::LoadScene);
    d.op("ShowTokens", &MenuManager::ShowTokens);
    d.op("LootboxPopupOpen", &MenuManager::LootboxPopupOpen);
    d.op("LootboxPopupClose", &MenuManager::LootboxPopupClose);
    d.op("BlacksmithOpen", &MenuManager::BlacksmithOpen, "makes the rows once, shows the blacksmith");
    d.op("BlacksmithClose", &MenuManager::BlacksmithClose);
    d.op("BSitemListCreate", &MenuManager::BSitemListCreate, "makes the rows; once per scene");
    d.op("BSitemPayToken", &MenuManager::BSitemPayToken, "pays one token into the selected row");
    d.op("BSitemPayTokens", &MenuManager::BSitemPayTokens, "pays up to N tokens into the selected row");
    // customisation pop-up
    d.field("isCustomizationOpened", &MenuManager::isCustomizationOpened);
    d.field("gameModes", &MenuManager::gameModes, "hidden while the pop-up is open");
    d.field("customizationPopup", &MenuManager::customizationPopup);
    d.field("hair", &MenuManager::hair, "full skin names");
    d.field("hairID", &MenuManager::hairID);
    d.field("head", &MenuManager::head);
    d.field("headID", &MenuManager::headID);
    d.field("mouth", &MenuManager::mouth);
    d.field("mouthID", &MenuManager::mouthID);
    d.field("body", &MenuManager::body);
    d.field("bodyID", &MenuManager::bodyID);
    d.field("moustache", &MenuManager::moustache);
    d.field("isMoustacheOn", &MenuManager::isMoustacheOn);
    d.field("eyelash", &MenuManager::eyelash);
    d.field("isEyelashOn", &MenuManager::isEyelashOn);
    d.field("hairName", &MenuManager::hairName, "display names, index for index");
    d.field("headName", &MenuManager::headName);
    d.field("mouthName", &MenuManager::mouthName);
    d.field("bodyName", &MenuManager::bodyName);
    d.field("customizationLabel", &MenuManager::customizationLabel,
            "hair, head, mouth, body, moustache, eyelash");
    d.op("ToggleCustomization", &MenuManager::ToggleCustomization);
    d.op("HairSwitch", &MenuManager::HairSwitch);
    d.op("HeadSwitch", &MenuManager::HeadSwitch);
    d.op("MouthSwitch", &MenuManager::MouthSwitch);
    d.op("BodySwitch", &MenuManager::BodySwitch);
    d.op("MoustacheToggle", &MenuManager::MoustacheToggle);
    d.op("EyelashToggle", &MenuManager::EyelashToggle);
}
SEVEN_REGISTER_COMPONENT(MenuManager);

void MenuManager::update() {
    // The first update comes after every behaviour that was in the scene has started, the
    // hero (which reads its files then) included.
    if (tokensShown_) return;
    tokensShown_ = true;
    ShowTokens();
}

// An index outside SceneName, or a name that sceneIsRegistered() turns down, leaves the current
// scene running.
void MenuManager::LoadScene(int sceneID) {
    if (sceneID < 0 || sceneID >= static_cast<int>(SceneName.size())) {
        log::warning("MenuManager: no scene at index " + std::to_string(sceneID) + " of " +
                     std::to_string(SceneName.size()));
        return;
    }
    const std::string& name = SceneName[static_cast<std::size_t>(sceneID)];
    if (!sceneIsRegistered(world(), name, "MenuManager")) return;
    world().loadScene(name);
}

// ---------------------------------------------------------------- tokens

float MenuManager::tokensAvailable() const {
    // What the player can still spend: a hero with 10 tokens and rows holding 3 and 2 has 5 left.
    // Payments are not taken from numOfToken until forge(), so leaving out the rows here would let
    // the same tokens be paid twice.
    auto* h = hero.get();
    if (!h) return 0.0f;
    float owed = 0.0f;
    for (const auto& s : bsSlots)
        if (auto* o = s.get())
            if (auto* row = o->getComponent<BSitemManager>()) owed += static_cast<float>(row->paidTokens());
    return h->heroStats.numOfToken - owed;
}

// Has to be called after each change to the hero's tokens or to a row's payment; the labels do not
// follow by themselves. Without a hero they keep their text.
void MenuManager::ShowTokens() {
    if (!hero) return;
    std::string text = shortestNumber(tokensAvailable());
    if (auto* l = token.get()) l->text = text;
    if (auto* l = bsToken.get()) l->text = text;
}

// ---------------------------------------------------------------- popups

void MenuManager::LootboxPopupOpen() {
    if (auto* p = lootboxPopup.get()) p->setActive(true);
}

void MenuManager::LootboxPopupClose() {
    if (auto* p = lootboxPopup.get()) p->setActive(false);
}

// The count comes last because tokensAvailable() reads the rows, which may only just have been
// made.
void MenuManager::BlacksmithOpen() {
    BSitemListCreate();
    if (auto* b = blacksmith.get()) b->setActive(true);
    ShowTokens();
}

void MenuManager::BlacksmithClose() {
    if (auto* b = blacksmith.get()) b->setActive(false);
}

// ---------------------------------------------------------------- the list

GameObject* MenuManager::armourFor(int value) {
    // One hidden armour object is kept per value, so unlocked values 2, 0, 2 give three rows but
    // only two armours, the first and last row sharing one. The value is itself the index into
    // bsArmors.
    for (auto& [v, obj] : armours_)
        if (v == value) return obj.get();
    if (value < 0 || value >= static_cast<int>(bsArmors.size()) ||
        bsArmors[static_cast<std::size_t>(value)].path.empty()) {
        log::warning("MenuManager: no armour template for unlocked armour " + std::to_string(value));
        return nullptr;
    }
    const std::string& path = bsArmors[static_cast<std::size_t>(value)].path;
    // Made on first need and hidden before any template is placed in it.
    if (!armourHolder_) {
        // The armour templates are kept hidden: only their values are read.
        GameObject* holder = world().createObject("ArmourTemplates", &gameObject());
        holder->setActive(false);
        armourHolder_ = holder;
    }
    GameObject* armour = world().instantiate(path, {}, 0.0f, armourHolder_.get());
    // A template without an ArmorManager has no values to read. It is destroyed and not
    // remembered, so the same value met again is tried and logged again.
    if (armour && !armour->getComponent<ArmorManager>()) {
        log::warning("MenuManager: the armour template " + path + " has no ArmorManager");
        world().destroy(armour);
        armour = nullptr;
    }
    if (!armour) return nullptr;
    armours_.emplace_back(value, armour);
    return armour;
}

void MenuManager::BSitemListCreate() {
    // Once per scene: opening the blacksmith again must not pile up a second set of rows.
    if (listMade_) return;
    // Set before the checks below, so a run that finds no hero or no unlocked armour also counts
    // as the one run for this scene.
    listMade_ = true;
    auto* h = hero.get();
    if (!h) {
        log::warning("MenuManager: no hero, so the blacksmith has no rows");
        return;
    }
    const std::vector<int>& unlocked = h->heroCrafting.unlockedArmors;
    if (unlocked.empty()) return;
    GameObject* parent = bsItemSpawnPoint.get();
    // Counts rows made, not values visited, so a skipped armour leaves no gap: with unlocked 0, 9,
    // 1 and no template for 9, the rows are BSItem0 and BSItem1, at offsets 0 and one
    // bsItemOffset.
    int made = 0;
    for (int value : unlocked) {
        GameObject* armour = armourFor(value);
        if (!armour) continue;
        GameObject* row = world().instantiate(bsItem.path, {}, 0.0f, parent);
        // All rows come from the same template, so a failure here ends the list, whereas a missing
        // armour skips only its own row.
        if (!row) {
            log::warning("MenuManager: the row template \"" + bsItem.path + "\" is missing; no rows");
            return;
        }
        auto* r = row->getComponent<BSitemManager>();
        if (!r) {
            log::warning("MenuManager: the row template " + bsItem.path + " has no BSitemManager; no rows");
            world().destroy(row);
            return;
        }
        row->name = "BSItem" + std::to_string(made);
        // Rows stack downwards from the top of the list, one offset apart.
        if (auto* rect = row->getComponent<UiRect>())
            rect->offset.y = static_cast<float>(made) * bsItemOffset;
        // Linked before the row is filled, so the manager is already in place while BSitemUpdate()
        // runs.
        r->menuManager = this;
        r->BSitemUpdate(*armour);
        // From here on the row's payments count in tokensAvailable().
        bsSlots.emplace_back(row);
        ++made;
    }
    log::info("Blacksmith rows: " + std::to_string(made));
}

// ---------------------------------------------------------------- selecting and paying

BSitemManager* MenuManager::selectedRow() const {
    // Null when nothing is selected or the selected object carries no BSitemManager; callers test
    // for it.
    auto* o = bsItemSelected.get();
    return o ? o->getComponent<BSitemManager>() : nullptr;
}

void MenuManager::BSitemSelect(GameObject& row) {
    auto* r = row.getComponent<BSitemManager>();
    if (!r) {
        log::warning("MenuManager: " + row.name + " is no blacksmith row");
        return;
    }
    // Set only after the check above, so an object that is no row leaves the earlier selection
    // untouched.
    isAnyBSlistSelected = true;
    bsItemSelectedNew = &row;
    // Choosing the selected row again keeps it selected (its frame stays).
    auto* old = selectedRow();
    // The message belongs to the row last paid into, so it is cleared on a change of row but kept
    // when the same row is chosen again. `old` has to be read before bsItemSelected is replaced
    // below.
    if (old != r) say("");
    if (old && old != r) old->DeSelect();
    bsItemSelected = bsItemSelectedNew;
    showStats(*r);
}

// The order of itemStats is fixed: health, armor, dodge, luck. forge() relies on the same order
// for the hero's basic stats and for its message.
void MenuManager::showStats(const BSitemManager& row) {
    if (auto* l = bsHealth.get()) l->text = "Health: " + std::to_string(row.itemStats[0]);
    if (auto* l = bsArmor.get()) l->text = "Armor: " + std::to_string(row.itemStats[1]);
    if (auto* l = bsDodge.get()) l->text = "Dodge: " + std::to_string(row.itemStats[2]);
    if (auto* l = bsLuck.get()) l->text = "Luck: " + std::to_string(row.itemStats[3]);
    if (auto* l = bsName.get()) l->text = row.name ? row.name->text : std::string();
    if (auto* icon = bsIcon.get()) {
        // A row without an armour object, or one whose object has no ArmorManager, passes an empty
        // icon name.
        auto* armour = row.item ? row.item->getComponent<ArmorManager>() : nullptr;
        showArmourIcon(*icon, armour ? armour->itemIcon : std::string());
    }
}

void MenuManager::say(const std::string& text) {
    if (auto* l = bsMessage.get()) l->text = text;
}

void MenuManager::BSitemPayToken() {
    BSitemPayTokens(1);
}

void MenuManager::BSitemPayTokens(int tokens) {
    // Both the flag and a live row are required; with no selection, no hero or a request below 1
    // nothing happens and no message is shown.
    BSitemManager* row = isAnyBSlistSelected ? selectedRow() : nullptr;
    if (!row || !hero || tokens < 1) return;
    // Only whole tokens pay: with half a token left there is nothing to give.
    float available = tokensAvailable();
    // With 3.7 tokens left, `whole` is 3, and a request for 5 pays 3. The cap of 2.0e9 keeps the
    // value within the range of int, as converting a larger float would be undefined.
    int whole = available >= 1.0f ? static_cast<int>(std::min(std::floor(available), 2.0e9f)) : 0;
    if (whole < 1) {
        say("Not enough tokens");
        return;
    }
    // A row already at its goal takes no further payment and is not forged from here a second
    // time.
    if (row->atGoal()) return;
    row->pay(std::min(tokens, whole));
    // Checked again after the payment, so the armour is forged in the same call that reaches the
    // goal. The labels are refreshed after that, since forging changes the hero's count as well.
    if (row->atGoal()) forge(*row);
    ShowTokens();
}

// Expects a linked hero, which BSitemPayTokens() has checked, and a row at its goal. Only here do
// the paid tokens really leave the hero.
void MenuManager::forge(BSitemManager& row) {
    PlayerController& h = *hero;
    // Read before row.forged() is called, and kept for the log line.
    const int owed = row.paidTokens();
    h.heroStats.numOfToken -= static_cast<float>(owed);
    std::string gains;
    static constexpr const char* kStatNames[4] = {"Health", "Armor", "Dodge", "Luck"};
    // Adds each stat to the hero's basic value and lists those that are not zero. For 5, 0, -2, 1
    // the text becomes " +5 Health, -2 Dodge, +1 Luck"; the leading space follows the colon of the
    // message, and a negative number brings its own sign.
    for (std::size_t i = 0; i < 4; ++i) {
        h.heroStats.basicHeroStats[i] += static_cast<float>(row.itemStats[i]);
        if (row.itemStats[i] != 0)
            gains += (gains.empty() ? " " : ", ") + std::string(row.itemStats[i] > 0 ? "+" : "") +
                     std::to_string(row.itemStats[i]) + " " + kStatNames[i];
    }
    // Runs once all four basic stats have changed, and before the save.
    h.CurrentStatsUpdate();
    // Copied before row.forged(), so the message names the armour as it was when paid for. A row
    // without a name label falls back on its object's name.
    std::string armourName = row.name ? row.name->text : row.gameObject().name;
    row.forged();
    // The tokens and the gain reach the files together, so neither is lost to a crash.
    h.SaveToJson();
    log::info("Forged " + armourName + " for " + std::to_string(owed) + " tokens");
    say("Forged " + armourName + ":" + gains);
}

// ---------------------------------------------------------------- customisation pop-up

namespace {
constexpr const char* kSecondHairPart = "hero/hair_2_part2";

bool wears(const CombinedSkin& cs, const std::string& name) {
    const auto& list = *cs.skinsToCombine;
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The list may hold a name more than once, and one copy left behind would still be worn. The loop
// ends only when the name is gone, so it relies on RemoveSkin() taking out at least one copy per
// call.
void takeOffAll(CombinedSkin& cs, const std::string& name) {
    while (wears(cs, name))
        cs.RemoveSkin(name);
}

// The remainder in C++ keeps the sign of the index, hence the correction: wrap(-1, 5) gives -1,
// then 4, and wrap(5, 5) gives 0. `count` must be above zero; callers return early on empty lists.
int wrap(int index, int count) {
    int r = index % count;
    return r < 0 ? r + count : r;
}

// A negative id cast to size_t becomes a huge number, so it fails this test too and yields null.
const std::string* entry(const std::vector<std::string>& names, std::size_t i) {
    return i < names.size() ? &names[i] : nullptr;
}
} // namespace

CombinedSkin* MenuManager::heroLook() const {
    auto* h = hero.get();
    return h ? h->combinedSkin.get() : nullptr;
}

// True for one exact skin name only, and not at index 0, where there is no entry before it to
// belong to. Any index may be passed, including one past the end.
bool MenuManager::isSecondHairPart(std::size_t i) const {
    return i > 0 && i < hair.size() && hair[i] == kSecondHairPart;
}

void MenuManager::syncFromLook() {
    CombinedSkin* cs = heroLook();
    if (!cs) return;
    // The scene's starting indices say nothing of a look made at character creation or
    // saved last time; what the hero wears does.
    auto sync = [&](const std::vector<std::string>& names, int& id, bool skipSecondParts) {
        // The first worn name wins; when none is worn, the index stays as it was. Second hair
        // parts are passed over so that hairID names the entry they belong to.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!(skipSecondParts && isSecondHairPart(i)) && wears(*cs, names[i])) {
                id = static_cast<int>(i);
                return;
            }
    };
    sync(hair, hairID, true);
    sync(head, headID, false);
    sync(mouth, mouthID, false);
    sync(body, bodyID, false);
    isMoustacheOn = wears(*cs, moustache);
    isEyelashOn = wears(*cs, eyelash);
}

void MenuManager::ToggleCustomization() {
    if (isCustomizationOpened) {
        if (auto* p = customizationPopup.get()) p->setActive(false);
        if (auto* g = gameModes.get()) g->setActive(true);
        isCustomizationOpened = false;
        // The switches and toggles change only the look in memory; this save on closing is what
        // writes them out.
        if (auto* h = hero.get()) h->SaveToJson();
        return;
    }
    // Must come before the labels are shown and before any switch, because a switch takes off the
    // entry the index points at. A stale index would leave the old skin on beneath the new one.
    syncFromLook();
    if (auto* g = gameModes.get()) g->setActive(false);
    if (auto* p = customizationPopup.get()) p->setActive(true);
    isCustomizationOpened = true;
    showCustomizationLabels();
}

// Shared step for head, mouth and body; `mod` is how far to move, in either direction. With 4
// names, +1 from index 3 leads to 0 and -1 from 0 leads to 3. Without a look the index and label
// still move.
void MenuManager::swapEntry(const std::vector<std::string>& names, int& id, int mod) {
    if (names.empty()) return;
    const int n = static_cast<int>(names.size());
    // Brings an index set out of range in the scene back into the list before it is used to read a
    // name.
    id = wrap(id, n);
    CombinedSkin* cs = heroLook();
    if (cs) takeOffAll(*cs, names[static_cast<std::size_t>(id)]);
    id = wrap(id + mod, n);
    if (cs) cs->PutOn(names[static_cast<std::size_t>(id)]);
    showCustomizationLabels();
}

void MenuManager::HeadSwitch(int mod) {
    swapEntry(head, headID, mod);
}
void MenuManager::MouthSwitch(int mod) {
    swapEntry(mouth, mouthID, mod);
}
void MenuManager::BodySwitch(int mod) {
    swapEntry(body, bodyID, mod);
}

void MenuManager::HairSwitch(int mod) {
    // The hairs a player can pick: every entry but a second part, which goes with the one before.
    std::vector<int> choices;
    // Stepping is done on positions in `choices`, not on hair indices. If entry 2 of four is a
    // second part, the choices are 0, 1, 3, and +1 from hair 1 goes to hair 3.
    for (std::size_t i = 0; i < hair.size(); ++i)
        if (!isSecondHairPart(i)) choices.push_back(static_cast<int>(i));
    if (choices.empty()) return;
    int at = static_cast<int>(std::find(choices.begin(), choices.end(), hairID) - choices.begin());
    if (at == static_cast<int>(choices.size())) {
        // An index outside the choices (a second part, or past the end) counts as the choice before it.
        at = 0;
        // The choices ascend, so the last one not above hairID is the nearest before it: with
        // choices 0, 1, 3 a hairID of 2 counts as hair 1. A negative hairID stays at the first
        // choice.
        for (std::size_t k = 0; k < choices.size(); ++k)
            if (choices[k] <= hairID) at = static_cast<int>(k);
    }
    // Tells whether the entry after `id` is its second part. It is false at the end of the list,
    // so the reads of the entry at id + 1 below stay in range.
    const auto wornWith = [&](int id) { return isSecondHairPart(static_cast<std::size_t>(id) + 1); };
    CombinedSkin* cs = heroLook();
    const int old = choices[static_cast<std::size_t>(at)];
    // Both parts come off before hairID changes, otherwise the second part of the old hair would
    // stay on under the new one.
    if (cs) {
        takeOffAll(*cs, hair[static_cast<std::size_t>(old)]);
        if (wornWith(old)) takeOffAll(*cs, hair[static_cast<std::size_t>(old) + 1]);
    }
    hairID = choices[static_cast<std::size_t>(wrap(at + mod, static_cast<int>(choices.size())))];
    if (cs) {
        cs->PutOn(hair[static_cast<std::size_t>(hairID)]);
        if (wornWith(hairID)) cs->PutOn(hair[static_cast<std::size_t>(hairID) + 1]);
    }
    showCustomizationLabels();
}

void MenuManager::MoustacheToggle() {
    // Decided by the look itself, so the flag and the list can never disagree.
    CombinedSkin* cs = heroLook();
    // Without a look the flag alone decides, so the toggle and its label still work.
    bool on = cs ? wears(*cs, moustache) : isMoustacheOn;
    if (cs) {
        if (on)
            takeOffAll(*cs, moustache);
        else
            cs->PutOn(moustache);
    }
    isMoustacheOn = !on;
    showCustomizationLabels();
}

void MenuManager::EyelashToggle() {
    CombinedSkin* cs = heroLook();
    // Goes by the worn skins first and the flag second, as MoustacheToggle() does; the two must be
    // kept alike.
    bool on = cs ? wears(*cs, eyelash) : isEyelashOn;
    if (cs) {
        if (on)
            takeOffAll(*cs, eyelash);
        else
            cs->PutOn(eyelash);
    }
    isEyelashOn = !on;
    showCustomizationLabels();
}

// The position in customizationLabel decides what a label shows, so the scene must list them in
// this order. A shorter list or an unlinked label is skipped.
void MenuManager::showCustomizationLabels() {
    auto set = [&](std::size_t i, const std::string& text) {
        if (i < customizationLabel.size())
            if (auto* l = customizationLabel[i].get()) l->text = text;
    };
    // Prefers the display name, falls back on the full skin name when the display list is too
    // short, and gives an empty text when the index fits neither.
    auto pick = [](const std::vector<std::string>& shown, const std::vector<std::string>& names, int id) {
        if (auto* s = entry(shown, static_cast<std::size_t>(id))) return *s;
        if (auto* s = entry(names, static_cast<std::size_t>(id))) return *s;
        return std::string();
    };
    set(0, pick(hairName, hair, hairID));
    set(1, pick(headName, head, headID));
    set(2, pick(mouthName, mouth, mouthID));
    set(3, pick(bodyName, body, bodyID));
    set(4, isMoustacheOn ? "On" : "Off");
    set(5, isEyelashOn ? "On" : "Off");
}
