#include "battle/level_randomizer.h"

#include "battle/level_info.h"
#include "data/save_files.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(LevelRandomizer);

void LevelRandomizer::awake() {
    LoadFromJsonRM();
}

void LevelRandomizer::start() {
    chooseLayout();
    if (levelChosen.path.empty()) {
        log::warning("LevelRandomizer: no layout for run step " + std::to_string(roadmap.currentStep) +
                     "; the level stays empty");
        return;
    }
    // The instance is not kept: the director reads the template through levelChosen.
    world().instantiate(levelChosen.path, gameObject().position(), 0.0f);
}

void LevelRandomizer::chooseLayout() {
    int step = roadmap.currentStep;
    if (step < 0 || step >= kSteps) return;
    const auto& list = layoutsOfStep(step);
    if (list.empty()) {
        // Outside what the content allows; the preset layout is the safest thing to show.
        log::warning("LevelRandomizer: level_" + std::to_string(step) + " lists no layout");
        return;
    }
    if (step == 0) {
        levelChosen = list.front();
        return;
    }
    Random fresh;
    levelChosen = list[static_cast<std::size_t>(fresh.range(0, static_cast<int>(list.size())))];
}

const std::vector<TemplateRef>& LevelRandomizer::layoutsOfStep(int step) const {
    static const std::vector<TemplateRef> none;
    switch (step) {
    case 0:
        return level_0;
    case 1:
        return level_1;
    case 2:
        return level_2;
    case 3:
        return level_3;
    case 4:
        return level_4;
    case 5:
        return level_5;
    case 6:
        return level_6;
    default:
        return none;
    }
}

const Level* LevelRandomizer::chosenLevel() const {
    return levelOfLayout(world().context(), levelChosen.path);
}

void LevelRandomizer::LoadFromJsonRM() {
    kRoadmapDataSave.load(world().context(), roadmap);
}

void LevelRandomizer::SaveToJsonRM() {
    kRoadmapDataSave.save(world().context(), roadmap);
}

void LevelRandomizer::ResetRM() {
    roadmap.currentRoad.fill(0);
    roadmap.isNew = true;
    roadmap.currentStep = 0;
    SaveToJsonRM();
}

bool LevelRandomizer::invoke(std::string_view operation, const OpArg& arg) {
    static const OpTable<LevelRandomizer> table{{"LoadFromJsonRM", &LevelRandomizer::LoadFromJsonRM},
                                                {"SaveToJsonRM", &LevelRandomizer::SaveToJsonRM},
                                                {"ResetRM", &LevelRandomizer::ResetRM}};
    return table.call(*this, operation, arg);
}
