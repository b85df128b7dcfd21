// A blessing totem: the hero touching it gets Perun's thunder or Veles's poison.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

/// On every entry of the object tagged "Player" into its trigger area: TotemOff, then the
/// hero's PutOnPerun when `isPerun` is set, else PutOnVeles when `isVeles` is set. The totem's
/// animation for "isTotemOff" is what takes it out of play.
class TotemManager : public seven::Behaviour {
    SEVEN_COMPONENT(TotemManager)
  public:
    seven::Ref<seven::Animator> animator; ///< The totem's animation; empty: the one on this object or below.
    bool isVeles = false;                 ///< Gives Veles's poison.
    bool isPerun = false;                 ///< Gives Perun's thunder (wins when both are set).

    // Scene keys: "animator", "isVeles", "isPerun".

    /// Sets the animation bool "isTotemOff".
    void TotemOff();

  protected:
    void awake() override;
    void onTriggerEnter(seven::Collider2D& other) override;
};
