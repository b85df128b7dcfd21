// The look of the transition logo: it fades by its Animator's bools. With "transition_in"
// (a level begins) it shows fully, then fades out over the last `fadeTime` seconds of its
// `showTime`; with "transition_out" (the scene is about to change) it fades in over the first
// `fadeTime` seconds and stays. Every Image and Label on the object and below it fades together.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

namespace seven {
class Image;
class Label;
} // namespace seven

class TransitionLogoFade : public seven::Behaviour {
    SEVEN_COMPONENT(TransitionLogoFade)
  public:
    seven::Ref<seven::Animator> animator; ///< Unset: the Animator on this object.
    float showTime = 1.7f;                ///< Seconds the logo is shown each time (the director's timing).
    float fadeTime = 0.6f;                ///< Seconds of each fade.

    /// Opacity of the logo `t` seconds after it was shown: 0..1.
    float opacityAt(float t, bool incoming) const;

  protected:
    void onEnable() override;
    void update() override;

  private:
    void apply(float opacity);

    struct Part {
        seven::Ref<seven::Image> image;
        seven::Ref<seven::Label> label;
        float alpha = 1.0f; // as the scene set it
    };
    std::vector<Part> parts_;
    bool gathered_ = false;
    double shownAt_ = 0.0;
};
