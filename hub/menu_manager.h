// The hub menu ("Menu", on the object named "MenuManager"): the hero's tokens, controls that
// load the scenes listed in `SceneName` by index, the lootbox popup, the blacksmith, and the
// customisation pop-up that swaps the hero's head, hair, mouth and body and toggles moustache
// and eyelashes.
//
// The token label is written on the first frame's update, once every behaviour that was in
// the scene has started: the hero reads its files in its start, so the label shows what the
// files hold whatever the order of the objects in the scene.
//
// The blacksmith: a list with one row (BSitemManager) per armour the hero has unlocked. The
// player selects a row, sees its statistics and pays tokens into it. A row only counts the
// payments; the hero keeps the tokens until a row reaches its goal, when all of that row's
// tokens are taken at once and the armour is forged: its four statistics are added for good to
// the hero's base statistics (Health, Armor, Dodge, Luck) and the hero's files are saved. The
// counted tokens are never saved, so leaving early loses nothing. The tokens shown are the
// hero's less what the rows have counted, and only whole tokens among them can be paid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/content_db.h"
#include "engine/core/descriptor.h"
#include "engine/core/operations.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/label.h"

class CombinedSkin;
class PlayerController;
class BSitemManager;

class MenuManager : public seven::Behaviour {
    SEVEN_COMPONENT(MenuManager)
  public:
    std::vector<seven::Ref<seven::GameObject>> gameMode; ///< Carried.
    std::vector<std::string> SceneName;                  ///< The scenes LoadScene loads, by index.
    int modeSelected = 5;                                ///< Carried.
    std::vector<seven::Ref<seven::GameObject>> chooseButton, modeInfo; ///< Carried.
    seven::Ref<PlayerController> hero;                                 ///< Whose tokens are shown.
    seven::Ref<seven::Label> token;                                    ///< Shows the tokens.

    // --- lootbox popup and blacksmith ---
    seven::Ref<seven::GameObject> lootboxPopup;                  ///< Shown by LootboxPopupOpen.
    seven::Ref<seven::GameObject> blacksmith;                    ///< The blacksmith panel.
    seven::TemplateRef bsItem;                                   ///< The row template.
    seven::Ref<seven::GameObject> bsItemSpawnPoint;              ///< Parent of the rows (the list).
    float bsItemOffset = 76.0f;                                  ///< Pixels from one row's top to the next.
    std::vector<seven::Ref<seven::GameObject>> bsSlots;          ///< The rows made so far.
    seven::Ref<seven::GameObject> bsItemSelected;                ///< The selected row, or none.
    seven::Ref<seven::GameObject> bsItemSelectedNew;             ///< The row being selected (working value).
    bool isAnyBSlistSelected = false;                            ///< A row has been selected.
    seven::Ref<seven::Label> bsHealth, bsArmor, bsDodge, bsLuck; ///< The selected row's statistics.
    /// The armour templates by number: a value v of the hero's unlocked-armour list shows
    /// bsArmors[v] (each carries an ArmorManager).
    std::vector<seven::TemplateRef> bsArmors;
    seven::Ref<seven::Label> bsName;           ///< The selected armour's name; may be empty.
    seven::Ref<seven::SkeletonGraphic> bsIcon; ///< The selected armour's icon; may be empty.
    seven::Ref<seven::Label> bsToken;          ///< The tokens again, inside the blacksmith; may be empty.
    seven::Ref<seven::Label> bsMessage;        ///< What the last payment did; may be empty.

    /// Loads SceneName[sceneID]. An index outside the list, or a name that is no registered
    /// scene, logs one line and nothing changes.
    void LoadScene(int sceneID);
    /// Writes the tokens the hero can still pay into the token labels.
    void ShowTokens();

    void LootboxPopupOpen();  ///< Shows the lootbox popup.
    void LootboxPopupClose(); ///< Hides it.
    /// Makes the rows if this scene has none yet, then shows the blacksmith panel.
    void BlacksmithOpen();
    void BlacksmithClose(); ///< Hides the blacksmith panel.
    /// Makes one row per entry of the hero's unlocked-armour list, once per scene: later calls
    /// change nothing. A missing row template, or an entry whose armour template is missing,
    /// logs one line and makes no row.
    void BSitemListCreate();
    /// `row` (an object with BSitemManager) becomes the selected row: the row selected before
    /// is deselected and the statistics labels show the new row's.
    void BSitemSelect(seven::GameObject& row);
    /// Pays one token into the selected row (BSitemPayTokens(1)).
    void BSitemPayToken();
    /// Pays up to `tokens` into the selected row: never more than the whole tokens the hero
    /// can still pay, nor past the row's goal. Nothing without a selected row or a whole
    /// token. Reaching the goal forges the armour (see the top of this file).
    void BSitemPayTokens(int tokens);
    /// The hero's tokens less what every row has counted and not yet taken; 0 without a hero.
    float tokensAvailable() const;
    /// The selected row's behaviour, or nullptr.
    BSitemManager* selectedRow() const;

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
    void update() override;

  private:
    void forge(BSitemManager& row);
    void showStats(const BSitemManager& row);
    void say(const std::string& text);
    /// The armour template for an unlocked-armour value, made once per scene; nullptr (logged)
    /// when there is none.
    seven::GameObject* armourFor(int value);

    bool tokensShown_ = false;
    bool listMade_ = false;
    seven::Ref<seven::GameObject> armourHolder_; // hidden parent of the armour templates
    std::vector<std::pair<int, seven::Ref<seven::GameObject>>> armours_; // made so far, by value
    // customisation pop-up
    CombinedSkin* heroLook() const;
    void syncFromLook();
    void swapEntry(const std::vector<std::string>& names, int& id, int mod);
    bool isSecondHairPart(std::size_t i) const;
    void showCustomizationLabels();
};
