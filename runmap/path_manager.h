// The path choice after the fifth level of a series: three rocks each draw a path reward kind
// (0 or 1) and show its name and description in their slots; the player hovers and clicks a
// rock to choose, then presses play, which writes the chosen kind into the hero's run record
// (`currentPathRewardID`), saves the hero and loads `SceneName`.
//
// What the kinds mean in play (runmap/series_level.h applies them in every level of a series):
//   0  the Path of Honey: each level begins with the three honey jars full;
//   1  the Path of Thunder: each level's fight begins with Perun's blessing on the hero;
//   2..4 have looks but are never drawn; 5 sends the hero home to "Menu" from the fifth level.
//
// Each rock has an Animator with the bools "isNormal", "isSelected" and "isHover", and four
// looks per kind (unactive, normal, hover, selected); the lottery shows the four looks of the
// drawn kind and the rock's controller picks which of them is seen (presentation/state_look.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/operations.h"
#include "engine/ui/label.h"

class PlayerController;

class PathManager : public seven::Behaviour {
    SEVEN_COMPONENT(PathManager)
  public:
    static constexpr int kRocks = 3;
    static constexpr int kKinds = 6;
    using Looks = std::vector<seven::Ref<seven::GameObject>>; ///< One object per reward kind 0..5.

    std::vector<seven::Ref<seven::GameObject>> play; ///< 0: the play control before a choice, 1: after.
    bool isPathSelected = false;
    float pathNumSelected = 0.0f;                          ///< Carried.
    std::string SceneName;                                 ///< Loaded by Play.
    std::array<int, kRocks> pathRewardID{};                ///< The kind drawn for each rock.
    int selectedPathRewardID = 0;                          ///< The kind of the chosen rock.
    std::vector<std::string> pathSprite;                   ///< Carried.
    std::vector<std::string> pathName;                     ///< Name of each kind, by kind.
    std::vector<std::string> pathDescription;              ///< Description of each kind, by kind.
    std::vector<seven::Ref<seven::GameObject>> slotImage;  ///< Carried.
    std::vector<seven::Ref<seven::Label>> slotName;        ///< The name shown in each rock's slot.
    std::vector<seven::Ref<seven::Label>> slotDescription; ///< The description shown in each slot.
    seven::Ref<seven::Label> selectedSlotDescription;      ///< Carried.
    std::vector<seven::Ref<seven::GameObject>> slotFrame;  ///< Carried.
    seven::Ref<PlayerController> hero;                     ///< Whose run record Play writes.
    std::vector<seven::Ref<seven::Animator>> pathRocks;    ///< The rocks' animation controllers.
    int rockSelectedID = 9;                                ///< The chosen rock; 9 for none.
    Looks rock1Unactive, rock1Normal, rock1Hover, rock1Selected;
    Looks rock2Unactive, rock2Normal, rock2Hover, rock2Selected;
    Looks rock3Unactive, rock3Normal, rock3Hover, rock3Selected;

    /// Hides every look, then for each rock draws a kind in [0, 2) from a new generator, shows
    /// that kind's four looks, writes its name and description into the rock's slot and keeps it.
    void pathLottery();
    /// Chooses rock `rockID` (0..2): "isNormal" on every rock, "isSelected" on this one.
    void RockClick(int rockID);
    /// The first time: the play control switches; every time: the chosen rock's kind is kept.
    void PathSelection();
    /// Unless `rockID` is the chosen rock: "isHover" on it.
    void RockHover(int rockID);
    /// Unless `rockID` is the chosen rock: "isNormal" on it.
    void RockHoverExit(int rockID);
    /// Writes the chosen kind into the hero's run record, saves the hero, loads SceneName. An
    /// unregistered SceneName logs one line and nothing is written.
    void Play();

    /// The four look lists of rock `rock` (0..2) in the order unactive, normal, hover, selected.
    std::array<Looks*, 4> looksOf(int rock);

  protected:
    void awake() override;
    void start() override;

  private:
    void setRockBool(int rock, const char* name);
};

/// Sits on the path slots and does nothing.
class PathSlotManager : public seven::Behaviour {
    SEVEN_COMPONENT(PathSlotManager)
  public:
    template <class V> void reflect(V&) {}
};
