// An armour the blacksmith can forge: the behaviour on the root of an armour template
// (content/templates/Armors/...). The blacksmith's rows read these values; nothing calls it.
#pragma once

#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class ArmorManager : public seven::Behaviour {
    SEVEN_COMPONENT(ArmorManager)
  public:
    std::string name = "Helmet Set 1"; ///< Shown on the blacksmith's row.
    int armorID = 0;                   ///< The number the hero's unlocked-armour list uses for it.
    /// What forging it adds to the hero's base statistics: Health, Armor, Dodge, Luck.
    std::array<int, 4> itemStats{5, 3, 0, 0};
    std::string itemIcon; ///< Skin on skeletons/icons ("items/helmet_set_1"); "" none.
    std::string path = "equipment/helmets/helmet_set_1"; ///< The skin that shows it on the hero.
    int tokenMax = 1500;                                 ///< Tokens a row must collect to forge it.
};
