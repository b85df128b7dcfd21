// A small health bar over a creature, shown once it has been hurt and gone when it dies.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"

/// On a creature's root, next to its EnemyController. Drawn in the world (it moves and sorts
/// with the creature) `height` world units above the object's position, `width` wide; the
/// fill is the creature's health over its kind's maxHealth. Hidden at full health and once dead.
class CreatureHealthBar : public seven::Behaviour, public seven::Drawable {
    SEVEN_COMPONENT(CreatureHealthBar)
  public:
    float height =
        -0.3f;          ///< World units above the position (negative: under the feet, clear of the numbers).
    float width = 1.1f; ///< World units.
    int order = 40;     ///< Above the figures.

    void draw(seven::Canvas& canvas) override;
    int sortingOrder() const override { return order; }

    /// The part of the bar filled now (0..1), or a negative value while it is hidden.
    float fill() const;
};
