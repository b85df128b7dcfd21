// The scene-loading component that controls call: a button names the scene to load.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/operations.h"
#include "engine/core/reflect.h"

class LoadScene : public seven::Behaviour {
    SEVEN_COMPONENT(LoadScene)
  public:
    template <class V> void reflect(V&) {}

    /// Loads the named scene in place of the current one (at the end of the frame). An unknown
    /// name logs one line and the current scene goes on.
    void LoadSceneWithName(const std::string& sceneName);

    /// Operations by name: "LoadSceneWithName" (text argument).
    bool invoke(std::string_view op, const seven::OpArg& arg) override;
};
