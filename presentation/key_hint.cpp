/*
 * Switches two lists of objects in opposition from a single touch-or-not answer, asked again on
 * each update, so a change of input device is picked up without an event.
 */
#include "presentation/key_hint.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/ui/on_screen_control.h"

using namespace seven;

SEVEN_DESCRIBE(KeyHint) {
    d.field("keysOnly", &KeyHint::keysOnly, "Shown without touch controls.");
    d.field("touchOnly", &KeyHint::touchOnly, "Shown with them.");
}

SEVEN_REGISTER_COMPONENT(KeyHint);

void KeyHint::apply() {
    bool touch = touchControlsWanted(world().context());
    for (auto& o : keysOnly)
        if (GameObject* g = o.get()) g->setActive(!touch);
    for (auto& o : touchOnly)
        if (GameObject* g = o.get()) g->setActive(touch);
}
