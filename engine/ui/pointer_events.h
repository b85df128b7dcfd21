// Pointer enter and leave for the user interface: scene files bind operations to a pointer
// coming over an element and going off it (hover looks, tool tips).
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/button.h"

namespace seven {

/// Runs `onEnter` when the pointer comes over its object's UiRect (or a child's) and `onExit`
/// when it goes off, as UiInput::pointerHover reports. The topmost element under the pointer
/// decides: an element above this one takes the pointer away from it. A finger counts as over
/// an element from its press to its release; the keyboard/pad focus on its object counts too
/// (UiInput::navigate).
///
/// Scene file keys: "onEnter", "onExit": lists in the Button's "onClick" form.
class PointerEvents : public Component {
    SEVEN_COMPONENT(PointerEvents)
  public:
    std::vector<ButtonBinding> onEnter;
    std::vector<ButtonBinding> onExit;

    /// Runs the enter bindings (UiInput calls it).
    void pointerEnter();
    /// Runs the exit bindings (UiInput calls it).
    void pointerExit();
    /// True between an enter and its exit.
    bool hovered() const { return hovered_; }
    /// Code listeners, called after the bindings of an enter (true) or an exit (false).
    void addListener(std::function<void(bool entered)> listener);

  private:
    void runAll(std::vector<ButtonBinding>& list, bool entered);
    std::vector<std::function<void(bool)>> listeners_;
    std::vector<std::string> warned_; // faults said once
    bool hovered_ = false;
};

} // namespace seven
