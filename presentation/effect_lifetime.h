// A short-lived visual effect (a thunder strike, a puff): it grows, fades and removes itself.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/render/sprite_renderer.h"

/// Over `lifetime` seconds from each activation, the sprites on this object and below fade from
/// their own alpha to 0 after `fadeFrom` (a fraction of the lifetime), and the object's scale
/// goes from `startScale` to `endScale`. With `removeAtEnd` the object is then removed; without,
/// it hides itself (to be shown again).
class EffectLifetime : public seven::Behaviour {
    SEVEN_COMPONENT(EffectLifetime)
  public:
    float lifetime = 0.6f;   ///< Seconds.
    float fadeFrom = 0.3f;   ///< Fraction of the lifetime at which the fade starts.
    float startScale = 1.0f; ///< Uniform scale at the start.
    float endScale = 1.0f;   ///< Uniform scale at the end.
    bool removeAtEnd = true; ///< Remove the object at the end (else hide it).

  protected:
    void onEnable() override;
    void update() override;

  private:
    struct Faded {
        seven::Ref<seven::SpriteRenderer> sprite;
        float alpha;
    };
    std::vector<Faded> sprites_;
    float age_ = 0.0f;
    float sign_ = 1.0f;
    bool captured_ = false;
};
