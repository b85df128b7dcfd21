// Alatyr dig spots: while the hero stands on one, the swing picture of the action button
// gives way to the dig picture and the button digs. Each dig reveals one splinter (an alatyr
// pickup, which stays in the level when the spot is gone); the third dig uses the spot up.
#pragma once

#include <string_view>
#include <vector>

#include "combat/dig_spot.h"
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class PlayerController;

/// Hero enters: `target` = the hero, canDig, `wpnButton` hidden, `digButton` shown, and the
/// hero's digSpot points here. Hero leaves: the buttons swap back and digSpot is cleared.
/// Dig(): shows alatyrSplinter[digLeft] and counts digLeft down; the dig that finds it at 0
/// removes the spot (doing what the hero's leave would). Digs past that do nothing.
class AlatyrManager : public seven::Behaviour, public DigSpot {
    SEVEN_COMPONENT(AlatyrManager)
  public:
    seven::Ref<seven::GameObject> item;      ///< Carried.
    seven::Ref<seven::GameObject> itemTemp;  ///< Carried.
    bool canDig = false;                     ///< Whether the hero stands on the spot.
    seven::Ref<seven::GameObject> digButton; ///< The dig picture, shown while the hero is on the spot.
    seven::Ref<seven::GameObject> wpnButton; ///< The swing picture, hidden meanwhile.
    std::vector<seven::Ref<seven::GameObject>> alatyrSplinter; ///< Revealed one per dig, last first; three.
    int digLeft = 2;                      ///< Index of the next splinter; 2 at every load.
    seven::Ref<seven::GameObject> target; ///< The hero's object, set when it enters.
    seven::Ref<seven::Animator> animator; ///< Optional: gets int "digLeft" and bool "isDigging" at every dig.

    // Scene keys: the field names above.

    void Dig() override;

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;

  private:
    void swapButtons(bool digging);
    seven::Ref<PlayerController> hero_;
    bool dugOut_ = false;
};

/// Reveals a hidden object (a dig spot) when the hero walks in. Leaving does nothing.
class tempAlatyrTRG : public seven::Behaviour {
    SEVEN_COMPONENT(tempAlatyrTRG)
  public:
    seven::Ref<seven::GameObject> alatyr; ///< The object to reveal.

    // Scene keys: "alatyr".

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};
