#include "presentation/load_scene.h"

#include "engine/core/world.h"
#include "presentation/scene_links.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(LoadScene);

void LoadScene::LoadSceneWithName(const std::string& sceneName) {
    if (!sceneIsRegistered(sceneName, "LoadScene on \"" + gameObject().name + "\"")) return;
    world().loadScene(sceneName);
}

bool LoadScene::invoke(std::string_view operation, const OpArg& arg) {
    static const OpTable<LoadScene> table{{"LoadSceneWithName", &LoadScene::LoadSceneWithName}};
    return table.call(*this, operation, arg);
}
