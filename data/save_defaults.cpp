/*
 * Dresses a default run record for a new run; content must be loaded beforehand for the weapon to
 * be found.
 */
#include "data/save_defaults.h"

StatsROD makeResetTemplate(const seven::ContentDb& content) {
    StatsROD rod;
    rod.equipment[2] = seven::ContentRef<Item>(content.get<Item>(kStartingWeaponId));
    rod.honeyJarStatus = 2;
    return rod;
}
