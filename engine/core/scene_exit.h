// Closing a scene before the next one loads.
//
// A scene may hold gates: components that must finish something on screen (a closing
// transition) before the scene changes. When World::loadScene is asked for a scene, every
// active gate of the current scene gets beginExit once; the load then takes effect at the end
// of the first frame in which every gate still in the scene reports exitReady, or after
// kMaxExitWait seconds of unscaled time, whichever comes first (a gate that never closes
// cannot hold the game in a scene). Gates are found when the load is asked for; a gate made
// later is not waited for. World::loadSceneNow (start-up, tests) does not wait.
#pragma once

#include <string>

namespace seven {

/// Longest unscaled wait, in seconds, between a load request and the load.
inline constexpr double kMaxExitWait = 3.0;

/// Inherit next to Component to hold scene changes until something has closed.
class SceneExitGate {
  public:
    virtual ~SceneExitGate() = default;
    /// A load of `nextScene` was asked for: begin closing. Called once per request.
    virtual void beginExit(const std::string& nextScene) = 0;
    /// True once the scene may change.
    virtual bool exitReady() const = 0;
};

} // namespace seven
