/*
 * Runs two independent behaviours of a waiting screen. One starts a coroutine that waits and then
 * hands a scene name to the LoadScene on its object. The other fills its labels once, from the
 * saved run map, a region list and a random hint.
 */
#include "presentation/loading_screen_manager.h"

#include <algorithm>

#include "data/save_files.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "presentation/load_scene.h"

using namespace seven;

SEVEN_DESCRIBE(LoadingScreenManager) {
    d.field("loadingCooldown", &LoadingScreenManager::loadingCooldown);
    d.field("sceneName", &LoadingScreenManager::sceneName).sceneName();
    d.op("LoadGame", &LoadingScreenManager::LoadGame);
}
SEVEN_REGISTER_COMPONENT(LoadingScreenManager);
SEVEN_DESCRIBE(LoadingScreenInfo) {
    d.field("stepLabel", &LoadingScreenInfo::stepLabel);
    d.field("regionLabel", &LoadingScreenInfo::regionLabel);
    d.field("hintLabel", &LoadingScreenInfo::hintLabel);
    d.field("regions", &LoadingScreenInfo::regions);
    d.field("hints", &LoadingScreenInfo::hints);
}
SEVEN_REGISTER_COMPONENT(LoadingScreenInfo);

void LoadingScreenManager::start() {
    startSequence(LoadGame());
}

Seq LoadingScreenManager::LoadGame() {
    co_await wait(loadingCooldown);
    auto* loader = gameObject().getComponent<LoadScene>();
    // The lookup comes after the wait, so no component pointer is held while the coroutine is
    // suspended.
    if (!loader) {
        log::warning("LoadingScreenManager on \"" + gameObject().name +
                     "\" has no LoadScene beside it; staying");
        co_return;
    }
    loader->LoadSceneWithName(sceneName);
}

void LoadingScreenInfo::start() {
    // The point just chosen raised the step, so the battle ahead is of step currentStep - 1.
    // The screen only looks at the run map: no log lines of its own.
    static constexpr SaveFile<Roadmap> kQuietRoadmap{kRoadmapDataFile, {.notLoaded = nullptr}};
    Roadmap roadmap;
    kQuietRoadmap.load(world().context(), roadmap);
    // A step of 0 becomes 1 and 9 becomes 7, so step - 1 below stays between 0 and 6 whatever the
    // file held.
    int step = std::clamp(roadmap.currentStep, 1, 7);
    if (auto* l = stepLabel.get()) l->text = "Step " + std::to_string(step) + " of 7";
    // A short list leaves the label alone: with 5 regions, step 6 gives index 5 and is skipped.
    if (auto* l = regionLabel.get(); l && step - 1 < static_cast<int>(regions.size()))
        l->text = regions[static_cast<std::size_t>(step - 1)];
    // The upper bound is the list's size, which relies on range() leaving it out.
    if (auto* l = hintLabel.get(); l && !hints.empty())
        l->text = hints[static_cast<std::size_t>(
            world().context().random().range(0, static_cast<int>(hints.size())))];
}
