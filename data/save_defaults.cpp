#include "data/save_defaults.h"

StatsROD makeResetTemplate() {
    StatsROD rod;
    rod.equipment[2] = seven::ContentRef<Item>(seven::ContentDb::instance().get<Item>(kStartingWeaponId));
    rod.honeyJarStatus = 2;
    return rod;
}
