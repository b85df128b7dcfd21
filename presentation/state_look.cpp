/*
 * Turns the state an Animator is in into the opacity of a whole subtree. awake collects the
 * drawable parts together with their starting alphas, and from then on one factor, shown_, moves
 * between 0 and 1 as the state matches or not. apply writes starting alpha times factor in each
 * update, so an alpha set elsewhere in the meantime is overwritten.
 */
#include "presentation/state_look.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

using namespace seven;

SEVEN_DESCRIBE(StateLook) {
    d.field("animator", &StateLook::animator);
    d.field("states", &StateLook::states);
    d.field("fade", &StateLook::fade);
}
SEVEN_REGISTER_COMPONENT(StateLook);

void StateLook::awake() {
    if (!animator)
        log::warning("StateLook on \"" + gameObject().name + "\" has no animator; it stays hidden");
    // The scene's own alphas are the full look; showing scales them.
    std::vector<Image*> images;
    std::vector<Label*> labels;
    std::vector<SkeletonFigure*> figures;
    gameObject().getComponentsInChildren(images);
    gameObject().getComponentsInChildren(labels);
    gameObject().getComponentsInChildren(figures);
    for (auto* i : images)
        parts_.push_back({i, {}, {}, i->color.a});
    for (auto* l : labels)
        parts_.push_back({{}, l, {}, l->color.a});
    for (auto* f : figures)
        parts_.push_back({{}, {}, f, f->color.a});
}

bool StateLook::wanted() const {
    auto* a = animator.get();
    if (!a) return false;
    std::string state = a->currentStateName();
    return std::find(states.begin(), states.end(), state) != states.end();
}

void StateLook::onEnable() {
    // A look switched on shows its state at once; fades are for changes of state.
    shown_ = wanted() ? 1.0f : 0.0f;
    apply();
}

void StateLook::update() {
    // A fade of zero or less gives a step of 1, which completes the change in one frame. With fade
    // 0.12 and a frame of 0.03 s the step is 0.25, so four frames.
    float step = fade > 0.0f ? world().time.deltaTime / fade : 1.0f;
    shown_ = std::clamp(shown_ + (wanted() ? step : -step), 0.0f, 1.0f);
    apply();
}

void StateLook::apply() {
    for (auto& p : parts_) {
        if (auto* i = p.image.get()) i->color.a = p.alpha * shown_;
        if (auto* l = p.label.get()) l->color.a = p.alpha * shown_;
        if (auto* f = p.figure.get()) f->color.a = p.alpha * shown_;
    }
}
