// The leaderboard screen: shows the run map step the last run reached and leads back to the
// main menu.
//
// On creation it reads "/LeaderboardData.json"; on its first frame it writes the step into
// `yourPosition` as a whole number. Without a readable file the label keeps the scene's text.
#pragma once

#include <string>
#include <string_view>

#include "data/save_records.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/label.h"

class LeaderboardManager : public seven::Behaviour {
    SEVEN_COMPONENT(LeaderboardManager)
  public:
    Leaderboard leaderboard;               ///< Filled from the file on creation.
    seven::Ref<seven::Label> yourPosition; ///< Shows leaderboard.currentStep.
    /// The scene LoadNextScene goes to (the main menu, not built yet).
    std::string nextScene = "MainMenu";

    /// Reads "/LeaderboardData.json" into `leaderboard`; logs "Json leaderboardData is loaded",
    /// or "No Json to load" and keeps no record.
    void LoadFromJson();
    /// Writes `leaderboard` over "/LeaderboardData.json" (for a control; nothing calls it).
    void SaveToJson();
    /// Loads `nextScene` ("MainMenu"; the continue control). Does not touch the file.
    void LoadNextScene();
    /// Whether the last LoadFromJson read a record.
    bool hasRecord() const { return hasRecord_; }

  protected:
    void awake() override;
    void start() override;

  private:
    bool hasRecord_ = false;
};
