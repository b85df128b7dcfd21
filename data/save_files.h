// The save files of the data folder: their names, and each file with its record and the fixed
// debug-log lines of its loaders (data/save_file.h).
//
// Each name begins with a slash and is appended to the folder's path as it stands
// (seven::files::dataPath(kHeroDataFile)). Case matters.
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

#include <string>

#include "data/save_file.h"
#include "data/save_records.h"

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

// ---------------------------------------------------------------- the files with their loaders
//
// Each entry is one loader's view of a file (data/save_file.h): the record it holds and the
// fixed lines that loader writes. A file read by owners that log differently gets one entry
// per owner; owners that log alike share one.

/// The hero's files, loaded in this order by PlayerController::LoadFromJson, each on its own
/// ("No Json to load" for each that fails).
inline constexpr SaveFile<HeroStats> kHeroDataSave{kHeroDataFile, {.loaded = "Json heroData is loaded"}};
inline constexpr SaveFile<StatsROD> kHeroStatsRodSave{kHeroStatsRodFile,
                                                      {.loaded = "Json heroStatsROD is loaded"}};
inline constexpr SaveFile<std::string> kSkinDataSave{kSkinDataFile, {.loaded = "Json skins is loaded"}};
inline constexpr SaveFile<HeroCrafting> kCraftingDataSave{kCraftingDataFile,
                                                          {.loaded = "Json heroCrafting is loaded"}};

/// The run reset template, created from kResetTemplateText (data/save_defaults.h) when missing.
inline constexpr SaveFile<StatsROD> kHeroStatsRodResetSave{kHeroStatsRodResetFile,
                                                           {.loaded = "Json ROD reset",
                                                            .notLoaded = "No Json_reset to load",
                                                            .creating = "Create /heroStatsROD_reset.json"}};

/// The reset look; its loader writes no fixed line (a missing file falls back to the default
/// look with a warning of its own).
inline constexpr SaveFile<std::string> kSkinResetDataSave{kSkinResetDataFile, {.notLoaded = nullptr}};

/// The run map progress, read alike by the run map, the level chooser and the hero.
inline constexpr SaveFile<Roadmap> kRoadmapDataSave{kRoadmapDataFile,
                                                    {.loaded = "Json roadmapData is loaded"}};

/// The death record: written by the hero, read by the leaderboard screen.
inline constexpr SaveFile<Leaderboard> kLeaderboardDataSave{kLeaderboardDataFile,
                                                            {.loaded = "Json leaderboardData is loaded"}};

/// The chest counter; its owner creates it from its current record when missing.
inline constexpr SaveFile<Chest> kChestDataSave{
    kChestDataFile, {.loaded = "Json ChestData is loaded", .created = "Json ChestData is created"}};

/// The tutorial flag; its owner creates it from its current record when missing.
inline constexpr SaveFile<Tutorial> kTutorialDataSave{
    kTutorialDataFile, {.loaded = "Json tutorialData is loaded", .creating = "Create json TutorialData"}};
