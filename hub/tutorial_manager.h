// Tutorial panels and the home village's arrival.
//
// Until the player has confirmed a tutorial once, a panel pauses the game when its scene starts
// and waits for its confirm control; confirming resumes the game, rolls the panel up, removes it
// a second later and records in "/TutorialData.json" that the tutorial has been read. From then
// on panels remove themselves as their scene starts. All panels share that one file and flag.
#pragma once

#include "data/save_records.h"
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

/// One tutorial panel.
///
/// Creation: LoadFromJson. First frame, only with `rememberMe`: read already -> `thisGO` is
/// removed at once; unread -> game time scale 0 until a confirm. With `rememberMe` cleared the
/// panel shows and the game runs.
/// Approve(): time scale 1, "RollUp", the flag set and saved; `thisGO` removed 1 s later (game
/// time, which runs again by then). UnlockTime(): time scale 1 only.
class TutorialManager : public seven::Behaviour {
    SEVEN_COMPONENT(TutorialManager)
  public:
    seven::Ref<seven::GameObject> thisGO; ///< The panel to remove; empty: this object.
    seven::Ref<seven::Animator> animator; ///< The panel's, with the bool "RollUp".
    Tutorial tutorial;                    ///< The read flag, loaded from the file at creation.
    bool rememberMe = true;               ///< Whether the panel obeys the read flag.
    std::vector<seven::Ref<seven::GameObject>>
        hideOnRollUp; ///< Shown parts that cannot roll with the paper (labels, the button).

    // Scene keys: the field names above.

    /// The confirm control: resumes the game and starts ApproveSeq.
    void Approve();
    /// Resumes the game; the panel and the flag stay as they are.
    void UnlockTime();
    /// Reads the flag file into `tutorial` ("Json tutorialData is loaded"). A missing or broken
    /// file logs "No Json to load" and "Create json TutorialData", is written from the record as
    /// it stands and read once more; a folder that will not hold it leaves the record alone.
    void LoadFromJson();
    /// Writes `tutorial` over "/TutorialData.json".
    void SaveToJson();

    /// Whether the panel is paused waiting for its confirm (set at the first frame, cleared by
    /// Approve or UnlockTime).
    bool isPausing() const { return pausing_; }

  protected:
    void awake() override;
    void start() override;

  private:
    seven::Seq ApproveSeq();
    bool pausing_ = false;
};

/// Starts the hero's birth animation as the home scene opens: sets the bool "isHeroBirth" on
/// `animator` at the first frame.
class HomeManager : public seven::Behaviour {
    SEVEN_COMPONENT(HomeManager)
  public:
    seven::Ref<seven::Animator> animator; ///< The hero's controller, with the bool "isHeroBirth".

    // Scene keys: "animator".

  protected:
    void start() override;
};
