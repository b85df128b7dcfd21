/*
 * Drives three independent pieces of interface text and pictures from per-frame updates. The
 * countdown and the key hint ask the input system each frame which device was used last, so their
 * words change when the player switches. The countdown and the fading banner measure game time and
 * deactivate their own object when done; the banner resets its clock and opacity whenever it is
 * enabled again.
 */
#include "presentation/battle_cues.h"

#include <cmath>
#include <functional>

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

using namespace seven;

SEVEN_DESCRIBE(GetReady) {
    d.field("holdFor", &GetReady::holdFor, "Seconds of the level's hold before wave 1.");
}
SEVEN_REGISTER_COMPONENT(GetReady);
SEVEN_DESCRIBE(DeviceHint) {
    d.field("keyboard", &DeviceHint::keyboard, "Shown while the keyboard and mouse are in use.");
    d.field("gamepad", &DeviceHint::gamepad, "Shown while a pad is in use.");
    d.field("touch", &DeviceHint::touch, "Shown while the touch screen is in use.");
}
SEVEN_REGISTER_COMPONENT(DeviceHint);
SEVEN_DESCRIBE(FadeAway) {
    d.field("showFor", &FadeAway::showFor, "Seconds shown before the fade.");
    d.field("fadeFor", &FadeAway::fadeFor, "Seconds of the fade.");
}
SEVEN_REGISTER_COMPONENT(FadeAway);

// Keyboard and mouse take the default branch, and so does any value that is neither touch nor
// gamepad, so there is a line for every input.
const char* GetReady::hintFor(int scheme) {
    switch (static_cast<input::ControlScheme>(scheme)) {
    case input::ControlScheme::Touch:
        return "Left thumb moves  ·  ATTACK swings  ·  II pauses";
    case input::ControlScheme::Gamepad:
        return "Left stick moves  ·  RT swings  ·  Start pauses";
    default:
        // Short enough for the panel on a 4:3 screen with margins; the dash has no button on a
        // keyboard player's screen, so it is named here and Escape (the usual pause) is not.
        return "WASD moves  ·  Space swings  ·  Shift dashes";
    }
}

void GetReady::start() {
    startedAt_ = world().time.time;
}

void GetReady::update() {
    float left = holdFor - static_cast<float>(world().time.time - startedAt_);
    if (left <= 0.0f) {
        gameObject().setActive(false);
        return;
    }
    // Rounding up shows the second in progress: with 3.2 seconds left the label reads 4, and the
    // last fraction reads 1, since zero has already hidden the panel above.
    if (GameObject* c = gameObject().findChild("Count"))
        if (auto* l = c->getComponent<Label>())
            l->text = "Get ready  " + std::to_string(static_cast<int>(std::ceil(left)));
    if (GameObject* h = gameObject().findChild("Hint"))
        if (auto* l = h->getComponent<Label>())
            l->text = hintFor(static_cast<int>(world().context().input().lastUsedScheme()));
}

const std::string& DeviceHint::textFor(int scheme) const {
    switch (static_cast<input::ControlScheme>(scheme)) {
    case input::ControlScheme::Touch:
        return touch;
    case input::ControlScheme::Gamepad:
        return gamepad;
    default:
        return keyboard;
    }
}

void DeviceHint::update() {
    if (auto* l = gameObject().getComponent<Label>())
        l->text = textFor(static_cast<int>(world().context().input().lastUsedScheme()));
}

void FadeAway::onEnable() {
    shownFor_ = 0.0f;
    // Parts are gathered on the first showing, while their alphas are still the authored ones;
    // gathering again after a fade could store a dimmed alpha as the full one. Objects added below
    // later do not fade.
    if (parts_.empty()) {
        std::function<void(GameObject&)> collect = [&](GameObject& o) {
            if (auto* l = o.getComponent<Label>()) parts_.push_back({l, {}, l->color.a});
            if (auto* i = o.getComponent<Image>()) parts_.push_back({{}, i, i->color.a});
            for (GameObject* k : o.children())
                collect(*k);
        };
        collect(gameObject());
    }
    setFade(1.0f);
}

void FadeAway::setFade(float a) {
    for (auto& p : parts_) {
        if (auto* l = p.label.get()) l->color.a = p.alpha * a;
        if (auto* i = p.image.get()) i->color.a = p.alpha * a;
    }
}

void FadeAway::update() {
    shownFor_ += world().time.deltaTime;
    float into = shownFor_ - showFor;
    if (into <= 0.0f) return;
    // Testing for the end first also keeps a fadeFor of zero out of the division below. With the
    // defaults, 3.75 seconds after showing, into is 0.25 and the factor 0.75.
    if (into >= fadeFor) {
        setFade(1.0f); // ready for the next showing
        gameObject().setActive(false);
        return;
    }
    setFade(1.0f - into / fadeFor);
}
