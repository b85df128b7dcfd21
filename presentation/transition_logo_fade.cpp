#include "presentation/transition_logo_fade.h"

#include "engine/core/describe.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

using namespace seven;

SEVEN_DESCRIBE(TransitionLogoFade) {
    d.field("animator", &TransitionLogoFade::animator, "Unset: the Animator on this object.");
    d.field("showTime", &TransitionLogoFade::showTime,
            "Seconds the logo is shown each time (the director's timing).");
    d.field("fadeTime", &TransitionLogoFade::fadeTime, "Seconds of each fade.");
}

SEVEN_REGISTER_COMPONENT(TransitionLogoFade);

float TransitionLogoFade::opacityAt(float t, bool incoming) const {
    float fade = std::max(fadeTime, 1e-3f);
    if (incoming) return std::clamp((showTime - t) / fade, 0.0f, 1.0f);
    return std::clamp(t / fade, 0.0f, 1.0f);
}

void TransitionLogoFade::onEnable() {
    if (!gathered_) {
        // The scene's own alphas are the full look; fading scales them.
        std::vector<Image*> images;
        std::vector<Label*> labels;
        gameObject().getComponentsInChildren(images);
        gameObject().getComponentsInChildren(labels);
        for (auto* i : images)
            parts_.push_back({i, {}, i->color.a});
        for (auto* l : labels)
            parts_.push_back({{}, l, l->color.a});
        gathered_ = true;
    }
    // The director shows the logo before it sets the bools, so the look is worked out from the
    // next frame on; until then it keeps the opacity it was last given.
    // Unscaled: a game paused while the logo shows (the pause menu over a scene just begun)
    // must still see it fade, or the paused scene would stay black behind the menu.
    shownAt_ = world().time.unscaledTime;
}

void TransitionLogoFade::update() {
    Animator* a = animator ? animator.get() : gameObject().getComponent<Animator>();
    bool incoming = !a || !a->getBool("transition_out");
    apply(opacityAt(static_cast<float>(world().time.unscaledTime - shownAt_), incoming));
}

void TransitionLogoFade::apply(float opacity) {
    for (auto& p : parts_) {
        if (auto* i = p.image.get()) i->color.a = p.alpha * opacity;
        if (auto* l = p.label.get()) l->color.a = p.alpha * opacity;
    }
}
