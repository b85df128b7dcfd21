// The scene-loading component that controls call: a button names the scene to load.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class LoadScene : public seven::Behaviour {
    SEVEN_COMPONENT(LoadScene)
  public:
    /// Loads the named scene in place of the current one (at the end of the frame). An unknown
    /// name logs one line and the current scene goes on.
    void LoadSceneWithName(const std::string& sceneName);
};
