#include "presentation/scene_links.h"

#include "engine/core/log.h"
#include "engine/core/scene_registry.h"

bool sceneIsRegistered(const std::string& name, const std::string& who) {
    if (!name.empty() && seven::Scenes::has(name)) return true;
    seven::log::warning(who + ": no scene named \"" + name + "\"; staying here");
    return false;
}
