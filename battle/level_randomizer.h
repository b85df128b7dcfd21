// The level chooser of a battle scene: reads how far the run has come on the run map and
// makes a layout for that step; it also resets the run map file when the hero dies.
//
// Lifecycle: on creation it reads "/RoadmapData.json"; on its first frame it chooses
// `levelChosen` by `roadmap.currentStep` (step 0: the first layout of level_0; steps 1..6: a
// layout of that step's list at random; any other step: the one the scene preset) and makes an
// instance of it at its own position. `levelChosen` keeps naming the template.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "data/content_records.h"
#include "data/save_records.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class LevelRandomizer : public seven::Behaviour {
    SEVEN_COMPONENT(LevelRandomizer)
  public:
    /// Number of run steps that have a list of layouts (level_0 .. level_6).
    static constexpr int kSteps = 7;

    std::vector<seven::TemplateRef> levelFight; ///< Carried.
    std::vector<seven::TemplateRef> level_0, level_1, level_2, level_3, level_4, level_5, level_6;
    std::vector<seven::TemplateRef> levelReward; ///< Carried.
    seven::TemplateRef levelChosen;              ///< The chosen layout; the scene may preset it.
    seven::Ref<seven::GameObject> player;        ///< Carried.
    bool isReward = false;                       ///< Carried.
    Roadmap roadmap;                             ///< Read from "/RoadmapData.json" on creation.

    /// Reads "/RoadmapData.json" into `roadmap`; logs "Json roadmapData is loaded", or
    /// "No Json to load" and keeps `roadmap` when the file is missing or broken.
    void LoadFromJsonRM();
    /// Writes `roadmap` over "/RoadmapData.json" (a failure is logged with its reason).
    void SaveToJsonRM();
    /// Starts the run map afresh (step 0, no choices, isNew; currentLevel kept) and saves it.
    void ResetRM();

    /// The candidate layouts of run step 0..6; an empty list for any other step.
    const std::vector<seven::TemplateRef>& layoutsOfStep(int step) const;
    /// The Level of the chosen layout (through its LevelInfo), or nullptr.
    const Level* chosenLevel() const;

  protected:
    void awake() override;
    void start() override;

  private:
    /// Sets `levelChosen` for the current step (see the header comment).
    void chooseLayout();
};
