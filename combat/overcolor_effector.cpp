#include "combat/overcolor_effector.h"

#include "data/settings.h"
#include "engine/core/describe.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace seven;

SEVEN_DESCRIBE(OvercolorEffector) {
    d.field("targetRenderer", &OvercolorEffector::targetRenderer);
    d.field("materialIndex", &OvercolorEffector::materialIndex, "Which of those materials flashes.");
    d.field("color0", &OvercolorEffector::color0, "Colour at curve value 0.");
    d.field("color1", &OvercolorEffector::color1, "Colour at curve value 1.");
    d.field("damageAnimationCurve", &OvercolorEffector::damageAnimationCurve,
            "The flash over time (seconds).");
    d.op("DamageAnimation", &OvercolorEffector::DamageAnimation);
}

SEVEN_REGISTER_COMPONENT(OvercolorEffector);

void OvercolorMaterial::setColor(const char* property, Color c) const {
    if (auto* f = figure.get()) f->setColorProperty(property, c);
    if (auto* s = sprite.get()) s->setColorProperty(property, c);
}

Color OvercolorMaterial::getColor(const char* property) const {
    if (auto* f = figure.get()) return f->getColorProperty(property);
    if (auto* s = sprite.get()) return s->getColorProperty(property, Color{0.0f, 0.0f, 0.0f, 0.0f});
    return Color{0.0f, 0.0f, 0.0f, 0.0f};
}

AnimationCurve OvercolorEffector::defaultCurve() {
    return AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

OvercolorMaterial OvercolorEffector::GetTargetMaterial() {
    OvercolorMaterial m;
    GameObject* target = targetRenderer.get();
    if (!target) {
        if (auto* f = gameObject().getComponentInChildren<SkeletonFigure>()) m.figure.reset(f);
        return m;
    }
    // Each figure or sprite renderer on the object is one material, in component order; the
    // components are the object's own, so other enemies of the same kind do not flash.
    int index = 0;
    for (const auto& c : target->components()) {
        auto* f = dynamic_cast<SkeletonFigure*>(c.get());
        auto* s = dynamic_cast<SpriteRenderer*>(c.get());
        if (!f && !s) continue;
        if (index++ != materialIndex) continue;
        if (f)
            m.figure.reset(f);
        else
            m.sprite.reset(s);
        break;
    }
    return m;
}

void OvercolorEffector::DamageAnimation() {
    OvercolorMaterial m = GetTargetMaterial();
    if (!m) {
        if (!warnedNoMaterial_)
            log::warning("OvercolorEffector on " + gameObject().name + ": no figure or sprite to flash");
        warnedNoMaterial_ = true;
        return;
    }
    startSequence(Animating(m, damageAnimationCurve));
}

Seq OvercolorEffector::Animating(OvercolorMaterial material, AnimationCurve curve) {
    const float duration = curve.duration();
    // A flash cut short (the object hidden or removed) jumps to where the curve ends, so the
    // figure is not left tinted.
    Cleanup settled([this, &material, &curve, duration] {
        float t = std::clamp(curve.evaluate(duration), 0.0f, 1.0f);
        material.setColor(overcolorName, Color::lerp(color0, color1, t));
    });
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += world().time.deltaTime;
        float t = std::clamp(curve.evaluate(elapsed), 0.0f, 1.0f);
        // Reduced flashes: the figure lights up a third as far, never to full white.
        if (activeSettings().reducedFlashes) t *= 0.35f;
        material.setColor(overcolorName, Color::lerp(color0, color1, t));
        co_await nextFrame();
    }
}
