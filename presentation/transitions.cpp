#include "presentation/transitions.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace seven;

SEVEN_DESCRIBE(Transition_in) {
    d.field("material", &Transition_in::material);
    d.field("maskAmount", &Transition_in::maskAmount);
    d.field("targetValue", &Transition_in::targetValue);
}
SEVEN_REGISTER_COMPONENT(Transition_in);
SEVEN_DESCRIBE(Transition_out) {
    d.field("material", &Transition_out::material);
    d.field("maskAmount", &Transition_out::maskAmount);
    d.field("targetValue", &Transition_out::targetValue);
}
SEVEN_REGISTER_COMPONENT(Transition_out);
SEVEN_DESCRIBE(SceneCurtain) {
    d.field("transitionIn", &SceneCurtain::transitionIn);
    d.field("transitionOut", &SceneCurtain::transitionOut);
}
SEVEN_REGISTER_COMPONENT(SceneCurtain);

namespace {
void writeMask(const Ref<ScreenMask>& material, float amount) {
    if (auto* m = material.get()) m->setFloat(ScreenMask::kMaskAmount, amount);
}

// Steps `from` towards `to` by at most `step` and stays there once reached: stepping past the
// target and back again left the mask flickering by one step over the open scene (a gold mark
// in the corner where the dissolve's first cell grows).
float towards(float from, float to, float step) {
    to = std::clamp(to, 0.0f, 1.0f);
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}
} // namespace

void Transition_in::onEnable() {
    maskAmount = 1.0f;
    targetValue = 0.0f;
    // Written at once so that nothing of the scene shows before the first step.
    writeMask(material, maskAmount);
}

void Transition_in::update() {
    // Unscaled: a scene that pauses at its first frame (a tutorial panel waiting for its
    // confirm) must still uncover, or the player would wait before a closed mask for ever.
    maskAmount = towards(maskAmount, targetValue, world().time.unscaledDeltaTime * kTransitionSpeed);
    writeMask(material, maskAmount);
}

void Transition_out::onEnable() {
    maskAmount = 0.0f;
    targetValue = 1.0f;
}

void Transition_out::update() {
    maskAmount = towards(maskAmount, targetValue, world().time.deltaTime * kTransitionSpeed);
    writeMask(material, maskAmount);
}

void SceneCurtain::awake() {
    if (!transitionIn || !transitionOut)
        log::warning("SceneCurtain on \"" + gameObject().name +
                     "\" lacks a transition; scene changes cut hard");
}

void SceneCurtain::beginExit(const std::string& nextScene) {
    closingFor_ = nextScene;
    float shown = 0.0f;
    if (auto* in = transitionIn.get()) {
        shown = in->maskAmount;
        in->gameObject().setActive(false);
    }
    if (auto* out = transitionOut.get()) {
        out->gameObject().setActive(true);
        out->maskAmount = std::max(out->maskAmount, shown);
        writeMask(out->material, out->maskAmount);
    }
}

bool SceneCurtain::exitReady() const {
    auto* out = transitionOut.get();
    return !out || !out->isActiveAndEnabled() || out->maskAmount >= 1.0f;
}
