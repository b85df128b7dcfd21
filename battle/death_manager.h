// The death presentation of a scene that sends the hero home with a fresh run (the death
// screen a series' retreat leads to). It is not the hero's own death in battle, which ends
// in the leaderboard.
//
// On its first frame, if `m_Volume` is set, `Die` runs once: the hero shows its death ("isDead"
// set and "isAlive" cleared on its animation controller, which holds the death pose only while
// "isAlive" is off) and `deathVFX` appears; the volume's weight is faded from
// `startValue` toward `endValue` over `lerpDuration` seconds (set before the frame's time is
// added, so the first frame shows `startValue`); 4 s later the run record and the look are
// read from their reset files (the default look when "/SkinResetData.json" is missing), the
// hero's files are saved, and "Home" is loaded. The leaderboard and the run map are left as
// they are. Without a volume nothing happens, ever.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/render/screen_volume.h"

class PlayerController;

class DeathManager : public seven::Behaviour {
    SEVEN_COMPONENT(DeathManager)
  public:
    /// The scene the sequence ends in.
    static constexpr const char* kHomeScene = "Home";
    /// Seconds between the end of the fade and the reset.
    static constexpr float kHold = 4.0f;

    seven::Ref<PlayerController> player;      ///< The hero (required for the reset and the save).
    seven::Ref<seven::GameObject> deathVFX;   ///< Shown at the start.
    seven::Ref<seven::ScreenVolume> m_Volume; ///< Its weight is faded; without it nothing runs.
    float lerpDuration = 2.0f;                ///< Seconds of the fade.
    float startValue = 0.0f;
    float endValue = 1.0f;
    float valueToLerp = 0.0f; ///< Held and read by nothing.

    /// The death sequence (started by the first frame only).
    seven::Seq Die();

  protected:
    void start() override;
};
