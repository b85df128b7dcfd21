#include "hub/menu_manager.h"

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
