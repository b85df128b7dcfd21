#include "hub/menu_manager.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hero/player_controller.h"
#include "presentation/scene_links.h"

using namespace seven;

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
    if (!sceneIsRegistered(name, "MenuManager")) return;
    world().loadScene(name);
}

bool MenuManager::invoke(std::string_view operation, const OpArg& arg) {
    static const OpTable<MenuManager> table{{"LoadScene", &MenuManager::LoadScene},
                                            {"ShowTokens", &MenuManager::ShowTokens}};
    return table.call(*this, operation, arg);
}
