/*
 * Runs a market stall whose panel follows the hero's presence in a trigger area and trades the
 * hero's gold for goods. The trigger callbacks record who stands there and open or close the
 * panel, while the per-frame update hides it during a dialogue and restores it afterwards. A
 * purchase passes all its checks before it changes the hero's record, then saves and rewrites the
 * labels. The two private flags tell a panel hidden for a talk from one that was closed.
 */
#include "hub/shop_manager.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"
#include "hub/dialogue_manager.h"

using namespace seven;

SEVEN_DESCRIBE(ShopManager) {
    d.field("shopUI", &ShopManager::shopUI, "the shop panel");
    d.field("wares", &ShopManager::wares, "{name, description, goods: honey|tokens, amount, price in gold}");
    d.field("maxHoneyJars", &ShopManager::maxHoneyJars, "honey jars a hero can carry");
    d.field("hero", &ShopManager::hero, "who buys; empty: the hero of the scene").byType();
    d.field("wareNames", &ShopManager::wareNames, "one label per ware: its name");
    d.field("wareDescriptions", &ShopManager::wareDescriptions, "one label per ware: its line");
    d.field("warePrices", &ShopManager::warePrices, "one label per ware: its price");
    d.field("goldText", &ShopManager::goldText);
    d.field("tokenText", &ShopManager::tokenText);
    d.field("jarsText", &ShopManager::jarsText);
    d.field("messageText", &ShopManager::messageText);
    d.op("Buy", &ShopManager::Buy, "buys the ware of that index");
    d.op("ShopOpen", &ShopManager::ShopOpen);
    d.op("ShopClose", &ShopManager::ShopClose);
    d.op("Refresh", &ShopManager::Refresh);
}
SEVEN_REGISTER_COMPONENT(ShopManager);

void ShopManager::start() {
    for (std::size_t i = 0; i < wares.size(); ++i) {
        const ShopWare& w = wares[i];
        // Unknown goods are only reported here and the ware keeps its place, so indices stay
        // aligned with the label lists; buy() refuses it later.
        if (w.goods != "honey" && w.goods != "tokens")
            log::warning("ShopManager: ware " + std::to_string(i) + " sells unknown goods \"" + w.goods +
                         "\"");
        // Each label list may be shorter than the wares or hold empty references; such a ware
        // simply goes without that label.
        if (i < wareNames.size())
            if (auto* l = wareNames[i].get()) l->text = w.name;
        if (i < wareDescriptions.size())
            if (auto* l = wareDescriptions[i].get()) l->text = w.description;
        if (i < warePrices.size())
            if (auto* l = warePrices[i].get()) l->text = shortestNumber(w.price);
    }
    if (auto* p = shopUI.get()) p->setActive(false);
}

void ShopManager::onTriggerEnter(Collider2D& other) {
    PlayerController* pc = PlayerController::entering(other);
    if (!pc) return;
    // Set before ShopOpen, because Refresh reads the purse through this reference and buy()
    // charges it.
    hero = pc;
    heroAtStall_ = true;
    log::info("Shop opened");
    ShopOpen();
}

void ShopManager::onTriggerExit(Collider2D& other) {
    if (!PlayerController::entering(other)) return;
    heroAtStall_ = false;
    // Dropped together with heroAtStall_, so the end of a talk does not bring the panel back once
    // the hero has walked away.
    hiddenForTalk_ = false;
    log::info("Shop closed");
    ShopClose();
}

// Marfa stands by her stall: talking to her opens the dialogue panel while the hero is still at
// the stall, and the two panels would lie over each other. The stall's panel steps aside for
// the talk and comes back after it if the hero still stands there.
void ShopManager::update() {
    DialogueManager* talk = DialogueManager::GetInstance();
    // The dialogue manager is reached through a global accessor and may live in another world; a
    // talk there must not hide this stall's panel.
    bool talking = talk && &talk->world() == &world() && talk->dialogueIsPlaying;
    GameObject* panel = shopUI.get();
    // The active test matters: a panel the player closed before the talk does not set the flag, so
    // it stays closed afterwards. A panel opened during the talk is hidden again on the next
    // update.
    if (talking && panel && panel->activeSelf()) {
        panel->setActive(false);
        hiddenForTalk_ = true;
    } else if (!talking && hiddenForTalk_) {
        hiddenForTalk_ = false;
        if (heroAtStall_) ShopOpen();
    }
}

void ShopManager::ShopOpen() {
    say("");
    Refresh();
    if (auto* p = shopUI.get()) p->setActive(true);
}

void ShopManager::ShopClose() {
    if (auto* p = shopUI.get()) p->setActive(false);
}

void ShopManager::Refresh() {
    auto* h = hero.get();
    if (!h) return;
    if (auto* l = goldText.get()) l->text = shortestNumber(h->heroStats.numOfGold);
    if (auto* l = tokenText.get()) l->text = shortestNumber(h->heroStats.numOfToken);
    if (auto* l = jarsText.get())
        l->text = std::to_string(h->statsROD.honeyJarStatus) + " / " + std::to_string(maxHoneyJars);
}

void ShopManager::say(const std::string& text) {
    if (auto* l = messageText.get()) l->text = text;
}

void ShopManager::Buy(int index) {
    buy(index);
}

ShopManager::Purchase ShopManager::buy(int index) {
    // The negative test comes first because the cast to an unsigned index below would turn -1 into
    // a huge number.
    if (index < 0 || index >= static_cast<int>(wares.size())) {
        log::warning("ShopManager: no ware " + std::to_string(index) + " of " + std::to_string(wares.size()));
        return Purchase::NoSuchWare;
    }
    const ShopWare& w = wares[static_cast<std::size_t>(index)];
    auto* h = hero.get();
    if (!h) {
        log::warning("ShopManager: nobody to sell to");
        return Purchase::NoHero;
    }
    HeroStats& purse = h->heroStats;
    // A ware that would hand out gold or take goods away is a content fault, not a bargain.
    if ((w.goods != "honey" && w.goods != "tokens") || w.amount < 1 || w.price < 0.0f) {
        log::warning("ShopManager: ware " + std::to_string(index) + " (" + w.name + ") cannot be sold");
        return Purchase::UnknownGoods;
    }
    // Gold equal to the price is enough: 10 gold buys a ware priced 10 and leaves 0. This test
    // also keeps the subtraction below from going negative.
    if (purse.numOfGold < w.price) {
        say("Not enough gold for " + w.name);
        return Purchase::NotEnoughGold;
    }
    if (w.goods == "honey") {
        int& jars = h->statsROD.honeyJarStatus;
        // Tested before anything is written, so a refusal for full jars costs no gold.
        if (jars >= maxHoneyJars) {
            say("Your honey jars are full");
            return Purchase::JarsFull;
        }
        // Caps the count at the limit: with 2 jars, a limit of 3 and an amount of 2, min(3, 4)
        // gives 3. As jars is below the limit and the amount at least 1 here, the count always
        // rises.
        jars = std::min(maxHoneyJars, jars + w.amount);
    } else {
        purse.numOfToken += static_cast<float>(w.amount);
    }
    purse.numOfGold -= w.price;
    // Saved after both the goods and the gold have changed, so the files receive the two together.
    h->SaveToJson();
    log::info("Bought " + w.name + " for " + shortestNumber(w.price) + " gold");
    say("Bought " + w.name);
    Refresh();
    return Purchase::Bought;
}
