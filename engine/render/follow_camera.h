// A camera that follows one object: it glides after the target, optionally holds still while
// the target moves inside a dead zone, keeps the view inside the level's bounds and shakes by
// its noise amplitude.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace seven {

/// Sits on the camera object (next to its Camera) and moves that object every frame, after all
/// updates. The target is `target`, or else the first active object tagged `targetTag`
/// (looked up again while none is found). On its first frame with a target it jumps there;
/// afterwards it glides with the smooth-damp step and smoothing time `damping` (0 snaps).
///
/// Scene file keys: "target" (object name), "targetTag" (text, "Player" by default), "offset"
/// (world units added to the target's position), "damping" (seconds), "deadZone" (half width
/// and half height in world units of a box around the view centre inside which the target
/// may move without the camera following; 0 0 follows at once), "noiseAmplitude" (world units;
/// every frame the view is moved by a fresh random offset of that length, 0 is still),
/// "useBounds", "boundsMin", "boundsMax" (world corners the view must stay inside; a level
/// smaller than the view is centred).
class FollowCamera : public Behaviour {
    SEVEN_COMPONENT(FollowCamera)
  public:
    Ref<GameObject> target;
    std::string targetTag = "Player";
    Vec2 offset;
    float damping = 0.25f;
    Vec2 deadZone;
    float noiseAmplitude = 0.0f;
    bool useBounds = false;
    Vec2 boundsMin{-10.0f, -10.0f};
    Vec2 boundsMax{10.0f, 10.0f};

    void lateUpdate() override;

    /// The object followed now (the field, or the tagged object found last), or nullptr.
    GameObject* currentTarget();
    /// Moves the camera onto its goal at once (scene starts, teleports) and stops the glide.
    void snapToTarget();
    /// The glide's velocity in world units per second.
    Vec2 velocity() const { return velocity_; }

  private:
    /// Where the view centre should go for a target at `targetPos`, from the view centre `from`.
    Vec2 goalFor(Vec2 from, Vec2 targetPos) const;
    /// `p` moved so that the view stays inside the bounds.
    Vec2 clampToBounds(Vec2 p) const;

    Ref<GameObject> found_;
    Vec2 velocity_;
    bool placed_ = false;
};

} // namespace seven
