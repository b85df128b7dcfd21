/*
 * Reapplies both barriers from one flag on every update, so a barrier switched elsewhere is set
 * back at the next one. The teleport object is independent of that flag and changes here only
 * through its two operations.
 */
#include "battle/gate_manager.h"

#include "engine/core/describe.h"

using namespace seven;

SEVEN_DESCRIBE(GateManager) {
    d.field("barrierLocked", &GateManager::barrierLocked, "Shown while the gate is shut.");
    d.field("barrierUnLocked", &GateManager::barrierUnLocked, "Shown while it is open.");
    d.field("isGateOpened", &GateManager::isGateOpened, "Which barrier shows: the open one while set.");
    d.field("teleport", &GateManager::teleport, "Shown and hidden by EnableTeleport / DisableTeleport.");
    d.op("EnableTeleport", &GateManager::EnableTeleport);
    d.op("DisableTeleport", &GateManager::DisableTeleport);
}

SEVEN_REGISTER_COMPONENT(GateManager);

namespace {
// An unset reference is skipped, so a gate may lack one or more of its objects.
void show(const Ref<GameObject>& o, bool on) {
    if (auto* obj = o.get()) obj->setActive(on);
}
} // namespace

void GateManager::update() {
    show(barrierUnLocked, isGateOpened);
    show(barrierLocked, !isGateOpened);
}

void GateManager::EnableTeleport() {
    show(teleport, true);
}

void GateManager::DisableTeleport() {
    show(teleport, false);
}
