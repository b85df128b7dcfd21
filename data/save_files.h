// Names of the save files in the data folder. Each begins with a slash and is appended to the
// folder's path as it stands (seven::files::dataPath(kHeroDataFile)). Case matters.
//
//   kHeroDataFile           HeroStats, the profile
//   kHeroStatsRodFile       StatsROD, the live run
//   kHeroStatsRodResetFile  StatsROD, the template every run starts from
//   kSkinDataFile           skin list text, the current look
//   kSkinResetDataFile      skin list text, the look a new run starts from
//   kCraftingDataFile       HeroCrafting
//   kRoadmapDataFile        Roadmap
//   kLeaderboardDataFile    Leaderboard
//   kChestDataFile          Chest
//   kTutorialDataFile       Tutorial
#pragma once

inline constexpr const char* kHeroDataFile = "/HeroData.json";
inline constexpr const char* kHeroStatsRodFile = "/heroStatsROD.json";
inline constexpr const char* kHeroStatsRodResetFile = "/heroStatsROD_reset.json";
inline constexpr const char* kSkinDataFile = "/SkinData.json";
inline constexpr const char* kSkinResetDataFile = "/SkinResetData.json";
inline constexpr const char* kCraftingDataFile = "/CraftingData.json";
inline constexpr const char* kRoadmapDataFile = "/RoadmapData.json";
inline constexpr const char* kLeaderboardDataFile = "/LeaderboardData.json";
inline constexpr const char* kChestDataFile = "/ChestData.json";
inline constexpr const char* kTutorialDataFile = "/TutorialData.json";
