// The sound player: every sound effect object carries one AudioManager and one AudioSource.
// A caller asks it to Play; it draws one clip of its list at random, waits `delay`, starts
// the source, and repeats itself while `isLoop` is set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class AudioManager : public seven::Behaviour {
    SEVEN_COMPONENT(AudioManager)
  public:
    seven::Ref<seven::AudioSource> audioSource; ///< Source that plays; unset: the one on this object.
    std::vector<std::string> audioClips;        ///< Names of the clips to draw from.
    float delay = 0.0f;          ///< Seconds of game time between drawing a clip and starting it.
    bool isClipRandom = true;    ///< Kept with the component; playback always draws at random.
    bool isVolumeRandom = true;  ///< Kept with the component; playback does not read it.
    int volumeOffset = 1;        ///< Kept with the component; playback does not read it.
    bool isLoop = false;         ///< While set, each playback is followed by another one.
    float loopDelay = 0.0f;      ///< Seconds after a clip starts before the next cycle begins.
    bool isAudioPlaying = false; ///< Busy: a playback sequence is under way.
    bool playOnEnable = false;   ///< Whether Enable plays.

    /// Starts a new playback sequence and returns at once; it does not check the busy flag,
    /// so a call during a playback starts a second one alongside.
    void Play();
    /// The playback sequence: draw a clip, wait `delay`, start it; while `isLoop` is set at
    /// that point, wait `loopDelay` and go again with a fresh draw. Start it with startSequence.
    seven::Seq PlayMe();
    /// Plays when `playOnEnable` is set; otherwise does nothing (bound to scene events).
    void Enable();
    /// Draws a clip uniformly from the whole list and sets it on the source.
    void RollAudioClip();

    /// The source this component plays through, or nullptr when there is none.
    seven::AudioSource* source();

  protected:
    /// Makes the clips ready when the scene loads, so the first play does not stall a frame.
    void awake() override;
    /// Starts the loop when idle and `isLoop` is set (how a loop switched on begins to sound).
    void update() override;

  private:
    bool hasClips();

    bool warnedNoClips_ = false;
    bool warnedNoSource_ = false;
};
