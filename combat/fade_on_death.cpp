/*
 * Fades the sprites on and below an object once the enemy above it is dead. The first enable
 * records each sprite with its own alpha; update then counts the time since the death and scales
 * those recorded alphas.
 */
#include "combat/fade_on_death.h"

#include "engine/core/describe.h"

#include <algorithm>

#include "combat/enemy_controller.h"
#include "engine/core/world.h"

using namespace seven;

SEVEN_DESCRIBE(FadeOnDeath) {
    d.field("fadeTime", &FadeOnDeath::fadeTime, "Seconds from the death to fully transparent.");
}

SEVEN_REGISTER_COMPONENT(FadeOnDeath);

// The search starts at this object itself and takes the nearest enemy upward; with none found, the
// sprites keep their full alpha.
EnemyController* FadeOnDeath::owner() {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* e = o->getComponent<EnemyController>()) return e;
    return nullptr;
}

void FadeOnDeath::onEnable() {
    // Recorded once only: after a fade the current alphas are lowered, and reading them again
    // would make that the new full value.
    if (!captured_) {
        std::vector<SpriteRenderer*> found;
        gameObject().getComponentsInChildren<SpriteRenderer>(found);
        for (SpriteRenderer* s : found)
            sprites_.push_back({Ref<SpriteRenderer>(s), s->color.a});
        captured_ = true;
    }
    EnemyController* e = owner();
    // Shown on a creature that is already down (a late poison tick): start from where its body is.
    if (!(e && e->isDead)) sinceDeath_ = 0.0f;
    setFade(e && e->isDead ? 1.0f - std::clamp(sinceDeath_ / std::max(fadeTime, 1e-4f), 0.0f, 1.0f) : 1.0f);
}

void FadeOnDeath::update() {
    EnemyController* e = owner();
    if (!e || !e->isDead) return;
    sinceDeath_ += world().time.deltaTime;
    // With the default 1.4 s, 0.7 s after death gives a factor of 0.5. The tiny minimum keeps a
    // fadeTime of 0 from dividing by zero.
    setFade(1.0f - std::clamp(sinceDeath_ / std::max(fadeTime, 1e-4f), 0.0f, 1.0f));
}

void FadeOnDeath::setFade(float f) {
    for (Faded& s : sprites_)
        if (auto* r = s.sprite.get()) r->color.a = s.alpha * f;
}
