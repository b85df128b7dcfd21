// The reset template: the run record every new run starts from.
#pragma once

#include "data/save_records.h"

/// Identity number of the starting weapon (the stick) that a new run wears in slot 2.
inline constexpr int kStartingWeaponId = 38620;

/// Default text of "/heroStatsROD_reset.json", written when the file is missing.
inline constexpr const char* kResetTemplateText =
    "{\"currentHealth\":300.0,\"maxHealth\":300.0,\"currentStamina\":100.0,\"maxStamina\":100.0,"
    "\"damageMin\":10,\"damageMax\":15,\"perunValue\":0.0,\"velesValue\":0.0,"
    "\"bonusHeroStats\":[0.0,0.0,0.0,0.0,0.0,0.0,0.0],"
    "\"equipment\":[{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":38620},{\"instanceID\":0},"
    "{\"instanceID\":0},{\"instanceID\":0}],"
    "\"backpack1\":[{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":0},"
    "{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":0},"
    "{\"instanceID\":0},{\"instanceID\":0},{\"instanceID\":0}],"
    "\"backpack2\":[],\"backpack3\":[],\"currentPathRewardID\":0,\"currentBiomNum\":1.0,"
    "\"currentLevelNum\":1.0,\"honeyJarStatus\":2}";

/// The reset template as a record: a default run record wearing the starting weapon (from
/// `content`) in equipment slot 2 (empty when that item is not loaded) with 2 honey jars.
StatsROD makeResetTemplate(const seven::ContentDb& content);
