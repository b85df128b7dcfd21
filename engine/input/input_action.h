// Input actions: a named action with bindings to control paths, reporting started, performed
// and canceled to its callbacks.
//
// Kinds:
//   Value       follows the most actuated of its controls; started and performed when it leaves
//               zero, performed at every change while actuated, canceled when it returns to zero.
//   Button      started when actuated, performed when it reaches the press point (0.5 unless the
//               interaction says otherwise), canceled when released.
//   PassThrough performed at every change of any of its controls, with that control's value.
// Interaction "Press(behavior=N[,pressPoint=P])": 0 performs on press, 1 on release, 2 on both
// (started and performed at the press, performed again at the release).
// Composites "2DVector" and "Dpad": parts named up, down, left, right; each direction is on when
// any of its controls is pressed (two keys of one direction count once) and the result is
// normalised, so (1, 1) becomes (0.707, 0.707).
// "initialStateCheck": an action enabled while its control is already actuated picks that state
// up at the next frame; without it the action waits for the next change.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_control.h"

namespace seven::input {

class InputAction;
class InputActionMap;
class InputSystem;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// Name of a phase ("Performed").
const char* phaseName(InputActionPhase phase);

/// One binding of a map, as described in the action set's text.
struct InputBinding {
    std::string name;         ///< Composite name or part direction ("up"); may be empty.
    std::string id;           ///< Unique id.
    std::string path;         ///< Control path, or the composite type on composite heads.
    std::string interactions; ///< Interactions text (empty for every binding of the game).
    std::string processors;   ///< Processors text.
    std::string groups;       ///< Control schemes, ";"-separated as written (";Gamepad").
    std::string action;       ///< Name of the action it drives.
    bool isComposite = false;
    bool isPartOfComposite = false;

    /// True if every non-empty field of `mask` matches (groups: any common scheme name).
    bool matches(const InputBinding& mask) const;
};

/// What a callback receives: the action, the phase, the control and the value.
struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    InputControl* control = nullptr; ///< The control that drove the change (nullptr for composites).
    ControlValue value;
    double time = 0.0; ///< Unscaled seconds of the frame.

    /// The value as float, Vec2 or ControlValue.
    template <class T> T readValue() const;
    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
};

template <> inline float CallbackContext::readValue<float>() const {
    return value.scalar();
}
template <> inline Vec2 CallbackContext::readValue<Vec2>() const {
    return value.vec2();
}
template <> inline ControlValue CallbackContext::readValue<ControlValue>() const {
    return value;
}

/// A list of callbacks of one action event. Handlers may add or remove handlers while it runs:
/// added ones are called from the next call on, removed ones are not called again.
class ActionEvent {
  public:
    using Handler = std::function<void(const CallbackContext&)>;
    /// Adds a handler; returns a token for remove().
    int add(Handler h);
    /// Removes the handler with the token; unknown tokens are ignored.
    void remove(int token);
    int operator+=(Handler h) { return add(std::move(h)); }
    void operator-=(int token) { remove(token); }
    size_t size() const; ///< Number of handlers attached.
    /// Calls every handler in the order they were added.
    void invoke(const CallbackContext& ctx) const;

  private:
    struct Entry {
        int token;
        std::shared_ptr<Handler> handler; // null once removed during a call
    };
    mutable std::vector<Entry> handlers_;
    mutable int depth_ = 0; // calls in progress
    int nextToken_ = 1;
};

class InputAction {
  public:
    InputAction(std::string name, InputActionType type, std::string id, std::string expectedControlType,
                std::string processors, std::string interactions, bool initialStateCheck);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    const std::string& processors() const { return processors_; }
    const std::string& interactions() const { return interactions_; }
    bool initialStateCheck() const { return initialStateCheck_; }
    InputActionMap* actionMap() const { return map_; } ///< Owning map, or nullptr.
    /// The bindings of this action in its map, in description order.
    std::vector<const InputBinding*> bindings() const;

    ActionEvent started;
    ActionEvent performed;
    ActionEvent canceled;

    /// Starts listening to the bound controls of `system` (the context's, EngineContext::input()).
    /// Does nothing while the action is enabled already.
    void enable(InputSystem& system);
    /// Stops listening; an action in progress gets its canceled callback first.
    void disable();
    bool enabled() const { return phase_ != InputActionPhase::Disabled; }
    /// The system the action listens to while enabled, else nullptr.
    InputSystem* system() const { return system_; }
    InputActionPhase phase() const { return phase_; }

    /// The current value (zero while waiting or disabled): float, Vec2 or ControlValue.
    template <class T> T readValue() const;
    /// True if the action's actuation reached its press point during this frame.
    bool wasPressedThisFrame() const;
    /// True if the action's actuation fell below its press point during this frame.
    bool wasReleasedThisFrame() const;
    /// True if the action performed during this frame.
    bool wasPerformedThisFrame() const;
    /// True while the actuation is at or past the press point.
    bool isPressed() const { return pressed_; }
    /// The control that drives the action now (nullptr when none or a composite).
    InputControl* activeControl() const { return activeControl_; }
    /// Press point from the interaction, 0.5 by default.
    float pressPoint() const { return pressPoint_; }

  private:
    friend class InputSystem;
    friend class InputActionMap;

    // One thing that can drive the action: a control of a plain binding, or a whole composite.
    struct Source {
        int binding = -1;
        InputControl* control = nullptr;
        bool composite = false;
        std::vector<InputControl*> parts[4]; // up, down, left, right
    };

    void parseInteractions();
    /// Rebuilds the sources from the bindings; registers listeners on the controls.
    void resolve(InputSystem& system);
    void clearSources() { sources_.clear(); }
    /// The system goes away: disabled at once, without callbacks.
    void detach();
    ControlValue sourceValue(const Source& s) const;
    float sourceMagnitude(const Source& s) const;
    /// Re-evaluates after a change of source `changed` (-1: initial state check).
    void evaluate(int changed, double time);
    void fire(const ActionEvent& event, InputActionPhase phase, double time);
    void setPressed(bool pressed);

    std::string name_;
    InputActionType type_;
    std::string id_;
    std::string expectedControlType_;
    std::string processors_;
    std::string interactions_;
    bool initialStateCheck_;
    InputActionMap* map_ = nullptr;
    std::vector<int> bindingIndices_;
    std::uint64_t serial_;

    int pressBehavior_ = -1; // -1: no press interaction
    float pressPoint_ = 0.5f;

    InputActionPhase phase_ = InputActionPhase::Disabled;
    InputSystem* system_ = nullptr; // set while enabled
    std::vector<Source> sources_;
    ControlValue value_;
    InputControl* activeControl_ = nullptr;
    bool pressed_ = false;
    long long pressFrame_ = -1;
    long long releaseFrame_ = -1;
    long long performedFrame_ = -1;
};

template <> inline float InputAction::readValue<float>() const {
    return value_.scalar();
}
template <> inline Vec2 InputAction::readValue<Vec2>() const {
    return value_.vec2();
}
template <> inline ControlValue InputAction::readValue<ControlValue>() const {
    return value_;
}

} // namespace seven::input
