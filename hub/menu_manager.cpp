#include "hub/menu_manager.h"

#include <algorithm>
#include <cmath>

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
}
SEVEN_REGISTER_COMPONENT(MenuManager);

void MenuManager::update() {
    // The first update comes after every behaviour that was in the scene has started, the
    // hero (which reads its files then) included.
    if (tokensShown_) return;
    tokensShown_ = true;
    ShowTokens();
}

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
    auto* h = hero.get();
    if (!h) return 0.0f;
    float owed = 0.0f;
    for (const auto& s : bsSlots)
        if (auto* o = s.get())
            if (auto* row = o->getComponent<BSitemManager>()) owed += static_cast<float>(row->paidTokens());
    return h->heroStats.numOfToken - owed;
}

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
    for (auto& [v, obj] : armours_)
        if (v == value) return obj.get();
    if (value < 0 || value >= static_cast<int>(bsArmors.size()) ||
        bsArmors[static_cast<std::size_t>(value)].path.empty()) {
        log::warning("MenuManager: no armour template for unlocked armour " + std::to_string(value));
        return nullptr;
    }
    const std::string& path = bsArmors[static_cast<std::size_t>(value)].path;
    if (!armourHolder_) {
        // The armour templates are kept hidden: only their values are read.
        GameObject* holder = world().createObject("ArmourTemplates", &gameObject());
        holder->setActive(false);
        armourHolder_ = holder;
    }
    GameObject* armour = world().instantiate(path, {}, 0.0f, armourHolder_.get());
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
    listMade_ = true;
    auto* h = hero.get();
    if (!h) {
        log::warning("MenuManager: no hero, so the blacksmith has no rows");
        return;
    }
    const std::vector<int>& unlocked = h->heroCrafting.unlockedArmors;
    if (unlocked.empty()) return;
    GameObject* parent = bsItemSpawnPoint.get();
    int made = 0;
    for (int value : unlocked) {
        GameObject* armour = armourFor(value);
        if (!armour) continue;
        GameObject* row = world().instantiate(bsItem.path, {}, 0.0f, parent);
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
        r->menuManager = this;
        r->BSitemUpdate(*armour);
        bsSlots.emplace_back(row);
        ++made;
    }
    log::info("Blacksmith rows: " + std::to_string(made));
}

// ---------------------------------------------------------------- selecting and paying

BSitemManager* MenuManager::selectedRow() const {
    auto* o = bsItemSelected.get();
    return o ? o->getComponent<BSitemManager>() : nullptr;
}

void MenuManager::BSitemSelect(GameObject& row) {
    auto* r = row.getComponent<BSitemManager>();
    if (!r) {
        log::warning("MenuManager: " + row.name + " is no blacksmith row");
        return;
    }
    isAnyBSlistSelected = true;
    bsItemSelectedNew = &row;
    // Choosing the selected row again keeps it selected (its frame stays).
    auto* old = selectedRow();
    if (old != r) say("");
    if (old && old != r) old->DeSelect();
    bsItemSelected = bsItemSelectedNew;
    showStats(*r);
}

void MenuManager::showStats(const BSitemManager& row) {
    if (auto* l = bsHealth.get()) l->text = "Health: " + std::to_string(row.itemStats[0]);
    if (auto* l = bsArmor.get()) l->text = "Armor: " + std::to_string(row.itemStats[1]);
    if (auto* l = bsDodge.get()) l->text = "Dodge: " + std::to_string(row.itemStats[2]);
    if (auto* l = bsLuck.get()) l->text = "Luck: " + std::to_string(row.itemStats[3]);
    if (auto* l = bsName.get()) l->text = row.name ? row.name->text : std::string();
    if (auto* icon = bsIcon.get()) {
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
    BSitemManager* row = isAnyBSlistSelected ? selectedRow() : nullptr;
    if (!row || !hero || tokens < 1) return;
    // Only whole tokens pay: with half a token left there is nothing to give.
    float available = tokensAvailable();
    int whole = available >= 1.0f ? static_cast<int>(std::min(std::floor(available), 2.0e9f)) : 0;
    if (whole < 1) {
        say("Not enough tokens");
        return;
    }
    if (row->atGoal()) return;
    row->pay(std::min(tokens, whole));
    if (row->atGoal()) forge(*row);
    ShowTokens();
}

void MenuManager::forge(BSitemManager& row) {
    PlayerController& h = *hero;
    const int owed = row.paidTokens();
    h.heroStats.numOfToken -= static_cast<float>(owed);
    std::string gains;
    static constexpr const char* kStatNames[4] = {"Health", "Armor", "Dodge", "Luck"};
    for (std::size_t i = 0; i < 4; ++i) {
        h.heroStats.basicHeroStats[i] += static_cast<float>(row.itemStats[i]);
        if (row.itemStats[i] != 0)
            gains += (gains.empty() ? " " : ", ") + std::string(row.itemStats[i] > 0 ? "+" : "") +
                     std::to_string(row.itemStats[i]) + " " + kStatNames[i];
    }
    h.CurrentStatsUpdate();
    std::string armourName = row.name ? row.name->text : row.gameObject().name;
    row.forged();
    // The tokens and the gain reach the files together, so neither is lost to a crash.
    h.SaveToJson();
    log::info("Forged " + armourName + " for " + std::to_string(owed) + " tokens");
    say("Forged " + armourName + ":" + gains);
}
