#include "app/scenes.h"

#include "engine/core/scene_registry.h"

void registerScenes(seven::Scenes&) {}

std::string defaultStartScene(const seven::Scenes& scenes) {
    // The main menu comes with the hub; until then a player starts straight in a battle.
    for (const char* name : {"MainMenu", "Battle", "Sandbox"})
        if (scenes.has(name)) return name;
    return "Sandbox";
}
