// A row of equipment slot objects that one control hides together.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class EquipmentManager : public seven::Behaviour {
    SEVEN_COMPONENT(EquipmentManager)
  public:
    std::vector<seven::Ref<seven::GameObject>> EQSlots; ///< The slot objects.

    /// Deactivates every object of EQSlots (links that name nothing are skipped).
    void ResetEq();
};
