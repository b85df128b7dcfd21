/*
 * Checks a scene name before use: an empty or unregistered one gives false and a warning that
 * begins with `who`.
 */
#include "presentation/scene_links.h"

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"

bool sceneIsRegistered(seven::World& world, const std::string& name, const std::string& who) {
    if (!name.empty() && world.context().scenes().has(name)) return true;
    seven::log::warning(who + ": no scene named \"" + name + "\"; staying here");
    return false;
}
