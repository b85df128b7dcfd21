// Teleport areas that load a scene as soon as the hero steps in.
//
// teleportManager (the level-count teleport) leads through a series of levels: it counts
// them in the run record's currentLevelNum. TeleportManager always loads one scene. Both save
// the hero's files before they leave, so what the hero gained in the level goes with it.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class PlayerController;

/// When the hero enters, by its run record's currentLevelNum n:
///   n == 5: n becomes 1, the hero saves, and "Menu" loads if currentPathRewardID is 5, else "Path";
///   n < 6 (any other): n goes up by 1, the hero saves, and `levelName` loads;
///   n >= 6: nothing.
/// A scene name that is not registered logs one line and changes nothing.
class teleportManager : public seven::Behaviour {
    SEVEN_COMPONENT(teleportManager)
  public:
    std::string levelName;    ///< The next level's scene.
    bool canTeleport = false; ///< Carried.

    // Scene keys: "levelName", "canTeleport".

    /// What the hero stepping in does (the trigger area calls it).
    void Enter(PlayerController& hero);

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};

/// When the hero enters: the hero saves and the scene `SceneName` loads. A scene name that is
/// not registered logs one line and changes nothing.
class TeleportManager : public seven::Behaviour {
    SEVEN_COMPONENT(TeleportManager)
  public:
    std::string SceneName; ///< The scene to load.

    // Scene keys: "SceneName".

    /// What the hero stepping in does (the trigger area calls it).
    void Enter(PlayerController& hero);

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};
