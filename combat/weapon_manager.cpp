#include "combat/weapon_manager.h"

#include "engine/core/world.h"
#include "hero/player_controller.h"

SEVEN_REGISTER_COMPONENT(WeaponManager);

void WeaponManager::GetData() {
    auto* hero = world().findWithTag("Player");
    auto* pc = hero ? hero->getComponent<PlayerController>() : nullptr;
    if (!pc) return;
    damageMin = pc->statsROD.damageMin;
    damageMax = pc->statsROD.damageMax;
}
