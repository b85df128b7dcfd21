/*
 * Runs one state machine per controller layer and shows each layer's state as a clip on a skeletal
 * figure. Game code writes parameter values; each update advances the layers' clocks, then
 * evaluate tests the transitions against those values, and fire and enter carry out the chosen
 * one. The controller is loaded on first use and held read-only, while values, states and clip
 * entries belong to the component. Values and the controller's parameters share one index, so
 * ensureController replaces both together and has to run before either is read.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"

namespace seven {

namespace {
// The dump shows every parameter with its value and the current state of each layer.
void dumpAnimatorState(const Animator& a, nlohmann::json& out) {
    a.dumpState(out);
}
} // namespace

SEVEN_DESCRIBE(Animator) {
    d.field("controllerPath", &Animator::controllerPath,
            "content path of the controller (\"animators/hero\")");
    d.dumpExtra(&dumpAnimatorState);
}
SEVEN_REGISTER_COMPONENT(Animator);

void Animator::dumpState(nlohmann::json& out) const {
    ensureController();
    nlohmann::json params = nlohmann::json::object();
    if (controller_)
        for (std::size_t i = 0; i < controller_->parameters.size(); ++i) {
            const auto& p = controller_->parameters[i];
            const Value& val = values_[i];
            switch (p.type) {
            case ParameterType::Float:
                params[p.name] = static_cast<double>(val.f);
                break;
            case ParameterType::Int:
                params[p.name] = val.i;
                break;
            case ParameterType::Bool:
                params[p.name] = val.b;
                break;
            }
        }
    out["parameters"] = params;
    out["currentState"] = currentStateName(0);
    // The per-layer list is written only when there is more than one layer; with a single one
    // "currentState" already says it all.
    if (layers_.size() > 1) {
        nlohmann::json states = nlohmann::json::array();
        for (std::size_t l = 0; l < layers_.size(); ++l)
            states.push_back(currentStateName(static_cast<int>(l)));
        out["layerStates"] = states;
    }
}

// Const so that getters and the dump can trigger the load; the members it fills are mutable for
// that reason. A changed path loads the new controller and puts the values back to its defaults. A
// broken file still yields a non-null, empty controller, so it is not loaded again on the next
// call.
void Animator::ensureController() const {
    if (controllerPath.empty() || (controller_ && loadedPath_ == controllerPath)) return;
    loadedPath_ = controllerPath;
    controller_ = loadAnimatorController(controllerPath);
    values_.assign(controller_->parameters.size(), Value{});
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const auto& p = controller_->parameters[i];
        values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
}

const AnimatorController* Animator::controller() const {
    ensureController();
    return controller_.get();
}

// Gives -1 both for an unknown name and for a name of another type, which makes setters do nothing
// and getters return zero or false.
int Animator::parameterIndex(std::string_view name, ParameterType type) const {
    ensureController();
    int i = controller_ ? controller_->findParameter(name) : -1;
    if (i >= 0 && controller_->parameters[static_cast<std::size_t>(i)].type == type) return i;
    // Once per name, so a per-frame setter does not flood the log.
    std::string key(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        log::warning(
            std::string(i < 0 ? "Animator has no parameter \"" : "Animator parameter has another type: \"") +
            key + "\" (" + (controller_ ? controller_->name : controllerPath) + ")");
    }
    return -1;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameterIndex(name, ParameterType::Float); i >= 0)
        values_[static_cast<std::size_t>(i)].f = value;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = parameterIndex(name, ParameterType::Int); i >= 0)
        values_[static_cast<std::size_t>(i)].i = value;
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameterIndex(name, ParameterType::Bool); i >= 0)
        values_[static_cast<std::size_t>(i)].b = value;
}
float Animator::getFloat(std::string_view name) const {
    int i = parameterIndex(name, ParameterType::Float);
    return i < 0 ? 0.0f : values_[static_cast<std::size_t>(i)].f;
}
int Animator::getInteger(std::string_view name) const {
    int i = parameterIndex(name, ParameterType::Int);
    return i < 0 ? 0 : values_[static_cast<std::size_t>(i)].i;
}
bool Animator::getBool(std::string_view name) const {
    int i = parameterIndex(name, ParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
// Ignores the type and never warns, so code can probe for an optional parameter before setting it.
bool Animator::hasParameter(std::string_view name) const {
    ensureController();
    return controller_ && controller_->findParameter(name) >= 0;
}

std::string Animator::currentStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    int s = layers_[static_cast<std::size_t>(layer)].state;
    if (s < 0) return {};
    return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(s)].name;
}

// While no figure is held, each call searches the object and its children again, so a figure added
// later is still picked up. Setting the event target here makes the clips' events arrive at the
// Animator's own object even when the figure sits on a child.
SkeletonFigure* Animator::figure() {
    if (!figure_) {
        figure_.reset(gameObject().getComponentInChildren<SkeletonFigure>());
        if (figure_) figure_->setEventTarget(&gameObject());
    }
    return figure_.get();
}

// Passing null only drops the held figure; the next call to figure() searches for one again.
void Animator::setFigure(SkeletonFigure* f) {
    figure_.reset(f);
    if (f) f->setEventTarget(&gameObject());
}

// All conditions must hold, and an empty list holds at once, which lets a transition depend on its
// exit time alone.
bool Animator::conditionsHold(const std::vector<TransitionCondition>& conds) const {
    for (const auto& c : conds) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const ParameterType type = controller_->parameters[static_cast<std::size_t>(c.parameter)].type;
        const float x = type == ParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::True:
            ok = v.b;
            break;
        case ConditionMode::False:
            ok = !v.b;
            break;
        case ConditionMode::Greater:
            ok = x > c.threshold;
            break;
        case ConditionMode::Less:
            ok = x < c.threshold;
            break;
        case ConditionMode::Equals:
            // Ints are compared as ints here; the controller reader only accepts thresholds that
            // survive the trip through float unchanged.
            ok = v.i == static_cast<int>(c.threshold);
            break;
        case ConditionMode::NotEquals:
            ok = v.i != static_cast<int>(c.threshold);
            break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitReached(int layer, const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    SkeletonFigure* f = figure_.get();
    AnimationState* st = f ? f->state() : nullptr;
    // The layer's current entry counts only if it is the one this state started; a clip put on the
    // track by other code must not drive the exit time.
    const TrackEntry* e = st ? st->current(layer) : nullptr;
    // Without a playing clip of this state, the state's own clock counts one second per play.
    float progress = e && e == run.entry ? e->normalizedTime() : run.time;
    // With an exit time of 0.75, a state with its clip playing leaves at normalized time 0.75, and
    // one without leaves after 0.75 seconds.
    return progress >= t.exitTime;
}

// The state and its clock are set before the figure is looked up, so an Animator without a figure
// still moves through its states. The old entry is cleared first, so no clip of the previous state
// is taken for this one's.
void Animator::enter(int layer, int state, float mix) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    run.state = state;
    run.time = 0.0f;
    run.entry = nullptr;
    const AnimatorStateDef& def =
        controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    SkeletonFigure* f = figure();
    AnimationState* st = f ? f->state() : nullptr;
    if (!st) return;
    run.entry = st->setAnimation(layer, def.clip, def.loop, mix);
    refreshSpeed(layer);
}

void Animator::refreshSpeed(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (!run.entry || run.state < 0) return;
    SkeletonFigure* f = figure_.get();
    // The stored entry is only compared until it proves to be the layer's current one; once
    // another clip has replaced it, it must not be written through.
    if (!f || f->state()->current(layer) != run.entry) return;
    const AnimatorStateDef& def =
        controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    float speed = def.speed;
    // The parameter scales the state's own speed: speed 1.5 with a parameter of 0.5 plays at 0.75.
    // This runs on frames without a transition too, so a changed parameter reaches a clip already
    // playing.
    if (def.speedParameter >= 0) speed *= values_[static_cast<std::size_t>(def.speedParameter)].f;
    run.entry->timeScale = speed;
}

void Animator::fire(int layer, const AnimatorTransition& t) {
    // Values are shared by all layers, so a bool cleared here is already false for the later
    // layers of the same pass. Mark the condition `keep` when several layers must react to it.
    for (const auto& c : t.conditions)
        if (c.mode == ConditionMode::True && !c.keep)
            values_[static_cast<std::size_t>(c.parameter)].b = false;
    enter(layer, t.to, t.duration);
}

void Animator::evaluate() {
    ensureController();
    if (!controller_ || controller_->empty()) return;
    const auto& layers = controller_->layers;
    bool changed = false;
    // A different number of layers restarts every layer in its default state, without a crossfade.
    // The transitions are still checked below in the same call, so a default state can be left at
    // once.
    if (!started_ || layers_.size() != layers.size()) {
        started_ = true;
        layers_.assign(layers.size(), LayerRun{});
        for (std::size_t l = 0; l < layers.size(); ++l)
            enter(static_cast<int>(l), layers[l].defaultState, 0.0f);
        changed = true;
    }
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const int layer = static_cast<int>(l);
        const AnimatorLayer& def = layers[l];
        const int current = layers_[l].state;
        const AnimatorTransition* chosen = nullptr;
        for (const auto& t : def.anyState) {
            // Without this, an any-state transition whose condition stays true would restart its
            // own clip every frame.
            if (t.to == current && !t.canTransitionToSelf) continue;
            if (conditionsHold(t.conditions) && exitReached(layer, t)) {
                chosen = &t;
                break;
            }
        }
        // The state's own transitions are looked at only when no any-state transition was chosen,
        // which keeps it to one per layer and call.
        if (!chosen && current >= 0)
            for (const auto& t : def.states[static_cast<std::size_t>(current)].transitions)
                if (conditionsHold(t.conditions) && exitReached(layer, t)) {
                    chosen = &t;
                    break;
                }
        if (chosen) {
            fire(layer, *chosen);
            changed = true;
        } else {
            refreshSpeed(layer);
        }
    }
    // A new clip shows its first pose in this frame, not the next.
    if (changed)
        if (SkeletonFigure* f = figure()) f->applyState();
}

void Animator::update() {
    // Clocks advance before the check, so a state entered in this update stays at 0 until the next
    // one.
    for (auto& run : layers_)
        run.time += world().time.deltaTime;
    evaluate();
}

} // namespace seven
