// The hit flash: drives a colour property of an enemy's figure up to white and back along a
// bump-shaped curve whenever the enemy is wounded.
#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"

/// The per-object material a flash drives: a skeletal figure or a sprite renderer.
/// Either reference may be empty (the target is gone or has no such component).
struct OvercolorMaterial {
    seven::Ref<seven::SkeletonFigure> figure;
    seven::Ref<seven::SpriteRenderer> sprite;

    explicit operator bool() const { return figure || sprite; }
    /// Sets a colour property on whichever component this names.
    void setColor(const char* property, seven::Color c) const;
    /// Reads it back; transparent black when there is none.
    seven::Color getColor(const char* property) const;
};

class OvercolorEffector : public seven::Behaviour {
    SEVEN_COMPONENT(OvercolorEffector)
  public:
    /// The renderer's object: its figures (SkeletonAnimation) and sprite renderers are its
    /// materials, in component order. Empty: the first figure on this object or below it.
    seven::Ref<seven::GameObject> targetRenderer;
    int materialIndex = 0;                                       ///< Which of those materials flashes.
    seven::Color color0{0.0f, 0.0f, 0.0f, 0.0f};                 ///< Colour at curve value 0.
    seven::Color color1{1.0f, 1.0f, 1.0f, 0.0f};                 ///< Colour at curve value 1.
    seven::AnimationCurve damageAnimationCurve = defaultCurve(); ///< The flash over time (seconds).
    static constexpr const char* overcolorName = "_Overcolor";   ///< The property driven.

    /// Starts one flash on the target material; the colour changes at once, in this frame.
    void DamageAnimation();
    /// The target object's material number `materialIndex` (empty when there is none).
    OvercolorMaterial GetTargetMaterial();
    /// The flash: every frame sets the property from the curve until its last key's time.
    seven::Seq Animating(OvercolorMaterial material, seven::AnimationCurve curve);

    /// Time 0 → 0, 0.5 → 1, 1 → 0, flat tangents.
    static seven::AnimationCurve defaultCurve();

  private:
    bool warnedNoMaterial_ = false;
};
