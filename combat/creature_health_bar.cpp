/*
 * Works out what share of a creature's health is left and draws it as three stacked rectangles in
 * the world. The share is read afresh from the EnemyController at each draw, so no state has to be
 * kept in step with damage. A negative share is the signal to draw nothing.
 */
#include "combat/creature_health_bar.h"

#include <algorithm>
#include <vector>

#include "combat/enemy_controller.h"
#include "engine/core/describe.h"
#include "engine/render/canvas.h"

using namespace seven;

SEVEN_DESCRIBE(CreatureHealthBar) {
    d.field("height", &CreatureHealthBar::height, "World units above the creature's position.");
    d.field("width", &CreatureHealthBar::width, "World units.");
    d.field("sortingOrder", &CreatureHealthBar::order);
}
SEVEN_REGISTER_COMPONENT(CreatureHealthBar);

float CreatureHealthBar::fill() const {
    auto* enemy = gameObject().getComponent<EnemyController>();
    // The test for a positive maxHealth also guards the division below.
    if (!enemy || enemy->isDead || !enemy->creature || enemy->creature->maxHealth <= 0) return -1.0f;
    float f = enemy->CurrentHealth / static_cast<float>(enemy->creature->maxHealth);
    if (f >= 1.0f) return -1.0f;
    // Health under zero on a creature not yet marked dead gives an empty bar, not the negative
    // value that means hidden.
    return std::clamp(f, 0.0f, 1.0f);
}

void CreatureHealthBar::draw(Canvas& canvas) {
    if (!gameObject().activeInHierarchy()) return;
    float f = fill();
    if (f < 0.0f) return;
    Vec2 c = gameObject().position() + Vec2{0.0f, height};
    float h = 0.16f, half = width * 0.5f;
    std::vector<Vertex> v;
    // The dark frame reaches 0.04 units past the bar on each side. It is added first so that the
    // track and then the fill cover it.
    shapes::rect(v, c - Vec2{half + 0.04f, h * 0.5f + 0.04f}, c + Vec2{half + 0.04f, h * 0.5f + 0.04f},
                 Color{0.05f, 0.04f, 0.04f, 0.85f});
    shapes::rect(v, c - Vec2{half, h * 0.5f}, c + Vec2{half, h * 0.5f}, Color{0.35f, 0.08f, 0.08f, 0.9f});
    // Green when fresh, through amber to red.
    Color full = Color::hex(0x7ad04a), low = Color::hex(0xe0402c);
    Color col = Color::lerp(low, full, f);
    // The left edge stays fixed and the right edge moves: with width 1.1 and f 0.5 it lies at
    // -0.55 + 0.55 = 0, the middle of the bar.
    shapes::rect(v, c - Vec2{half, h * 0.5f}, c + Vec2{-half + width * f, h * 0.5f}, col);
    canvas.worldTriangles(v.data(), static_cast<int>(v.size()));
}
