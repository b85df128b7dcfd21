// The one short scripted scene the game plays with its own actors: the cutscene camera takes
// over, the hero's interface hides, an actor drinks, walks to two markers and swings while its
// lines show, and the cinematic frame slides out before control comes back.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/ref.h"

namespace seven {
class Animator;
class Collider2D;
class Label;
class UiRect;
} // namespace seven

class CutsceneManager : public seven::Behaviour {
    SEVEN_COMPONENT(CutsceneManager)
  public:
    std::vector<seven::Ref<seven::GameObject>> actors;  ///< actors[0] is the one the script plays.
    std::vector<seven::Ref<seven::GameObject>> markers; ///< Where the actor walks, by index.
    float timer = 0.0f;                                 ///< Distance the actor may move this frame.
    float maxSpeed = 1.0f;                              ///< Base walking speed, units per second.
    bool isMoving = false;                              ///< Walking to markers[ID].
    int ID = 0;                                         ///< The marker walked to.
    float speedMulti = 1.0f;                            ///< Speed factor of the current walk.
    seven::Ref<seven::GameObject> playerUI;
    seven::Ref<seven::Label> textField;
    seven::Ref<seven::GameObject> cameraMain;
    seven::Ref<seven::GameObject> cameraCutscene;
    seven::Ref<seven::GameObject> kaszeta; ///< The cinematic frame; its animator has "OutTrig".

    /// After `delay`, raises the bool `animName` of the actor's animator.
    seven::Seq StartAnim(float delay, std::string animName);
    /// After `delay`, walks the actor to markers[markerID] at `speed` times the base speed.
    seven::Seq MoveMe(float delay, int markerID, float speed, seven::Ref<seven::GameObject> target);
    /// After `delay`, shows `text` for `timeToRead` seconds.
    seven::Seq WriteText(float delay, float timeToRead, std::string text);
    /// After `delay`, the frame slides out; 0.8 s later the main camera and the interface return.
    seven::Seq KaszetaOut(float delay);
    /// The script, 10.8 s from the first frame.
    seven::Seq StartCutscene();

    /// True from the script's start until the interface returns.
    bool playing() const { return playing_; }
    /// True while a cutscene of `world` plays: the hero's prompts (harvest, talk) stay hidden
    /// with the rest of the hero's interface rather than drawing over the cinematic frame.
    static bool anyPlaying(const seven::World& world);

  protected:
    void start() override;
    void update() override;

  private:
    bool playable_ = false;
    bool playing_ = false;
    seven::Animator* animatorOf(seven::GameObject* o) const;
};

/// Shows the cutscene object when the hero walks into its trigger area; the script plays once
/// per scene load (showing an object already shown starts nothing).
class TriggerCutscene : public seven::Behaviour {
    SEVEN_COMPONENT(TriggerCutscene)
  public:
    seven::Ref<seven::GameObject> cutsceneGO;

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};

/// The cinematic frame: two bars that slide in over the top and bottom edges when it is shown,
/// and slide back out once its animator's "OutTrig" is raised.
class CinematicFrame : public seven::Behaviour {
    SEVEN_COMPONENT(CinematicFrame)
  public:
    seven::Ref<seven::UiRect> top;
    seven::Ref<seven::UiRect> bottom;
    float slideInTime = 0.5f;  ///< Seconds.
    float slideOutTime = 0.8f; ///< Seconds; control returns as it ends.

    /// 0 with the bars off the screen, 1 fully in.
    float shown() const { return shown_; }

  protected:
    void onEnable() override;
    void update() override;

  private:
    float shown_ = 0.0f;
    void place();
};
