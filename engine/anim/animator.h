// The Animator component: named float, int and bool parameters that game code sets, and a
// controller (content/animators/*.json) that turns them into clips on the skeletal figure
// of the same object or of a child.
//
// Every frame, for each layer: the layer's any-state transitions are checked first, in file
// order, then the current state's; the first whose conditions hold (and whose exit time has
// passed, if it has one) fires: bools it required to be true are cleared (unless marked
// `keep`), and the target state's clip starts with the transition's crossfade. At most one
// transition fires per layer per frame. Animation events of the figure's clips call the
// operation of that name on the behaviours of the Animator's object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

namespace seven {

class SkeletonFigure;
struct TrackEntry;

class Animator : public Behaviour {
    SEVEN_COMPONENT(Animator)
  public:
    std::string controllerPath; ///< Content path of the controller ("animators/hero").
    /// Every parameter with its value and the current state of each layer, for the dump.
    void dumpState(nlohmann::json& out) const;

    // Parameters, by their exact names. An unknown name or a wrong type logs once and is ignored.
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    float getFloat(std::string_view name) const; ///< 0 when unknown.
    int getInteger(std::string_view name) const; ///< 0 when unknown.
    bool getBool(std::string_view name) const;   ///< false when unknown.
    bool hasParameter(std::string_view name) const;

    /// Name of the state a layer is in; empty before the first frame or for an unknown layer.
    std::string currentStateName(int layer = 0) const;
    /// The loaded controller (never null once the path is set; the empty one when broken).
    const AnimatorController* controller() const;
    /// The figure this Animator drives: set by code, else the first one on the object or below.
    SkeletonFigure* figure();
    void setFigure(SkeletonFigure* figure);

    /// Enters default states on the first call, then checks transitions once.
    void evaluate();
    void update() override;

  private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        float time = 0.0f; // seconds in the state, used when no clip is playing
        TrackEntry* entry = nullptr;
    };

    void ensureController() const;
    int parameterIndex(std::string_view name, ParameterType type) const;
    bool conditionsHold(const std::vector<TransitionCondition>& conds) const;
    bool exitReached(int layer, const AnimatorTransition& t);
    void fire(int layer, const AnimatorTransition& t);
    void enter(int layer, int state, float mix);
    void refreshSpeed(int layer);

    mutable std::shared_ptr<const AnimatorController> controller_;
    mutable std::string loadedPath_;
    mutable std::vector<Value> values_;
    mutable std::vector<std::string> warned_;
    std::vector<LayerRun> layers_;
    Ref<SkeletonFigure> figure_;
    bool started_ = false;
};

} // namespace seven
