// The hub menu ("Menu", on the object named "MenuManager"): the hero's tokens, controls
// that load the scenes listed in `SceneName` by index, and the customisation pop-up that swaps
// the hero's head, hair, mouth and body and toggles moustache and eyelashes. (The lootbox and
// the blacksmith of the same behaviour come with the rest of the hub.)
//
// On the first frame the token label shows the hero's `numOfToken` in the shortest decimal
// form; the scene puts the hero before this object so that the hero has read its files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/operations.h"
#include "engine/ui/label.h"

class CombinedSkin;
class PlayerController;

class MenuManager : public seven::Behaviour {
    SEVEN_COMPONENT(MenuManager)
  public:
    std::vector<seven::Ref<seven::GameObject>> gameMode; ///< Carried.
    std::vector<std::string> SceneName;                  ///< The scenes LoadScene loads, by index.
    int modeSelected = 5;                                ///< Carried.
    std::vector<seven::Ref<seven::GameObject>> chooseButton, modeInfo; ///< Carried.
    seven::Ref<PlayerController> hero;                                 ///< Whose tokens are shown.
    seven::Ref<seven::Label> token;                                    ///< Shows the tokens.

    /// Loads SceneName[sceneID]. An index outside the list, or a name that is no registered
    /// scene, logs one line and nothing changes.
    void LoadScene(int sceneID);
    /// Writes the hero's tokens into the token label.
    void ShowTokens();

    // --- customisation pop-up ---
    // Indices and flags live only while the scene does; closing the pop-up saves the hero,
    // whose skin list is its look. Opening takes the indices and flags from what the hero
    // wears, so a toggle never adds a second copy and a switch takes off what is really worn.
    bool isCustomizationOpened = false;
    seven::Ref<seven::GameObject> gameModes;          ///< Hidden while the pop-up is open.
    seven::Ref<seven::GameObject> customizationPopup; ///< The pop-up.
    std::vector<std::string> hair; ///< Full skin names; "hero/hair_2_part2" goes with the entry before it.
    int hairID = 0;
    std::vector<std::string> head, mouth, body; ///< Full skin names.
    int headID = 0, mouthID = 0, bodyID = 0;
    std::string moustache = "hero/moustache";
    bool isMoustacheOn = true; ///< The default look wears one.
    std::string eyelash = "hero/eyelash";
    bool isEyelashOn = false;
    /// Display names of hair, head, mouth and body, index for index (optional).
    std::vector<std::string> hairName, headName, mouthName, bodyName;
    /// Labels showing the chosen hair, head, mouth, body, moustache and eyelash (optional).
    std::vector<seven::Ref<seven::Label>> customizationLabel;

    /// Opens the pop-up (hides gameModes) or closes it (shows gameModes) and saves the hero.
    void ToggleCustomization();
    /// Takes off the worn hair (both parts of the two-part hair), steps `mod` over the
    /// selectable hairs with wrap-around (the second part is never a step of its own), puts
    /// the new hair on. With the second part at 2, up from 0 goes 1 (with 2), 3, 4 ... last, 0;
    /// down goes the same way back.
    void HairSwitch(int mod);
    void HeadSwitch(int mod);  ///< Swaps the head for the entry `mod` steps on, wrapping.
    void MouthSwitch(int mod); ///< The same for the mouth.
    void BodySwitch(int mod);  ///< The same for the body.
    void MoustacheToggle();    ///< Takes the moustache off when worn, else puts it on.
    void EyelashToggle();      ///< Takes the eyelashes off when worn, else puts them on.
                               // --- end of the customisation pop-up ---

  protected:
    void start() override;

  private:
    // customisation pop-up
    CombinedSkin* heroLook() const;
    void syncFromLook();
    void swapEntry(const std::vector<std::string>& names, int& id, int mod);
    bool isSecondHairPart(std::size_t i) const;
    void showCustomizationLabels();
};
