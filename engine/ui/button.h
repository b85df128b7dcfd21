// A pressable control: scene files bind operations to it, code adds listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace seven {

/// One operation a click calls: `operation` on the first component of `target` whose
/// descriptor lists it (see operations.h), with `arg`. Objects also answer "SetActive" (arg
/// 0/1 or a bool). The operation is checked against the target when the scene is built.
struct ButtonBinding {
    std::string targetName; ///< Object named in the scene; empty for the button's own object.
    Ref<GameObject> target; ///< Resolved when the scene is built (or found by name at the click).
    bool resolved = false;  ///< Set once the scene has resolved `target`.
    std::string operation;
    OpArg arg;
    /// The component that answers `operation` and its entry, found once when the scene is built
    /// (empty for bindings added by code, which look the name up at the click).
    Ref<Component> answerer;
    const OpDesc* op = nullptr;
};

/// One binding in a scene file: {"target": "ObjectName", "operation": "LoadScene", "arg":
/// "Roadmap"}. The operation is checked against the target's components once the scene is
/// built. Every list of bindings (a Button's "onClick", PointerEvents' lists) reads through it.
template <> struct Codec<ButtonBinding> {
    static bool read(const nlohmann::json& j, ButtonBinding& b, ReadCtx& ctx);
    static nlohmann::json dump(const ButtonBinding& b);
    static std::string typeName() { return "button binding"; }
};

/// Calls one binding for a control on `self` (the target when the binding names none). A
/// missing target or operation logs one line naming the control, once per fault: `warned`
/// holds the faults said so far.
void runBinding(GameObject& self, ButtonBinding& b, std::vector<std::string>& warned);

/// Runs its bindings, then its code listeners, in the order they were added, when clicked.
/// It takes presses in its object's UiRect (UiInput) while `interactable`; an Image on the
/// same object shows the pressed and disabled looks through tint().
///
/// Scene file keys: "interactable" (bool), "cancel" (bool: the pad's Cancel clicks it, for a
/// screen's back or close button), "normalColor", "pressedColor", "disabledColor"
/// (colours), "onClick": a list of {"target": "ObjectName", "operation": "LoadScene",
/// "arg": "Roadmap"}; "arg" may be a text, a number, a bool or absent.
class Button : public Component {
    SEVEN_COMPONENT(Button)
  public:
    bool interactable = true;
    bool cancel = false;     ///< Clicked by the Cancel of a keyboard or pad (ui_navigation.h).
    bool focusFirst = false; ///< Takes the keyboard/pad focus first on its screen (the main action).
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabledColor{0.75f, 0.75f, 0.75f, 0.5f};
    std::vector<ButtonBinding> onClick;

    /// Adds a code listener, called after the bindings on every click.
    void addListener(std::function<void()> listener);
    /// Removes every code listener (the scene's bindings stay).
    void removeAllListeners();
    /// Adds a binding by target name (as a scene file would).
    void addBinding(const std::string& targetName, const std::string& operation, OpArg arg = {});

    /// Runs every binding and listener in order; nothing when not interactable.
    void click();

    /// Held down by a pointer (set by UiInput).
    bool pressed() const { return pressed_; }
    void setPressed(bool on) { pressed_ = on; }
    /// Has the keyboard/pad focus (set by UiInput); its Image draws a ring around it.
    bool focused() const { return focused_; }
    void setFocused(bool on) { focused_ = on; }
    /// The colour this button's look multiplies its Image with this frame.
    Color tint() const;

  private:
    std::vector<std::function<void()>> listeners_;
    std::vector<std::string> warned_; // "target/operation" that found no answer, said once
    bool pressed_ = false;
    bool focused_ = false;
};

} // namespace seven
