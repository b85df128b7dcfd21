#include "engine/ui/pointer_events.h"

#include "engine/core/world.h"

namespace seven {

SEVEN_REGISTER_COMPONENT(PointerEvents);

void PointerEvents::dumpFields(nlohmann::json& out) const {
    out["onEnter"] = bindings::dump(onEnter);
    out["onExit"] = bindings::dump(onExit);
    out["hovered"] = hovered_;
}

void PointerEvents::loadFields(const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_object()) return;
    for (auto member : {&PointerEvents::onEnter, &PointerEvents::onExit}) {
        const char* key = member == &PointerEvents::onEnter ? "onEnter" : "onExit";
        auto it = in.find(key);
        if (it == in.end() || !bindings::parse(*it, this->*member, ctx.where + ": PointerEvents", key))
            continue;
        auto& list = this->*member;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].targetName.empty()) continue;
            Ref<PointerEvents> self(this);
            ctx.deferObject(list[i].targetName, [self, member, i](GameObject* o) {
                PointerEvents* p = self.get();
                if (!p || i >= (p->*member).size()) return;
                (p->*member)[i].target.reset(o);
                (p->*member)[i].resolved = o != nullptr;
            });
        }
    }
}

void PointerEvents::runAll(std::vector<ButtonBinding>& list) {
    // A copy: an operation may change the lists (or remove this component, whose memory stays
    // valid until the end of the frame).
    std::vector<ButtonBinding> calls = list;
    GameObject& self = gameObject();
    for (auto& b : calls)
        bindings::run(self, b);
}

void PointerEvents::pointerEnter() {
    if (hovered_) return;
    hovered_ = true;
    runAll(onEnter);
}

void PointerEvents::pointerExit() {
    if (!hovered_) return;
    hovered_ = false;
    runAll(onExit);
}

} // namespace seven
