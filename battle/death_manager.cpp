#include "battle/death_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hero/player_controller.h"
#include "presentation/scene_links.h"

using namespace seven;

SEVEN_DESCRIBE(DeathManager) {
    d.field("player", &DeathManager::player);
    d.field("deathVFX", &DeathManager::deathVFX);
    d.field("m_Volume", &DeathManager::m_Volume);
    d.field("lerpDuration", &DeathManager::lerpDuration);
    d.field("startValue", &DeathManager::startValue);
    d.field("endValue", &DeathManager::endValue);
    d.field("valueToLerp", &DeathManager::valueToLerp);
}
SEVEN_REGISTER_COMPONENT(DeathManager);

void DeathManager::start() {
    if (m_Volume) startSequence(Die());
}

Seq DeathManager::Die() {
    // "isAlive" goes too: the hero's controller leaves the death pose while it is set.
    if (auto* hero = player.get())
        if (auto* anim = hero->animator.get()) {
            anim->setBool("isDead", true);
            anim->setBool("isAlive", false);
        }
    if (auto* fx = deathVFX.get()) fx->setActive(true);

    float elapsed = 0.0f;
    while (elapsed < lerpDuration) {
        if (auto* volume = m_Volume.get())
            volume->weight =
                startValue + std::clamp(elapsed / lerpDuration, 0.0f, 1.0f) * (endValue - startValue);
        elapsed += world().time.deltaTime;
        co_await nextFrame();
    }
    co_await wait(kHold);

    // Nothing is reset or saved for a home that is not there.
    if (!sceneIsRegistered(world(), kHomeScene, "DeathManager on \"" + gameObject().name + "\"")) co_return;
    if (auto* hero = player.get()) {
        // The reset and the save are one: a crash leaves the run as it was or fully reset.
        auto batch = world().context().saves().batch();
        hero->LoadFromJsonReset();
        hero->LoadFromJsonSkinReset();
        hero->SaveToJson();
    } else {
        log::warning("DeathManager on \"" + gameObject().name + "\" has no hero; the run is not reset");
    }
    world().loadScene(kHomeScene);
}
