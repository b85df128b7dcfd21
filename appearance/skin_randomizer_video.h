// The look showcase: dresses a hero figure in a random combination of body, mouth, facial
// hair, hair, head and armour every `switcherSpeed` seconds, beside a random account card.
// It works only through the figure's CombinedSkin and changes no saved data.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/ref.h"

namespace seven {
class Label;
class Random;
class SkeletonGraphic;
} // namespace seven
class CombinedSkin;

class SkinRandomizerVideo : public seven::Behaviour {
    SEVEN_COMPONENT(SkinRandomizerVideo)
  public:
    seven::Ref<seven::GameObject> hero; ///< The figure; its PlayerController gives the CombinedSkin.
    float switcherSpeed = 2.0f;         ///< Seconds between two combinations.
    bool canChange = true;
    bool canChangeAcc = true;
    std::vector<std::string> avatars; ///< Avatar pictures (skins of the avatar figure).
    seven::Ref<seven::SkeletonGraphic> avatarSlot;
    seven::Ref<seven::Label> nick;
    std::vector<std::string> nicks;
    std::vector<std::string> hair; ///< At least four; entry 3 is worn with entry 2.
    int hairID = 0;
    std::vector<std::string> head; ///< At least four; entry 3 is worn with entry 2.
    int headID = 0;
    std::vector<std::string> mouth;
    int mouthID = 0;
    std::vector<std::string> body;
    int bodyID = 0;
    std::string moustache;
    bool isMoustacheOn = false;
    std::string eyelash;
    bool isEyelashOn = false;
    std::string armor, boots, gloves, helmet;
    bool isArmorOn = false, areBootsOn = false, areGlovesOn = false, isHelmetOn = false;
    // Weapon settings the showcase carries but never shows.
    bool equipSword = true, equipScythe = false, equipShield = false;
    int weaponsID = 0;

    /// Does nothing: the showcase shows no weapon changes.
    void EquipWeapon() {}

    /// Passes made so far (tests).
    int passes() const { return passes_; }

  protected:
    void start() override;
    void update() override;

  private:
    seven::Seq AccountSwitcher();
    seven::Seq SkinSwitcher();
    void pass(CombinedSkin& skin, seven::Random& rng);
    CombinedSkin* skin();
    bool usable_ = false;
    int passes_ = 0;
};
