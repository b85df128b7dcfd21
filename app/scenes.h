// The game's scenes: most are JSON files under content/scenes; this registers the rest.
#pragma once

#include <string>

namespace seven {
class Scenes;
}

/// Registers the scenes built by code into `scenes` (none need it yet beyond the JSON ones).
void registerScenes(seven::Scenes& scenes);
/// "MainMenu" once it is in `scenes`, else "Battle", else the developer Sandbox.
std::string defaultStartScene(const seven::Scenes& scenes);
