/*
 * Plays a timed scale and fade on an object and its sprites, driven by one age counter. Each
 * activation rewinds the counter and restores the starting look; each frame then derives scale and
 * alpha afresh from the age, so nothing accumulates between frames.
 */
#include "presentation/effect_lifetime.h"

#include "engine/core/describe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

using namespace seven;

SEVEN_DESCRIBE(EffectLifetime) {
    d.field("lifetime", &EffectLifetime::lifetime, "Seconds.");
    d.field("fadeFrom", &EffectLifetime::fadeFrom, "Fraction of the lifetime at which the fade starts.");
    d.field("startScale", &EffectLifetime::startScale, "Uniform scale at the start.");
    d.field("endScale", &EffectLifetime::endScale, "Uniform scale at the end.");
    d.field("removeAtEnd", &EffectLifetime::removeAtEnd, "Remove the object at the end (else hide it).");
}

SEVEN_REGISTER_COMPONENT(EffectLifetime);

void EffectLifetime::onEnable() {
    // The sprites' own alphas are taken once, so a shown-again effect fades from the same look.
    if (!captured_) {
        std::vector<SpriteRenderer*> found;
        gameObject().getComponentsInChildren<SpriteRenderer>(found);
        for (SpriteRenderer* s : found)
            sprites_.push_back({Ref<SpriteRenderer>(s), s->color.a});
        // A mirrored object has a negative x scale. The sign is kept apart because the scale is
        // overwritten below and would otherwise lose the mirroring.
        sign_ = gameObject().transform.localScale.x < 0.0f ? -1.0f : 1.0f;
        captured_ = true;
    }
    age_ = 0.0f;
    for (Faded& f : sprites_)
        if (auto* s = f.sprite.get()) s->color.a = f.alpha;
    gameObject().transform.localScale = {sign_ * startScale, startScale};
}

void EffectLifetime::update() {
    age_ += world().time.deltaTime;
    // A lifetime of 0 or less counts as already over, so the effect ends on its first update.
    float u = lifetime > 0.0f ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
    float scale = startScale + (endScale - startScale) * u;
    gameObject().transform.localScale = {sign_ * scale, scale};
    // With fadeFrom 0.3, u = 0.65 gives 1 - 0.35 / 0.7 = 0.5, half of each sprite's own alpha. The
    // floor on the divisor prevents a division by almost zero when fadeFrom is close to 1.
    float fade = u <= fadeFrom ? 1.0f : 1.0f - (u - fadeFrom) / std::max(1e-4f, 1.0f - fadeFrom);
    for (Faded& f : sprites_)
        if (auto* s = f.sprite.get()) s->color.a = f.alpha * std::clamp(fade, 0.0f, 1.0f);
    if (u < 1.0f) return;
    if (removeAtEnd)
        world().destroy(&gameObject());
    else
        gameObject().setActive(false);
}
