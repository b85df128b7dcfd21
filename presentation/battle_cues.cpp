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
SEVEN_DESCRIBE(FadeAway) {
    d.field("showFor", &FadeAway::showFor, "Seconds shown before the fade.");
    d.field("fadeFor", &FadeAway::fadeFor, "Seconds of the fade.");
}
SEVEN_REGISTER_COMPONENT(FadeAway);

const char* GetReady::hintFor(int scheme) {
    switch (static_cast<input::ControlScheme>(scheme)) {
    case input::ControlScheme::Touch:
        return "Left thumb moves  ·  ATTACK swings  ·  II pauses";
    case input::ControlScheme::Gamepad:
        return "Left stick moves  ·  RT swings  ·  Start pauses";
    default:
        // What every device's hint names, short enough for the panel on a 4:3 screen with margins.
        return "WASD moves  ·  Space swings  ·  Esc pauses";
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
    if (GameObject* c = gameObject().findChild("Count"))
        if (auto* l = c->getComponent<Label>())
            l->text = "Get ready  " + std::to_string(static_cast<int>(std::ceil(left)));
    if (GameObject* h = gameObject().findChild("Hint"))
        if (auto* l = h->getComponent<Label>())
            l->text = hintFor(static_cast<int>(world().context().input().lastUsedScheme()));
}

void FadeAway::onEnable() {
    shownFor_ = 0.0f;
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
    if (into >= fadeFor) {
        setFade(1.0f); // ready for the next showing
        gameObject().setActive(false);
        return;
    }
    setFade(1.0f - into / fadeFor);
}
