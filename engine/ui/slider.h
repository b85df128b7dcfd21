// A bar showing a value inside a range (health, stamina, progress).
#pragma once

#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"

namespace seven {

/// A horizontal bar in its object's UiRect. The value always lies inside [minValue, maxValue]:
/// setting it beyond the range keeps it at the nearest end, and changing an end re-clamps it,
/// so a value set above the maximum shows at that maximum until the maximum is raised and the
/// value set again.
class Slider : public Component, public Drawable {
    SEVEN_COMPONENT(Slider)
  public:
    Color fillColor = Color::hex(0xd23c3c);
    Color backColor{0.08f, 0.08f, 0.1f, 0.75f};
    Color borderColor{0.0f, 0.0f, 0.0f, 0.9f};
    bool enabled = true; ///< Drawn only when set.
    int order = 0;       ///< Sorting order among user-interface drawables (scene key "sortingOrder").

    float value() const { return value_; }  ///< Current value, inside the range.
    float minValue() const { return min_; } ///< Lower end of the range (default 0).
    float maxValue() const { return max_; } ///< Upper end of the range (default 1).
    /// Sets the value, kept inside [minValue, maxValue].
    void setValue(float v);
    /// Sets the upper end and re-clamps the value.
    void setMaxValue(float m);
    /// Sets the lower end and re-clamps the value.
    void setMinValue(float m);
    /// Where the value lies in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

  private:
    float clampToRange(float v) const;
    /// Scene files may give any value; it is kept inside the range read with it.
    void keepValueInRange() { value_ = clampToRange(value_); }

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

} // namespace seven
