#include "presentation/leaderboard_manager.h"

#include "data/save_files.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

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
    // A broken file leaves the record as it was, never half-read.
    hasRecord_ = kLeaderboardDataSave.load(world().context(), leaderboard);
}

void LeaderboardManager::SaveToJson() {
    kLeaderboardDataSave.save(world().context(), leaderboard);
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
