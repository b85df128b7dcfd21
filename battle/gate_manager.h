// A gate that shows one of its two barriers.
#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/operations.h"
#include "engine/core/reflect.h"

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
    template <class V> void reflect(V& v) {
        v("barrierLocked", barrierLocked);
        v("barrierUnLocked", barrierUnLocked);
        v("isGateOpened", isGateOpened);
        v("teleport", teleport);
    }

    void EnableTeleport();  ///< Shows `teleport`.
    void DisableTeleport(); ///< Hides `teleport`.

    /// Operations by name: "EnableTeleport", "DisableTeleport".
    bool invoke(std::string_view op, const seven::OpArg& arg) override;

  protected:
    void update() override;
};
