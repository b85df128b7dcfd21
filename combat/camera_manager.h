// The camera's hit feedback: a glide toward a target every physics step and a short shake
// when a weapon lands a blow.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/render/follow_camera.h"

/// Sits on the object tagged "MainCamera". A shake sets the follow camera's noise amplitude
/// and drops it back to 0 once its time is up; shakes replace each other, they do not add.
/// Without a follow camera the shake moves the Camera's view by the amplitude itself.
class CameraManager : public seven::Behaviour {
    SEVEN_COMPONENT(CameraManager)
  public:
    seven::Ref<seven::GameObject> target; ///< What the camera glides toward; empty: no glide.
    seven::Vec2 offset;                   ///< World units added to the target's position.
    float smoothTime = 0.25f;             ///< Smoothing time of the glide, seconds.
    seven::Vec2 velocity;                 ///< The glide's velocity, units per second.
    /// The follow camera whose noise a shake sets; empty: the one on this object, if any.
    seven::Ref<seven::FollowCamera> followCamera;
    float shakeTimer = 0.0f; ///< Seconds left of the current shake.

    /// Shakes with amplitude `intensity` (world units, typically 0.03) for `time` seconds.
    /// A time of 0 or less sets the amplitude and leaves it until a later shake runs out.
    void Shake(float intensity, float time);
    /// The amplitude set now (the follow camera's noise, or the own one without it).
    float amplitude() const;

  protected:
    void awake() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;

  private:
    void setAmplitude(float a);
    float ownAmplitude_ = 0.0f; // used only without a follow camera
};
