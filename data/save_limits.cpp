/*
 * Clamps the numbers of a record in place and shortens overlong lists, noting the name of each
 * field it had to change. One overload per record type passes its fields to the helpers in the
 * unnamed namespace, which do the comparing and append to the shared `changed` list. That list is
 * never cleared here, so names add up over several calls. Each field is judged by itself, without
 * regard to the others.
 */
#include "data/save_limits.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMillion = 1'000'000.0f;
constexpr float kBillion = 1'000'000'000.0f;
constexpr std::size_t kMaxListEntries = 10'000;

// std::clamp hands a NaN back unchanged, because its comparisons are all false, so NaN is caught
// first and takes the lower bound. An infinity needs no such care and ends at the nearer bound.
void fit(float& v, float lo, float hi, const std::string& name, std::vector<std::string>& changed) {
    // The reader never gives NaN (JSON has none), but a record built elsewhere might.
    float kept = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    if (kept != v || std::isnan(v)) {
        v = kept;
        changed.push_back(name);
    }
}

void fit(int& v, int lo, int hi, const std::string& name, std::vector<std::string>& changed) {
    int kept = std::clamp(v, lo, hi);
    if (kept != v) {
        v = kept;
        changed.push_back(name);
    }
}

// The element type picks the `fit` overload, since an int element cannot bind to a float
// reference. Both bounds share the type L, so they must be written with the same type.
template <class T, std::size_t N, class L>
void fitEach(std::array<T, N>& a, L lo, L hi, const std::string& name, std::vector<std::string>& changed) {
    for (std::size_t i = 0; i < N; ++i)
        fit(a[i], lo, hi, name + "[" + std::to_string(i) + "]", changed);
}

// Drops entries from the end: of 10,001 the last one goes, while 10,000 pass untouched.
template <class T>
void cut(std::vector<T>& list, const std::string& name, std::vector<std::string>& changed) {
    if (list.size() <= kMaxListEntries) return;
    list.resize(kMaxListEntries);
    changed.push_back(name);
}

} // namespace

void keepInSaneRanges(StatsROD& r, std::vector<std::string>& changed) {
    fit(r.currentHealth, 0.0f, kMillion, "currentHealth", changed);
    fit(r.maxHealth, 0.0f, kMillion, "maxHealth", changed);
    fit(r.currentStamina, 0.0f, kMillion, "currentStamina", changed);
    fit(r.maxStamina, 0.0f, kMillion, "maxStamina", changed);
    // A damage of 2,000,000 becomes 1,000,000; doubled by a critical strike, that is still far
    // below the int limit.
    fit(r.damageMin, 0, 1'000'000, "damageMin", changed);
    fit(r.damageMax, 0, 1'000'000, "damageMax", changed);
    fit(r.perunValue, -kMillion, kMillion, "perunValue", changed);
    fit(r.velesValue, -kMillion, kMillion, "velesValue", changed);
    fitEach(r.bonusHeroStats, -kMillion, kMillion, "bonusHeroStats", changed);
    // Only the vectors need cutting; equipment and backpack1 are arrays of fixed length.
    cut(r.backpack2, "backpack2", changed);
    cut(r.backpack3, "backpack3", changed);
    fit(r.currentPathRewardID, 0, 1'000, "currentPathRewardID", changed);
    fit(r.currentBiomNum, 0.0f, kMillion, "currentBiomNum", changed);
    fit(r.currentLevelNum, 0.0f, kMillion, "currentLevelNum", changed);
    fit(r.honeyJarStatus, 0, 3, "honeyJarStatus", changed);
}

void keepInSaneRanges(HeroStats& r, std::vector<std::string>& changed) {
    fit(r.level, 0.0f, kBillion, "level", changed);
    fit(r.expToNextLevel, 0.0f, kBillion, "expToNextLevel", changed);
    fit(r.currentExp, 0.0f, kBillion, "currentExp", changed);
    fit(r.eloRanking, -kBillion, kBillion, "eloRanking", changed);
    fit(r.healthPoints, -kBillion, kBillion, "healthPoints", changed);
    fit(r.numOfToken, 0.0f, kBillion, "numOfToken", changed);
    fit(r.numOfGold, 0.0f, kBillion, "numOfGold", changed);
    fit(r.numOfAlatyr, 0.0f, kBillion, "numOfAlatyr", changed);
    fit(r.levelDefeated, -kBillion, kBillion, "levelDefeated", changed);
    fit(r.wpnID, -kBillion, kBillion, "wpnID", changed);
    fit(r.wpnDamage, -kBillion, kBillion, "wpnDamage", changed);
    fit(r.wpnSpeed, -kBillion, kBillion, "wpnSpeed", changed);
    fit(r.currentHair, 0, 10'000, "currentHair", changed);
    fit(r.currentHead, 0, 10'000, "currentHead", changed);
    fit(r.currentMouth, 0, 10'000, "currentMouth", changed);
    fit(r.currentBody, 0, 10'000, "currentBody", changed);
    fit(r.currentEyelash, 0, 10'000, "currentEyelash", changed);
    fit(r.currentMoustache, 0, 10'000, "currentMoustache", changed);
    fit(r.currentAvatar, 0, 10'000, "currentAvatar", changed);
    fitEach(r.basicHeroStats, -kMillion, kMillion, "basicHeroStats", changed);
}

void keepInSaneRanges(HeroCrafting& r, std::vector<std::string>& changed) {
    cut(r.unlockedArmors, "unlockedArmors", changed);
    cut(r.unlockedWeapons, "unlockedWeapons", changed);
}

void keepInSaneRanges(Roadmap& r, std::vector<std::string>& changed) {
    fit(r.currentLevel, 0, 1'000'000, "currentLevel", changed);
    fit(r.currentStep, -1'000'000, 1'000'000, "currentStep", changed);
    fitEach(r.currentRoad, 0, 2, "currentRoad", changed);
}

void keepInSaneRanges(Leaderboard& r, std::vector<std::string>& changed) {
    fit(r.currentStep, -1'000'000, 1'000'000, "currentStep", changed);
}

// The cap leaves room below the 32-bit int limit of 2,147,483,647, so further chests can be
// counted without overflow.
void keepInSaneRanges(Chest& r, std::vector<std::string>& changed) {
    fit(r.numOfCollected, 0, 1'000'000'000, "numOfCollected", changed);
}
