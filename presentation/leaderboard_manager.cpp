#include "presentation/leaderboard_manager.h"

#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"

using namespace seven;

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
    hasRecord_ = loadSaveRecord(world().context(), kLeaderboardDataFile, read);
    if (hasRecord_) {
        leaderboard = read;
        log::info("Json leaderboardData is loaded");
    } else {
        log::info("No Json to load");
    }
}

void LeaderboardManager::SaveToJson() {
    std::string error;
    if (!saveSaveRecord(world().context(), kLeaderboardDataFile, leaderboard, &error))
        log::warning("Could not save " + world().context().dataFolder().path(kLeaderboardDataFile) + ": " +
                     error);
}

void LeaderboardManager::LoadNextScene() {
    world().loadScene("MainMenu");
}

bool LeaderboardManager::invoke(std::string_view operation, const OpArg& arg) {
    static const OpTable<LeaderboardManager> table{{"LoadFromJson", &LeaderboardManager::LoadFromJson},
                                                   {"SaveToJson", &LeaderboardManager::SaveToJson},
                                                   {"LoadNextScene", &LeaderboardManager::LoadNextScene}};
    return table.call(*this, operation, arg);
}
