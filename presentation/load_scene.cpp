/*
 * Exposes the world's scene loading as an operation that takes the scene name as its argument.
 */
#include "presentation/load_scene.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"

using namespace seven;

SEVEN_DESCRIBE(LoadScene) {
    d.op("LoadSceneWithName", &LoadScene::LoadSceneWithName);
}

SEVEN_REGISTER_COMPONENT(LoadScene);

void LoadScene::LoadSceneWithName(const std::string& sceneName) {
    world().loadScene(sceneName);
}
