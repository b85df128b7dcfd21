#include "presentation/touch_layout.h"

#include "data/settings.h"
#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/ui/ui_rect.h"

using namespace seven;

SEVEN_DESCRIBE(TouchLayout) {
    d.op("Apply", &TouchLayout::Apply);
}
SEVEN_REGISTER_COMPONENT(TouchLayout);

void TouchLayout::start() {
    for (GameObject* child : gameObject().children())
        if (auto* r = child->getComponent<UiRect>()) authored_[child->name] = {r->offset, r->size};
    Apply();
}

void TouchLayout::Apply() {
    const auto& placements = activeSettings().touchLayout;
    for (GameObject* child : gameObject().children()) {
        auto* r = child->getComponent<UiRect>();
        auto a = authored_.find(child->name);
        if (!r || a == authored_.end()) continue;
        auto p = placements.find(child->name);
        r->offset = a->second.offset + (p != placements.end() ? p->second.offset : Vec2{});
        r->size = a->second.size * (p != placements.end() ? p->second.scale : 1.0f);
    }
}
