/*
 * Hides a set of equipment slot objects in one call, skipping links that are empty; nothing in it
 * shows them again.
 */
#include "appearance/equipment_manager.h"

#include "engine/core/describe.h"

using namespace seven;

SEVEN_DESCRIBE(EquipmentManager) {
    d.field("EQSlots", &EquipmentManager::EQSlots, "the slot objects ResetEq hides");
    d.op("ResetEq", &EquipmentManager::ResetEq, "hides every slot object");
}

SEVEN_REGISTER_COMPONENT(EquipmentManager);

void EquipmentManager::ResetEq() {
    for (auto& slot : EQSlots)
        if (GameObject* o = slot.get()) o->setActive(false);
}
