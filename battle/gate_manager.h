// A gate that shows one of its two barriers.
#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

/// Every frame: while `isGateOpened`, shows `barrierUnLocked` and hides `barrierLocked`;
/// otherwise the other way round. Nothing in the game changes the flag; scene events may.
class GateManager : public seven::Behaviour {
    SEVEN_COMPONENT(GateManager)
  public:
    seven::Ref<seven::GameObject> barrierLocked;   ///< Shown while the gate is shut.
    seven::Ref<seven::GameObject> barrierUnLocked; ///< Shown while it is open.
    bool isGateOpened = true;
    seven::Ref<seven::GameObject> teleport; ///< Shown and hidden by EnableTeleport / DisableTeleport.

    // Scene keys: "barrierLocked", "barrierUnLocked", "isGateOpened", "teleport".

    void EnableTeleport();  ///< Shows `teleport`.
    void DisableTeleport(); ///< Hides `teleport`.

  protected:
    void update() override;
};
