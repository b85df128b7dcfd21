#include "battle/gate_manager.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(GateManager);

namespace {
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

bool GateManager::invoke(std::string_view op, const OpArg& arg) {
    static const OpTable<GateManager> table{{"EnableTeleport", &GateManager::EnableTeleport},
                                            {"DisableTeleport", &GateManager::DisableTeleport}};
    return table.call(*this, op, arg);
}
