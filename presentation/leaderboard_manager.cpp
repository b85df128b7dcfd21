/*
 * Loads a saved record when the component wakes and puts its step into a label when it starts. The
 * order matters, because start() reads the flag that LoadFromJson() sets during awake(). Saving
 * and changing scene are left to the operations registered below.
 */
#include "presentation/leaderboard_manager.h"

#include "engine/core/describe.h"

#include "data/save_files.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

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
    // A failed load ends here, so a step that did not come from the file is not displayed.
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
    world().loadScene(nextScene);
}
