#include "presentation/leaderboard_manager.h"

#include "engine/core/describe.h"

#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"

using namespace seven;

SEVEN_DESCRIBE(LeaderboardManager) {
    d.field("leaderboard", &LeaderboardManager::leaderboard, "Filled from the file on creation.");
    d.field("yourPosition", &LeaderboardManager::yourPosition, "Shows leaderboard.currentStep.");
    d.field("nextScene", &LeaderboardManager::nextScene, "the scene LoadNextScene goes to").sceneName();
    d.op("LoadFromJson", &LeaderboardManager::LoadFromJson);
    d.op("SaveToJson", &LeaderboardManager::SaveToJson);
    d.op("LoadNextScene", &LeaderboardManager::LoadNextScene);
}

SEVEN_REGISTER_COMPONENT(LeaderboardManager);

void LeaderboardManager::awake() {
    LoadFromJson();
}

void LeaderboardManager::start() {
    if (!hasRecord_) return;
    if (auto* label = yourPosition.get()) label->text = std::to_string(leaderboard.currentStep);
}

void LeaderboardManager::LoadFromJson() {
    // Read into a fresh record so that a broken file leaves nothing half-read behind.
    Leaderboard read;
    hasRecord_ = loadSaveRecord(kLeaderboardDataFile, read);
    if (hasRecord_) {
        leaderboard = read;
        log::info("Json leaderboardData is loaded");
    } else {
        log::info("No Json to load");
    }
}

void LeaderboardManager::SaveToJson() {
    std::string error;
    if (!saveSaveRecord(kLeaderboardDataFile, leaderboard, &error))
        log::warning("Could not save " + files::dataPath(kLeaderboardDataFile) + ": " + error);
}

void LeaderboardManager::LoadNextScene() {
    world().loadScene(nextScene);
}
