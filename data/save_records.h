// The save records: what the game remembers between launches, one record per JSON file in
// the data folder (file names in data/save_files.h). Fields are listed in file order; the
// initial values are the defaults of a record nothing has changed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/content_records.h"
#include "engine/core/content_db.h"

/// The hero's profile, which outlives runs ("/HeroData.json").
struct HeroStats {
    /// The profile of the hero now in play, if any; class-level, so it is never saved.
    static inline HeroStats* instance = nullptr;

    std::string name; ///< Entered at character creation.
    float level = 1.0f;
    float expToNextLevel = 1000.0f;
    float currentExp = 0.0f;
    float eloRanking = 200.0f;
    std::string race = "brannok";
    float healthPoints = 99.0f;
    float numOfToken = 10000.0f; ///< The blacksmith's currency.
    float numOfGold = 0.0f;
    float numOfAlatyr = 0.0f;
    float levelDefeated = 0.0f;
    float wpnID = 0.0f;
    float wpnDamage = 20.0f;
    float wpnSpeed = 1.5f;
    bool isJsonSaved = false; ///< Set to true just before every write of the file.
    int currentHair = 0;
    int currentHead = 0;
    int currentMouth = 0;
    int currentBody = 0;
    int currentEyelash = 0;
    int currentMoustache = 0;
    int currentAvatar = 0;
    /// Base statistics: health, armor, dodge, luck, critical damage, haste, movement speed.
    std::array<float, 7> basicHeroStats{100.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.5f, 1.0f};

    template <class V> void reflect(V& v) {
        v("name", name);
        v("level", level);
        v("expToNextLevel", expToNextLevel);
        v("currentExp", currentExp);
        v("eloRanking", eloRanking);
        v("race", race);
        v("healthPoints", healthPoints);
        v("numOfToken", numOfToken);
        v("numOfGold", numOfGold);
        v("numOfAlatyr", numOfAlatyr);
        v("levelDefeated", levelDefeated);
        v("wpnID", wpnID);
        v("wpnDamage", wpnDamage);
        v("wpnSpeed", wpnSpeed);
        v("isJsonSaved", isJsonSaved);
        v("currentHair", currentHair);
        v("currentHead", currentHead);
        v("currentMouth", currentMouth);
        v("currentBody", currentBody);
        v("currentEyelash", currentEyelash);
        v("currentMoustache", currentMoustache);
        v("currentAvatar", currentAvatar);
        v("basicHeroStats", basicHeroStats);
    }
};

/// The run record: the hero's state within one run ("/heroStatsROD.json"); also the reset
/// template every run starts from ("/heroStatsROD_reset.json").
struct StatsROD {
    float currentHealth = 300.0f;
    float maxHealth = 300.0f;
    float currentStamina = 100.0f;
    float maxStamina = 100.0f;
    int damageMin = 10; ///< Lower bound of the weapons' damage roll, included.
    int damageMax = 15; ///< Upper bound of the weapons' damage roll, excluded.
    float perunValue = 0.0f;
    float velesValue = 0.0f;
    std::array<float, 7> bonusHeroStats{};              ///< Run bonuses added to the base statistics.
    std::array<seven::ContentRef<Item>, 6> equipment{}; ///< Slot = the item's itemType.
    std::array<seven::ContentRef<Item>, 12> backpack1{};
    std::vector<seven::ContentRef<Item>> backpack2;
    std::vector<seven::ContentRef<Item>> backpack3;
    int currentPathRewardID = 0; ///< Reward chosen on the path screen (5 leads to "Menu").
    float currentBiomNum = 1.0f;
    float currentLevelNum = 1.0f; ///< Level counter; set back to 1.0 at 5.0.
    int honeyJarStatus = 0;       ///< Honey jars left for healing, 0..3.

    template <class V> void reflect(V& v) {
        v("currentHealth", currentHealth);
        v("maxHealth", maxHealth);
        v("currentStamina", currentStamina);
        v("maxStamina", maxStamina);
        v("damageMin", damageMin);
        v("damageMax", damageMax);
        v("perunValue", perunValue);
        v("velesValue", velesValue);
        v("bonusHeroStats", bonusHeroStats);
        v("equipment", equipment);
        v("backpack1", backpack1);
        v("backpack2", backpack2);
        v("backpack3", backpack3);
        v("currentPathRewardID", currentPathRewardID);
        v("currentBiomNum", currentBiomNum);
        v("currentLevelNum", currentLevelNum);
        v("honeyJarStatus", honeyJarStatus);
    }
};

/// What the blacksmith has unlocked ("/CraftingData.json").
struct HeroCrafting {
    std::vector<int> unlockedArmors; ///< One entry per armour the blacksmith offers.
    std::vector<int> unlockedWeapons;

    template <class V> void reflect(V& v) {
        v("unlockedArmors", unlockedArmors);
        v("unlockedWeapons", unlockedWeapons);
    }
};

/// Progress along the run map ("/RoadmapData.json"), shared by every owner of the run map.
struct Roadmap {
    int currentLevel = 0;
    int currentStep = 0;              ///< Run map steps chosen so far: 0..6 in a run, 7 when done.
    std::array<int, 7> currentRoad{}; ///< Choice at each step: 0 none, 1 upper, 2 lower point.
    bool isNew = true;                ///< True for a freshly reset run map.

    template <class V> void reflect(V& v) {
        v("currentLevel", currentLevel);
        v("currentStep", currentStep);
        v("currentRoad", currentRoad);
        v("isNew", isNew);
    }
};

/// The run map step reached at the hero's last death ("/LeaderboardData.json").
struct Leaderboard {
    int currentStep = 0;

    template <class V> void reflect(V& v) { v("currentStep", currentStep); }
};

/// Chests opened so far ("/ChestData.json").
struct Chest {
    int numOfCollected = 0;

    template <class V> void reflect(V& v) { v("numOfCollected", numOfCollected); }
};

/// Whether a tutorial panel has been confirmed ("/TutorialData.json"; one flag for all panels).
struct Tutorial {
    bool hasBeenRead = false;

    template <class V> void reflect(V& v) { v("hasBeenRead", hasBeenRead); }
};
