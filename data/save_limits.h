// The sane ranges of the numbers a save file may hold. A save is data from outside (a person may
// edit it), and the game does arithmetic on these numbers (a critical strike doubles the damage
// roll, gold is added to, health is compared and drawn), so each one read from a file is brought
// into a range where no such arithmetic can overflow or give nonsense.
//
//   StatsROD      currentHealth, maxHealth, currentStamina, maxStamina   0 .. 1,000,000
//                 damageMin, damageMax                                   0 .. 1,000,000
//                 perunValue, velesValue, bonusHeroStats[i]              -1,000,000 .. 1,000,000
//                 currentBiomNum, currentLevelNum                        0 .. 1,000,000
//                 currentPathRewardID                                    0 .. 1,000
//                 honeyJarStatus                                         0 .. 3
//   HeroStats     level, expToNextLevel, currentExp                      0 .. 1,000,000,000
//                 numOfToken, numOfGold, numOfAlatyr                     0 .. 1,000,000,000
//                 eloRanking, healthPoints, levelDefeated, wpnID,
//                 wpnDamage, wpnSpeed                                    -1e9 .. 1e9
//                 current<Look> indices                                  0 .. 10,000
//                 basicHeroStats[i]                                      -1,000,000 .. 1,000,000
//   HeroCrafting  at most 10,000 entries per list
//   Roadmap       currentLevel 0 .. 1,000,000; currentRoad[i] 0 .. 2
//                 currentStep -1,000,000 .. 1,000,000 (a step outside the run has its meaning)
//   Leaderboard   currentStep -1,000,000 .. 1,000,000
//   Chest         numOfCollected 0 .. 1,000,000,000
// A value outside its range takes the nearest bound. Counts of things shown one a row are cut.
#pragma once

#include <string>
#include <vector>

#include "data/save_records.h"

/// Brings every number of the record into its range (table above); the names of the fields
/// that changed are appended to `changed` ("damageMax", "bonusHeroStats[3]").
void keepInSaneRanges(StatsROD& record, std::vector<std::string>& changed);
void keepInSaneRanges(HeroStats& record, std::vector<std::string>& changed);
void keepInSaneRanges(HeroCrafting& record, std::vector<std::string>& changed);
void keepInSaneRanges(Roadmap& record, std::vector<std::string>& changed);
void keepInSaneRanges(Leaderboard& record, std::vector<std::string>& changed);
void keepInSaneRanges(Chest& record, std::vector<std::string>& changed);
