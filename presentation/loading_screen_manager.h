// The loading screen: it waits `loadingCooldown` seconds of game time from its first frame,
// then loads `sceneName` through the `LoadScene` on its own object. While it waits,
// `LoadingScreenInfo` tells the player where the road goes next and gives a hint.
#pragma once

#include <string>
#include <vector>

#include "data/save_records.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/operations.h"
#include "engine/ui/label.h"

class LoadScene;

class LoadingScreenManager : public seven::Behaviour {
    SEVEN_COMPONENT(LoadingScreenManager)
  public:
    float loadingCooldown = 0.0f; ///< Seconds of game time before the load (from the scene).
    std::string sceneName;        ///< The scene loaded after the wait (from the scene).

    /// The loading sequence: waits, then LoadSceneWithName(sceneName) of the LoadScene on
    /// this object (a missing one logs and nothing loads).
    seven::Seq LoadGame();

  protected:
    void start() override;
};

/// What the loading screen says while it waits: the run map step that is coming (read from
/// "/RoadmapData.json", without its log lines: the screen only looks) with the name of that
/// step's region, and one hint drawn at random.
class LoadingScreenInfo : public seven::Behaviour {
    SEVEN_COMPONENT(LoadingScreenInfo)
  public:
    seven::Ref<seven::Label> stepLabel;   ///< "Step 3 of 7".
    seven::Ref<seven::Label> regionLabel; ///< The region of that step.
    seven::Ref<seven::Label> hintLabel;   ///< One of `hints`.
    std::vector<std::string> regions;     ///< Region names of steps 1..7 (index 0 is step 1).
    std::vector<std::string> hints;       ///< Tips, one shown per visit.

  protected:
    void start() override;
};
