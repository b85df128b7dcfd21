// One row of the blacksmith's list ("Menu"): an armour the hero may forge, with its name, icon,
// statistics and a bar of the tokens paid into it towards its goal.
//
// A row only counts payments: the tokens stay with the hero until the goal is reached, when
// the menu takes them all at once and forges the armour (MenuManager::BSitemPayTokens). The
// count is not saved, so leaving the scene before the goal costs the hero nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

class MenuManager;

/// Shows `skin` (of skeletons/icons) on an icon figure; an empty name hides the icon's object.
void showArmourIcon(seven::SkeletonGraphic& icon, const std::string& skin);

class BSitemManager : public seven::Behaviour {
    SEVEN_COMPONENT(BSitemManager)
  public:
    bool isSelected = false;                   ///< The row shows itself selected.
    seven::Ref<seven::GameObject> selectFrame; ///< Shown while selected.
    seven::Ref<MenuManager> menuManager;       ///< Empty: the object named "MenuManager", on the first frame.
    std::vector<seven::Ref<seven::GameObject>> itemsArray; ///< Candidates for itemID.
    seven::Ref<seven::GameObject> item;                    ///< The armour template shown (its ArmorManager).
    int itemID = 0;                                        ///< Random index into itemsArray; read by nothing.
    seven::Ref<seven::Label> name;                         ///< The armour's name.
    int tokenMax = 1500;                                   ///< The row's token goal.
    int tokenCurrent = 0;                        ///< Tokens counted so far, from the template's value.
    seven::Ref<seven::Slider> tokenSlider;       ///< tokenCurrent out of tokenMax.
    seven::Ref<seven::Label> tokenLeftToUnlock;  ///< tokenMax - tokenCurrent.
    seven::Ref<seven::SkeletonGraphic> itemIcon; ///< The armour's icon.
    std::array<int, 4> itemStats{5, 3, 0, 0};    ///< Health, Armor, Dodge, Luck.
    seven::Ref<seven::Label> forgedText;         ///< "Forged" and a count once forged; may be empty.
    int timesForged = 0;                         ///< Forged in this visit.

    /// Marks the row selected, shows its frame and tells the menu (MenuManager::BSitemSelect).
    void Select();
    /// Clears the selection mark and hides the frame.
    void DeSelect();
    /// Counts one token towards the goal; nothing once the goal is reached.
    void PayToken();
    /// Counts up to `tokens` towards the goal and returns how many it took (0 at the goal or
    /// for a count below 1).
    int pay(int tokens);
    /// Tokens counted since the row was made or last forged: what the hero owes it.
    int paidTokens() const { return tokenCurrent - tokenStart_.value_or(tokenCurrent); }
    /// Tokens still needed; 0 at or past the goal.
    int tokensLeft() const;
    bool atGoal() const { return tokensLeft() == 0; }
    /// Shows the armour of `newItem` (an object carrying ArmorManager): name, icon, statistics
    /// and goal. An object without one logs and changes nothing.
    void BSitemUpdate(seven::GameObject& newItem);
    /// The armour has been forged: the count starts again from the template's value and the
    /// row says how often it was forged.
    void forged();

  protected:
    void awake() override;
    void start() override;

  private:
    void refreshTokens();
    // The template's tokenCurrent, where every count starts: taken when the row wakes or at
    // its first payment, whichever comes first.
    std::optional<int> tokenStart_;
};
