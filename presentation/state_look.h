// One look of a control that an Animator picks by its state: every Image, Label and figure on
// this object and below it is shown while `animator` is in one of `states`, and fades out
// otherwise (`fade` seconds each way). The path rocks' four looks each carry one, so their
// controller decides which of the four is visible.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

namespace seven {
class Image;
class Label;
class SkeletonFigure;
} // namespace seven

class StateLook : public seven::Behaviour {
    SEVEN_COMPONENT(StateLook)
  public:
    seven::Ref<seven::Animator> animator; ///< Whose state decides (required).
    std::vector<std::string> states;      ///< States (layer 0) in which this look shows.
    float fade = 0.12f;                   ///< Seconds of a fade in or out.

    /// How much the look shows now, 0..1.
    float shown() const { return shown_; }
    /// True when the animator is in one of `states`.
    bool wanted() const;

  protected:
    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    void apply();

    struct Part {
        seven::Ref<seven::Image> image;
        seven::Ref<seven::Label> label;
        seven::Ref<seven::SkeletonFigure> figure;
        float alpha = 1.0f; // as the scene set it
    };
    std::vector<Part> parts_;
    float shown_ = 0.0f;
};
