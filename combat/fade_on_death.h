// Status effect looks (poison mist, electric sparks) that fade out with their creature's body
// once it has died, while the effect itself stays switched on until its timers end.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/render/sprite_renderer.h"

class EnemyController;

/// On an object below an enemy: from the enemy's death on, the sprites on this object and below
/// fade from their own alpha to 0 over `fadeTime` seconds. Shown again on a living enemy, they
/// have their own alpha back.
class FadeOnDeath : public seven::Behaviour {
    SEVEN_COMPONENT(FadeOnDeath)
  public:
    float fadeTime = 1.4f; ///< Seconds from the death to fully transparent.

  protected:
    void onEnable() override;
    void update() override;

  private:
    struct Faded {
        seven::Ref<seven::SpriteRenderer> sprite;
        float alpha;
    };
    EnemyController* owner();
    void setFade(float f);

    std::vector<Faded> sprites_;
    bool captured_ = false;
    float sinceDeath_ = 0.0f;
};
