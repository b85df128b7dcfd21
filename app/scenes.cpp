#include "app/scenes.h"

#include "engine/core/scene_registry.h"

void registerScenes() {}

std::string defaultStartScene() {
    // The main menu comes with the hub; until then a player starts straight in a battle.
    for (const char* name : {"MainMenu", "Battle", "Sandbox"})
        if (seven::Scenes::has(name)) return name;
    return "Sandbox";
}
