// Hazards placed in battle levels: spikes and traps wound the hero on every entry; an enemy's
// attack area remembers the hero's collider.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/physics/collider2d.h"

/// A spike: the hero walking in takes `damage` and the spike strikes (animation bool
/// "isAttacking", which its controller consumes to play the strike once and return to rest).
/// While `attacked` is set the spike does nothing; every wound clears it.
class Spike : public seven::Behaviour {
    SEVEN_COMPONENT(Spike)
  public:
    seven::Ref<seven::Animator> animator; ///< The spike's animation; empty: the one on this object or below.
    bool isAttacking = false;             ///< Set on the first wound; nothing clears or reads it.
    float damage = 0.0f;                  ///< Damage per entry.
    bool attacked = false;                ///< While set, the spike does nothing.

    // Scene keys: "animator", "isAttacking", "damage", "attacked".

  protected:
    void awake() override;
    void onTriggerEnter(seven::Collider2D& other) override;
};

/// A trap: the hero walking in takes `damage`, and "oberwalem!!!" goes to the log. With an
/// animator its jaws snap (bool "isAttacking", used up by the controller) at every wound.
class TrapController : public seven::Behaviour {
    SEVEN_COMPONENT(TrapController)
  public:
    float damage = 0.0f;                  ///< Damage per entry.
    seven::Ref<seven::Animator> animator; ///< Optional: the trap's animation.

    // Scene keys: "damage", "animator".

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};

/// An enemy's attack area: remembers the hero's collider when the hero enters.
class EnemyAttackManager : public seven::Behaviour {
    SEVEN_COMPONENT(EnemyAttackManager)
  public:
    seven::Ref<seven::Collider2D> target; ///< The hero's collider that entered last; unread.

    // Scene keys: "target".

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};
