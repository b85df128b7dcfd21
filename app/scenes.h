// The game's scenes: most are JSON files under content/scenes; this registers the rest.
#pragma once

#include <string>

/// Registers the scenes built by code (none need it yet beyond the JSON ones).
void registerScenes();
/// "MainMenu" once it exists, else "Battle", else the developer Sandbox.
std::string defaultStartScene();
