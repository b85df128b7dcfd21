// The battle director: runs one battle level from its first frame to the reward.
//
// One lives in each battle scene, on an object of any name: creatures and the hero find it by
// type. Timeline from
// the first frame: the incoming transition logo shows for 1.7 s; the hero is held still; at
// 1 s the start banner ("Hay <name>" / "by <owner>") shows for 4 s and the gong sounds; at
// 4 s the hero is let go and wave 1 is released. Every creature death calls CreatureKilled:
// the last kill of wave 1 releases wave 2, the last kill of wave 2 ends the fight (music
// change, "cleared" banner), the reward is made 2 s later near the hero and the hero saves
// 5 s after that. The director never resets; a new battle is a new scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/content_records.h"
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/label.h"

class LevelRandomizer;
class PlayerController;

class LevelManager : public seven::Behaviour {
    SEVEN_COMPONENT(LevelManager)
  public:
    seven::TemplateRef level; ///< The chosen layout; taken from the randomizer at the first release if empty.
    int waveNum = 0;          ///< Waves released so far (0, 1 or 2).
    float numOfCreatures = 0; ///< Creatures released and not yet killed.
    bool isFriendly = false;  ///< Carried.
    float showLevelInfoDelay = 0, showLevelInfoTime = 0, showWaveInfoDelay = 0, showWaveInfoTime = 0,
          showFinishedInfoDelay = 0, showFinishedInfoTime = 0; ///< Carried.
    bool isPlayerIn = false;                                   ///< Set when the battle starts.
    bool isFightOn = false; ///< Set when the battle starts, cleared when it ends.
    bool isFightFinished = false;
    seven::Ref<seven::GameObject> gate;                  ///< Carried.
    seven::Ref<seven::GameObject> levelTextObject;       ///< Carried.
    seven::Ref<seven::Label> levelText;                  ///< Carried.
    std::vector<seven::Ref<seven::GameObject>> waveText; ///< Carried.
    std::string nextLevel;                               ///< Carried.
    seven::Ref<seven::GameObject> levelRandomizer;       ///< Carries the LevelRandomizer.
    seven::Ref<seven::GameObject> player;                ///< The hero, found by the tag "Player" on creation.
    seven::Ref<seven::Animator> animator;                ///< Gets the bool "appear" on the first frame.
    bool isRewardCollected = false;                      ///< Carried.
    seven::TemplateRef reward;                           ///< What the reward drop makes.
    float rewardOffsetX = 0, rewardOffsetY = 0;          ///< Where the last reward was made (world units).
    seven::Ref<seven::GameObject> spawn;                 ///< Carried.
    seven::Ref<seven::GameObject> textLevelStartGO;      ///< The start banner.
    seven::Ref<seven::Label> textLevelStart;             ///< Its first line.
    seven::Ref<seven::Label> textLevelOwner;             ///< Its second line.
    seven::Ref<seven::GameObject> textLevelClearGO;      ///< The "cleared" banner.
    std::vector<seven::Ref<seven::GameObject>>
        totems;                                     ///< Blessing totems, shown with a chance of 1 in 4 each.
    int tempTotemRoll = 0;                          ///< The last totem roll.
    seven::Ref<seven::GameObject> audioPlayer_gong; ///< Carries the gong's AudioManager.
    seven::Ref<seven::GameObject> musicConflict;    ///< Battle music, shown while the fight is on.
    seven::Ref<seven::GameObject> musicOldDays;     ///< Music for after the fight.
    seven::Ref<seven::GameObject> transitionLogo;
    seven::Ref<seven::Animator> transitionLogoAnimator; ///< Gets "transition_in" / "transition_out".
    seven::Ref<seven::GameObject> playerInfoCanvas;     ///< The hero's info panel.
    bool isPlayerInfoOn = false;                        ///< Whether the panel was last switched on.

    /// Counts one creature death (every creature calls it once when it dies) and moves the
    /// battle on: the last kill of a wave releases the next one or ends the fight.
    /// (Virtual so a test can stand in for the director.)
    virtual void CreatureKilled();
    /// Starts the outgoing transition logo and returns at once (the hero calls it 1.6 s
    /// before it changes the scene).
    void PlayTransitionLogo();
    /// Shows the hero's info panel when it was last hidden, hides it otherwise; while it shows
    /// the fight waits (game time and the hero are held, see PauseMenu::Hold).
    void TogglePlayerInfo();

  protected:
    void awake() override;
    void start() override;

  private:
    void SpawnCreatures();
    void FightFinished();
    void TotemRandomDrop();
    seven::Seq ToggleTextLevelStart();
    seven::Seq BattleStart();
    seven::Seq DropReward();
    seven::Seq TransitionLogo(bool isTransitionIn);

    LevelRandomizer* randomizer() const;
    PlayerController* hero() const;
    /// The Level of `level`, else of the randomizer's choice; logs once when there is none.
    const Level* currentLevel();
    bool warnedNoLevel_ = false;
};
