// The level's exit portal: dark at a random spot until a chest's first opening lights it,
// then it offers the hero the teleport action while the hero stands in it.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

/// On the object tagged "Portal", with a trigger area and an Animator whose bool "isActive"
/// shows it lit. First frame: moves to a random (x, y) with both in [-3.5, 3.5] and goes dark.
/// While lit, the hero stepping in gets useItem = the portal, fireID 2 and picture 2; stepping
/// out gives fireID 0 and picture 0. A portal lit while the hero stands in it offers nothing
/// until the hero steps out and in again.
class Spawn : public seven::Behaviour {
    SEVEN_COMPONENT(Spawn)
  public:
    seven::Ref<seven::GameObject> shine;  ///< Carried.
    std::string sceneName;                ///< The scene Teleport loads.
    bool isTeleportActive = false;        ///< Lit.
    seven::Ref<seven::Animator> animator; ///< Gets "isActive"; empty: the one on this object or below.

    // Scene keys: "shine", "sceneName", "isTeleportActive", "animator".

    /// Lights the portal (a chest's first opening calls it).
    void Activate();
    /// Loads the scene named sceneName (for a control; the hero leaves through its own sequence).
    void Teleport();

    static constexpr float kSpread = 3.5f; ///< Half the side of the square the portal lands in.

  protected:
    void awake() override;
    void start() override;
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;

  private:
    void setLit(bool on);
};
