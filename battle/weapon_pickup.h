// A weapon lying on the ground: standing by it opens a popup whose buttons close it or break
// the weapon. It gives the hero nothing.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/render/sprite_renderer.h"

/// First frame: copies the damage, speed and cooldown of the WeaponManager on `item` and shows
/// that weapon's picture in `itemSpriteRenderer`. The hero entering shows `logPopup`, leaving
/// hides it.
class WeaponPickup : public seven::Behaviour {
    SEVEN_COMPONENT(WeaponPickup)
  public:
    seven::Ref<seven::GameObject> item; ///< A weapon object carrying a WeaponManager.
    float wpnDamage = 0.0f;
    float wpnSpeed = 0.0f;
    float wpnCooldown = 0.0f;
    seven::Ref<seven::GameObject> itemGraphic;            ///< The weapon's picture on the ground.
    seven::Ref<seven::SpriteRenderer> itemSpriteRenderer; ///< Shows the weapon's sprite.
    std::vector<seven::Ref<seven::GameObject>> runes;     ///< Rune decorations; the first two break with it.
    seven::Ref<seven::GameObject> logPopup;               ///< The popup.
    seven::Ref<seven::GameObject> target;                 ///< The hero's object, stored on touch; unread.

    // Scene keys: the field names above.

    /// Hides the popup.
    void ClosePopup();
    /// Breaks the weapon: removes the popup, the picture and the first two runes, and logs
    /// "weapon destroyed". Fewer than two runes: the ones there go and one line is logged.
    void PickupItem();

  protected:
    void start() override;
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;
};
