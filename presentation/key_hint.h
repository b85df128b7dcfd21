// Parts of the screen that show only while the player plays with keys, mouse or a pad: the
// key names beside the action button's picture, which the on-screen button covers on touch
// screens.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

/// Every frame while active: shows `keysOnly` when the on-screen controls are hidden (the
/// last input came from keyboard, mouse or pad) and hides them while touch controls show;
/// `touchOnly` the other way round.
class KeyHint : public seven::Behaviour {
    SEVEN_COMPONENT(KeyHint)
  public:
    std::vector<seven::Ref<seven::GameObject>> keysOnly;  ///< Shown without touch controls.
    std::vector<seven::Ref<seven::GameObject>> touchOnly; ///< Shown with them.

    // Scene keys: "keysOnly", "touchOnly".

  protected:
    void onEnable() override { apply(); }
    void update() override { apply(); }

  private:
    void apply();
};
