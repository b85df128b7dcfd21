#include "engine/ui/slider.h"

#include "engine/core/describe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_DESCRIBE(Slider) {
    d.field("minValue", &Slider::min_);
    d.field("maxValue", &Slider::max_);
    d.field("value", &Slider::value_);
    d.field("fillColor", &Slider::fillColor);
    d.field("backColor", &Slider::backColor);
    d.field("borderColor", &Slider::borderColor);
    d.field("enabled", &Slider::enabled, "Drawn only when set.");
    d.field("sortingOrder", &Slider::order, "Sorting order among user-interface drawables.");
    d.afterLoad(&Slider::keepValueInRange);
}

SEVEN_REGISTER_COMPONENT(Slider);

// Written out rather than std::clamp: an inverted range (min above max) comes from data
// and must not be undefined behaviour; the lower end wins below it, the upper end above it.
float Slider::clampToRange(float v) const {
    if (std::isnan(v)) return min_;
    if (v < min_) return min_;
    if (v > max_) return max_;
    return v;
}

void Slider::setValue(float v) {
    value_ = clampToRange(v);
}

void Slider::setMaxValue(float m) {
    max_ = m;
    value_ = clampToRange(value_);
}

void Slider::setMinValue(float m) {
    min_ = m;
    value_ = clampToRange(value_);
}

float Slider::normalizedValue() const {
    float span = max_ - min_;
    if (!(span > 0.0f)) return 0.0f;
    return clamp01((value_ - min_) / span);
}

void Slider::draw(Canvas& canvas) {
    if (!enabled) return;
    Rect r = UiRect::rectOf(gameObject());
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    float radius = r.size.y * 0.5f;
    std::vector<Vertex> v;
    // Border: the back shape grown by a pixel and a half, drawn first.
    float b = 1.5f;
    shapes::roundedRect(v, r.center(), r.size + Vec2{2 * b, 2 * b}, radius + b, borderColor, 8);
    shapes::roundedRect(v, r.center(), r.size, radius, backColor, 8);
    float inset = std::min(2.0f, r.size.y * 0.15f);
    Vec2 inner{r.size.x - 2 * inset, r.size.y - 2 * inset};
    float w = inner.x * normalizedValue();
    if (w > 0.5f) {
        Vec2 min = r.min + Vec2{inset, inset};
        shapes::roundedRect(v, min + Vec2{w * 0.5f, inner.y * 0.5f}, {w, inner.y}, inner.y * 0.5f, fillColor,
                            8);
        // A lighter band on the upper part gives the fill some depth.
        Color hi = Color::lerp(fillColor, {1, 1, 1, fillColor.a}, 0.25f);
        float hh = inner.y * 0.35f;
        float hw = std::max(0.0f, w - inner.y * 0.5f);
        if (hw > 1.0f)
            shapes::rect(v, min + Vec2{inner.y * 0.25f, inner.y * 0.12f},
                         min + Vec2{inner.y * 0.25f + hw, inner.y * 0.12f + hh}, hi);
    }
    canvas.screenTriangles(v.data(), static_cast<int>(v.size()));
}

} // namespace seven
