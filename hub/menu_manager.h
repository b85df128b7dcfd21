// The hub menu ("Menu", on the object named "MenuManager"): the hero's tokens, and controls
// that load the scenes listed in `SceneName` by index. (The lootbox, the blacksmith and the
// customisation panel of the same behaviour come with the rest of the hub.)
//
// On the first frame the token label shows the hero's `numOfToken` in the shortest decimal
// form; the scene puts the hero before this object so that the hero has read its files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/operations.h"
#include "engine/ui/label.h"

class PlayerController;

class MenuManager : public seven::Behaviour {
    SEVEN_COMPONENT(MenuManager)
  public:
    std::vector<seven::Ref<seven::GameObject>> gameMode; ///< Carried.
    std::vector<std::string> SceneName;                  ///< The scenes LoadScene loads, by index.
    int modeSelected = 5;                                ///< Carried.
    std::vector<seven::Ref<seven::GameObject>> chooseButton, modeInfo; ///< Carried.
    seven::Ref<PlayerController> hero;                                 ///< Whose tokens are shown.
    seven::Ref<seven::Label> token;                                    ///< Shows the tokens.

    /// Loads SceneName[sceneID]. An index outside the list, or a name that is no registered
    /// scene, logs one line and nothing changes.
    void LoadScene(int sceneID);
    /// Writes the hero's tokens into the token label.
    void ShowTokens();

  protected:
    void start() override;
};
