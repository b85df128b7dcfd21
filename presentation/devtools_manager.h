// The developer panel: clears creatures, swaps the hero's weapon with fixed damage ranges,
// raises health and stamina and their bars, and toggles invulnerability, one button each.
// Its toggle answers only in a developer build or with --dev (`isReleaseBuild` set,
// also by the context's developerMode at load).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/ref.h"

namespace seven {
class Animator;
class Slider;
class UiRect;
} // namespace seven
class PlayerController;

class DevtoolsManager : public seven::Behaviour {
    SEVEN_COMPONENT(DevtoolsManager)
  public:
    seven::Ref<PlayerController> player;
    seven::Ref<seven::GameObject> devTools; ///< The panel.
    seven::Ref<seven::GameObject>
        toggle; ///< The control that calls ToggleDevTools; hidden when it could not.
    seven::Ref<seven::Animator> animator; ///< The hero's.
    seven::Ref<seven::Slider> hpSlider, hpSliderOver;
    seven::Ref<seven::UiRect> hpSliderRT, hpSliderOverRT;
    seven::Ref<seven::Slider> staSlider, staSliderOver;
    seven::Ref<seven::UiRect> staSliderRT, staSliderOverRT;
    bool isReleaseBuild = false; ///< The toggle works only while set (developer builds, --dev).
    bool isGodModeOn = false;

    void ToggleDevTools();
    void RemoveAllCreatures();
    void ClearWeapons();
    void EquipSword();
    void EquipScythe();
    void EquipShield();
    void EquipStick();
    void AddMaxHP(int HP);
    void AddHPwidth(float HPwidth);
    void AddHP(int HP);
    void AddMaxStamina(int stamina);
    void AddStaminaWidth(float staWidth);
    void AddStamina(int stamina);
    void GodModeToggle();

    bool areDevToolsActive() const { return areDevToolsActive_; }

  protected:
    void awake() override;

  private:
    bool areDevToolsActive_ = false;
    void equip(const char* skin, const char* animBool, int damageMin, int damageMax);
};
