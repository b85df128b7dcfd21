#include "presentation/load_scene.h"

#include "engine/core/world.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(LoadScene);

void LoadScene::LoadSceneWithName(const std::string& sceneName) {
    world().loadScene(sceneName);
}

bool LoadScene::invoke(std::string_view op, const OpArg& arg) {
    static const OpTable<LoadScene> table{{"LoadSceneWithName", &LoadScene::LoadSceneWithName}};
    return table.call(*this, op, arg);
}
