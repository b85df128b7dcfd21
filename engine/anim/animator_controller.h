// Animation controllers: the state graph that turns named parameters into clips, authored
// in content/animators/*.json (keys documented in animator_controller.cpp where parsed).
//
// A controller has parameters (float, int, bool with defaults) and one or more layers; each
// layer plays on its own track of the figure's animation state, so a higher layer overrides
// the lower ones only where its clips have keys. A layer has states (a clip, loop flag,
// speed), transitions from a state and transitions from any state, each with conditions on
// parameters, an optional exit time and a crossfade duration.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace seven {

enum class ParameterType { Float, Int, Bool };

struct AnimatorParameterDef {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEquals };

struct TransitionCondition {
    int parameter = -1; ///< Index into the controller's parameters.
    ConditionMode mode = ConditionMode::True;
    float threshold = 0.0f;
    /// A bool that must be true is cleared when the transition fires, so a signal set once
    /// plays its reaction once; `keep` marks bools that describe a lasting state instead.
    bool keep = false;
};

struct AnimatorTransition {
    int to = -1; ///< Target state index in the same layer.
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            ///< Fraction of the source clip that must have played.
    float duration = 0.1f;            ///< Crossfade, seconds.
    bool canTransitionToSelf = false; ///< Any-state only: may restart the current state.
};

struct AnimatorStateDef {
    std::string name;
    std::string clip; ///< Clip name in the skeleton data.
    bool loop = true;
    float speed = 1.0f;
    int speedParameter = -1; ///< A float parameter that multiplies the speed, or -1.
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> anyState; ///< Checked before the current state's.

    /// State index by name, -1 when missing.
    int findState(std::string_view state) const;
};

struct AnimatorController {
    std::string name; ///< Source, for messages.
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayer> layers;

    /// Parameter index by name, -1 when missing.
    int findParameter(std::string_view parameter) const;
    bool empty() const { return layers.empty(); }
};

/// Builds a controller from a parsed document; broken data logs one line naming `source` and
/// gives an empty controller (no parameters, no states). When `problem` is given, the reason
/// goes there too (empty when the data is sound).
std::shared_ptr<const AnimatorController>
parseAnimatorController(const nlohmann::json& doc, const std::string& source, std::string* problem = nullptr);
/// Controller by content path ("animators/hero"), read once and shared. Never null.
std::shared_ptr<const AnimatorController> loadAnimatorController(const std::string& contentPath);
/// Makes `controller` the shared one for a content path, as if read from a file (tests, tools).
void registerAnimatorController(const std::string& contentPath,
                                std::shared_ptr<const AnimatorController> controller);
/// Forgets the shared controllers (tests).
void clearAnimatorControllerCache();

} // namespace seven
