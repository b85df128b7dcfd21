/*
 * Exposes an armour template's values by field name and registers the component; it has no
 * behaviour of its own, and BSitemManager::BSitemUpdate copies the name, icon, statistics and goal
 * from it into a row.
 */
#include "hub/armor_manager.h"

#include "engine/core/describe.h"

SEVEN_DESCRIBE(ArmorManager) {
    d.field("name", &ArmorManager::name, "shown on the blacksmith's row");
    d.field("armorID", &ArmorManager::armorID, "its number in the hero's unlocked-armour list");
    d.field("itemStats", &ArmorManager::itemStats,
            "added to the hero's base Health, Armor, Dodge, Luck when forged");
    d.field("itemIcon", &ArmorManager::itemIcon, "skin on skeletons/icons; empty: no icon");
    d.field("path", &ArmorManager::path, "the skin that shows it on the hero");
    d.field("tokenMax", &ArmorManager::tokenMax, "tokens a row must collect to forge it");
}
SEVEN_REGISTER_COMPONENT(ArmorManager);
