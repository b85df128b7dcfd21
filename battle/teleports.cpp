/*
 * Loads a scene when the hero enters a trigger area, either as one step of a counted series or as
 * a fixed exit. Each trigger handler passes the hero to Enter, which checks the scene name,
 * updates the count if it keeps one, saves, and loads last. The two class names differ only in the
 * case of the first letter.
 */
#include "battle/teleports.h"

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(teleportManager) {
    d.field("levelName", &teleportManager::levelName, "The next level's scene.").sceneName();
    d.field("canTeleport", &teleportManager::canTeleport, "Carried.");
}

SEVEN_REGISTER_COMPONENT(teleportManager);

SEVEN_DESCRIBE(TeleportManager) {
    d.field("SceneName", &TeleportManager::SceneName, "The scene to load.").sceneName();
}

SEVEN_REGISTER_COMPONENT(TeleportManager);

namespace {
// Checked before anything is counted or saved, so a wrong name in a layout costs nothing.
bool sceneExists(const std::string& name, const GameObject& from) {
    if (from.world().context().scenes().has(name)) return true;
    log::warning("Teleport '" + from.name + "' leads to \"" + name + "\", which is no scene");
    return false;
}
} // namespace

void teleportManager::Enter(PlayerController& hero) {
    // A reference, so writing n changes the hero's own record; that has to happen before
    // SaveToJson for the new count to be saved.
    float& n = hero.statsROD.currentLevelNum;
    // From 1, four entries count 2, 3, 4, 5, and the fifth takes this branch back to 1. Exact
    // comparison works because small whole numbers are exact in a float.
    if (n == 5.0f) {
        const char* next = hero.statsROD.currentPathRewardID == 5 ? "Menu" : "Path";
        if (!sceneExists(next, gameObject())) return;
        n = 1.0f;
        hero.SaveToJson();
        world().loadScene(next);
    } else if (n < 6.0f) {
        if (!sceneExists(levelName, gameObject())) return;
        n += 1.0f;
        hero.SaveToJson();
        world().loadScene(levelName);
    }
}

void teleportManager::onTriggerEnter(Collider2D& other) {
    if (PlayerController* hero = PlayerController::entering(other)) Enter(*hero);
}

void TeleportManager::Enter(PlayerController& hero) {
    if (!sceneExists(SceneName, gameObject())) return;
    hero.SaveToJson();
    world().loadScene(SceneName);
}

void TeleportManager::onTriggerEnter(Collider2D& other) {
    if (PlayerController* hero = PlayerController::entering(other)) Enter(*hero);
}
