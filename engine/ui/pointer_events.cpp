#include "engine/ui/pointer_events.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace seven {

SEVEN_DESCRIBE(PointerEvents) {
    d.field("onEnter", &PointerEvents::onEnter, "operations called when the pointer comes over");
    d.field("onExit", &PointerEvents::onExit, "operations called when the pointer goes off");
}
SEVEN_REGISTER_COMPONENT(PointerEvents);

void PointerEvents::addListener(std::function<void(bool)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void PointerEvents::runAll(std::vector<ButtonBinding>& list, bool entered) {
    // A copy: an operation may change the lists (or remove this component, whose memory stays
    // valid until the end of the frame).
    std::vector<ButtonBinding> calls = list;
    GameObject& self = gameObject();
    auto listeners = listeners_;
    for (auto& b : calls)
        runBinding(self, b, warned_);
    for (auto& l : listeners)
        l(entered);
}

void PointerEvents::pointerEnter() {
    if (hovered_) return;
    hovered_ = true;
    runAll(onEnter, true);
}

void PointerEvents::pointerExit() {
    if (!hovered_) return;
    hovered_ = false;
    runAll(onExit, false);
}

} // namespace seven
