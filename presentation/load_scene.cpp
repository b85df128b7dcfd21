#include "presentation/load_scene.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "presentation/scene_links.h"

using namespace seven;

SEVEN_DESCRIBE(LoadScene) {
    d.op("LoadSceneWithName", &LoadScene::LoadSceneWithName, "loads the scene named by the text")
        .sceneNameArg = true;
}

SEVEN_REGISTER_COMPONENT(LoadScene);

void LoadScene::LoadSceneWithName(const std::string& sceneName) {
    if (!sceneIsRegistered(world(), sceneName, "LoadScene on \"" + gameObject().name + "\"")) return;
    world().loadScene(sceneName);
}
