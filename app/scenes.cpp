#include "app/scenes.h"

#include "engine/core/scene_registry.h"

void registerScenes() {}

std::string defaultStartScene() { return seven::Scenes::has("MainMenu") ? "MainMenu" : "Sandbox"; }
