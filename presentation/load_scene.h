// The scene-loading component that controls call: `LoadSceneWithName` swaps the current scene
// for the named one (through the scene's curtain, see transitions.h).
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

    /// Asks for the named scene in place of the current one. An empty or unregistered name
    /// logs one line and nothing changes.
    void LoadSceneWithName(const std::string& sceneName);

    /// Operations by name: "LoadSceneWithName" (text).
    bool invoke(std::string_view operation, const seven::OpArg& arg) override;
};
