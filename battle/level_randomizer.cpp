#include "battle/level_randomizer.h"

#include "battle/level_info.h"
#include "data/save_files.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

using namespace seven;

SEVEN_DESCRIBE(LevelRandomizer) {
    d.field("levelFight", &LevelRandomizer::levelFight, "Carried.");
    d.field("level_0", &LevelRandomizer::level_0);
    d.field("level_1", &LevelRandomizer::level_1);
    d.field("level_2", &LevelRandomizer::level_2);
    d.field("level_3", &LevelRandomizer::level_3);
    d.field("level_4", &LevelRandomizer::level_4);
    d.field("level_5", &LevelRandomizer::level_5);
    d.field("level_6", &LevelRandomizer::level_6);
    d.field("levelReward", &LevelRandomizer::levelReward, "Carried.");
    d.field("levelChosen", &LevelRandomizer::levelChosen, "The chosen layout; the scene may preset it.");
    d.field("player", &LevelRandomizer::player, "Carried.");
    d.field("isReward", &LevelRandomizer::isReward, "Carried.");
    d.field("roadmap", &LevelRandomizer::roadmap, "Read from \"/RoadmapData.json\" on creation.");
    d.op("LoadFromJsonRM", &LevelRandomizer::LoadFromJsonRM);
    d.op("SaveToJsonRM", &LevelRandomizer::SaveToJsonRM);
    d.op("ResetRM", &LevelRandomizer::ResetRM);
}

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
    // Step 0 always opens on its first layout, and a single layout needs no draw.
    if (step == 0 || list.size() == 1) {
        levelChosen = list.front();
        return;
    }
    // A fresh generator forked from the game's, so that a seeded run (--seed) picks the same
    // layouts again; one seeded from the operating system made every soak of a step differ.
    Random fresh = world().context().random().fork();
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
