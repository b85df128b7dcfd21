#include "hub/menu_manager.h"

#include <algorithm>

#include "appearance/combined_skin.h"
#include "engine/core/describe.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hero/player_controller.h"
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
    d.op("LoadScene", &MenuManager::LoadScene);
    d.op("ShowTokens", &MenuManager::ShowTokens);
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

void MenuManager::start() {
    ShowTokens();
}

void MenuManager::ShowTokens() {
    auto* h = hero.get();
    auto* l = token.get();
    if (h && l) l->text = shortestNumber(h->heroStats.numOfToken);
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

// ---------------------------------------------------------------- customisation pop-up

namespace {
constexpr const char* kSecondHairPart = "hero/hair_2_part2";

bool wears(const CombinedSkin& cs, const std::string& name) {
    const auto& list = *cs.skinsToCombine;
    return std::find(list.begin(), list.end(), name) != list.end();
}

void takeOffAll(CombinedSkin& cs, const std::string& name) {
    while (wears(cs, name))
        cs.RemoveSkin(name);
}

int wrap(int index, int count) {
    int r = index % count;
    return r < 0 ? r + count : r;
}

const std::string* entry(const std::vector<std::string>& names, std::size_t i) {
    return i < names.size() ? &names[i] : nullptr;
}
} // namespace

CombinedSkin* MenuManager::heroLook() const {
    auto* h = hero.get();
    return h ? h->combinedSkin.get() : nullptr;
}

bool MenuManager::isSecondHairPart(std::size_t i) const {
    return i > 0 && i < hair.size() && hair[i] == kSecondHairPart;
}

void MenuManager::syncFromLook() {
    CombinedSkin* cs = heroLook();
    if (!cs) return;
    // The scene's starting indices say nothing of a look made at character creation or
    // saved last time; what the hero wears does.
    auto sync = [&](const std::vector<std::string>& names, int& id, bool skipSecondParts) {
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
        if (auto* h = hero.get()) h->SaveToJson();
        return;
    }
    syncFromLook();
    if (auto* g = gameModes.get()) g->setActive(false);
    if (auto* p = customizationPopup.get()) p->setActive(true);
    isCustomizationOpened = true;
    showCustomizationLabels();
}

void MenuManager::swapEntry(const std::vector<std::string>& names, int& id, int mod) {
    if (names.empty()) return;
    const int n = static_cast<int>(names.size());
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
    for (std::size_t i = 0; i < hair.size(); ++i)
        if (!isSecondHairPart(i)) choices.push_back(static_cast<int>(i));
    if (choices.empty()) return;
    int at = static_cast<int>(std::find(choices.begin(), choices.end(), hairID) - choices.begin());
    if (at == static_cast<int>(choices.size())) {
        // An index outside the choices (a second part, or past the end) counts as the choice before it.
        at = 0;
        for (std::size_t k = 0; k < choices.size(); ++k)
            if (choices[k] <= hairID) at = static_cast<int>(k);
    }
    const auto wornWith = [&](int id) { return isSecondHairPart(static_cast<std::size_t>(id) + 1); };
    CombinedSkin* cs = heroLook();
    const int old = choices[static_cast<std::size_t>(at)];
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

void MenuManager::showCustomizationLabels() {
    auto set = [&](std::size_t i, const std::string& text) {
        if (i < customizationLabel.size())
            if (auto* l = customizationLabel[i].get()) l->text = text;
    };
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
