// Things lying in a level that work the moment the hero walks into them: gold, alatyr, a
// healing rock and a perk.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/label.h"

/// Gives the hero `amount` gold (GoldPickup) and removes itself.
class GoldPickUp : public seven::Behaviour {
    SEVEN_COMPONENT(GoldPickUp)
  public:
    float amount = 0.0f;

    // Scene keys: "amount".

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};

/// Gives the hero `amount` alatyr (AlatyrPickup) and removes itself. Its label reads the
/// amount in its shortest form followed by " Alatyr" ("2.5 Alatyr").
class AlatyrPickUp : public seven::Behaviour {
    SEVEN_COMPONENT(AlatyrPickUp)
  public:
    float amount = 0.0f;
    seven::Ref<seven::Label> amountText; ///< Shows the amount (a WorldLabel hangs over the stone).
    float dropSpeed = 1.0f;              ///< Carried.

    // Scene keys: "amount", "amountText", "dropSpeed".

  protected:
    void start() override;
    void onTriggerEnter(seven::Collider2D& other) override;
};

/// Heals the hero fully (FullHeal) on every touch; the rock stays.
class HealingRock : public seven::Behaviour {
    SEVEN_COMPONENT(HealingRock)
  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};

/// A perk: hovers (bool "isHover" from the first frame); touched, it plays its pick-up
/// ("isBoon") and vanishes 3 s later. It gives the hero nothing.
class PerkPickup : public seven::Behaviour {
    SEVEN_COMPONENT(PerkPickup)
  public:
    seven::Ref<seven::GameObject> target; ///< The hero's object, stored on touch; unread.
    seven::Ref<seven::Animator> animator; ///< The perk's animation; empty: the one on this object or below.
    int perkID = 0;                       ///< Unread.

    // Scene keys: "target", "animator", "perkID".

    static constexpr float kVanishAfter = 3.0f; ///< Seconds from the touch to the removal.

  protected:
    void awake() override;
    void start() override;
    void onTriggerEnter(seven::Collider2D& other) override;

  private:
    seven::Seq Vanish();
};
