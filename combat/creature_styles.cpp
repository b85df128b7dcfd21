/*
 * Drives two extra attacks, a ranged shot and a straight charge, and the flying shot itself. Each
 * attacker's frame update looks for a living hero, measures the distance and starts a sequence,
 * whose handle keeps a second one from starting meanwhile. The sequences take control of walking
 * from the NavAgent during the attack and hand it back through a Cleanup. A shot receives its
 * velocity and damage when it is made and needs nothing more from its shooter, while a charge sets
 * flags that the physics step reads to move the body and test for a hit.
 */
#include "combat/creature_styles.h"

#include <cmath>

#include "combat/enemy_controller.h"
#include "combat/overcolor_effector.h"
#include "data/tags.h"
#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(RangedStriker) {
    d.field("projectile", &RangedStriker::projectile, "Template made at each shot.");
    d.field("range", &RangedStriker::range, "World units.");
    d.field("keepAway", &RangedStriker::keepAway, "World units: closer than this it stops walking in.");
    d.field("shotEvery", &RangedStriker::shotEvery, "Seconds between shots.");
    d.field("windUp", &RangedStriker::windUp, "Seconds standing still before a shot.");
    d.field("damage", &RangedStriker::damage, "What one shot does to the hero.");
    d.field("speed", &RangedStriker::speed, "World units per second of a shot.");
}
SEVEN_REGISTER_COMPONENT(RangedStriker);
SEVEN_DESCRIBE(Charger) {
    d.field("chargeFrom", &Charger::chargeFrom, "World units.");
    d.field("windUp", &Charger::windUp, "Seconds.");
    d.field("speed", &Charger::speed, "World units per second while charging.");
    d.field("chargeFor", &Charger::chargeFor, "Seconds at most.");
    d.field("rest", &Charger::rest, "Seconds after a charge.");
    d.field("damage", &Charger::damage, "What a charge that hits does to the hero.");
    d.field("hitRadius", &Charger::hitRadius, "World units from the hero that count as a hit.");
}
SEVEN_REGISTER_COMPONENT(Charger);
SEVEN_DESCRIBE(Projectile) {
    d.field("velocity", &Projectile::velocity, "World units per second.");
    d.field("damage", &Projectile::damage);
    d.field("radius", &Projectile::radius, "World units from the hero that count as a hit.");
    d.field("lifetime", &Projectile::lifetime, "Seconds.");
}
SEVEN_REGISTER_COMPONENT(Projectile);

namespace {
// The living hero, or nullptr.
PlayerController* livingHero(World& world) {
    GameObject* h = world.findWithTag(tags::kPlayer);
    auto* pc = h ? h->getComponent<PlayerController>() : nullptr;
    return pc && !pc->isDead ? pc : nullptr;
}
// A creature without an EnemyController counts as down, so an attack component placed on its own
// stays idle.
bool creatureDown(GameObject& self) {
    auto* e = self.getComponent<EnemyController>();
    return !e || e->isDead;
}
} // namespace

// ---------------------------------------------------------------- ranged

void RangedStriker::update() {
    if (creatureDown(gameObject())) {
        shooting_.stop();
        return;
    }
    PlayerController* hero = livingHero(world());
    auto* agent = gameObject().getComponent<NavAgent>();
    if (!hero) return;
    Vec2 to = hero->gameObject().position() - gameObject().position();
    float dist = to.length();
    // Close enough to shoot well: it stops walking in and lets the hero come to it.
    if (agent && !shooting_.running()) agent->canMove = dist > keepAway;
    // It counts down out of range too, so a creature that has waited long enough starts its
    // wind-up as soon as the hero comes within range.
    cooldown_ -= world().time.deltaTime;
    if (cooldown_ <= 0.0f && dist < range && !shooting_.running()) {
        // Restarted at the beginning of the wind-up, so shotEvery includes it: with 2.2 and 0.45,
        // about 1.75 s pass between a shot and the next wind-up.
        cooldown_ = shotEvery;
        shooting_ = startSequence(Shoot(to));
    }
}

Seq RangedStriker::Shoot(Vec2 aim) {
    auto* agent = gameObject().getComponent<NavAgent>();
    if (agent) agent->canMove = false;
    // Gives walking back on every way out, including the early returns below.
    Cleanup walk([agent] {
        if (agent) agent->canMove = true;
    });
    co_await wait(windUp);
    // The creature may have died during the wait.
    if (creatureDown(gameObject())) co_return;
    // Aimed where the hero is at the end of the wind-up, so stepping aside dodges it.
    if (PlayerController* hero = livingHero(world()))
        aim = hero->gameObject().position() - gameObject().position();
    Vec2 dir = aim.normalized();
    // A normalized vector has length 1, so anything under 0.5 means there was no direction to
    // shoot in, as when both stand on the same point.
    if (dir.length() < 0.5f) co_return;
    // Starts at chest height and a little ahead of the shooter: from (2, 1) facing right, at (2.6,
    // 1.5). The aim runs from feet to feet, and Projectile raises the hero's point by the same
    // 0.5, so the path still leads to the target.
    Vec2 from = gameObject().position() + Vec2{0.0f, 0.5f} + dir * 0.6f;
    if (GameObject* shot = world().instantiate(projectile, from, 0.0f)) {
        if (auto* p = shot->getComponent<Projectile>()) {
            p->velocity = dir * speed;
            p->damage = damage;
        }
        ++shots_;
    }
}

// ---------------------------------------------------------------- charger

void Charger::update() {
    if (creatureDown(gameObject())) {
        run_.stop();
        return;
    }
    // The handle also covers the rest at the end of Charge, so this one test spaces the charges
    // out; there is no separate cooldown.
    if (run_.running()) return;
    PlayerController* hero = livingHero(world());
    if (!hero) return;
    Vec2 to = hero->gameObject().position() - gameObject().position();
    if (to.length() < chargeFrom) run_ = startSequence(Charge(to));
}

Seq Charger::Charge(Vec2 towards) {
    // The agent would hold the body still; it rests while this drives the body.
    Ref<NavAgent> agent(gameObject().getComponent<NavAgent>());
    if (agent) agent->setEnabled(false);
    // Undoes the charge however the sequence ends, so a charge cut short does not leave the agent
    // off or the body moving.
    Cleanup done([this, agent] {
        charging_ = false;
        if (agent) agent->setEnabled(true);
        if (auto* rb = gameObject().getComponent<Rigidbody2D>()) rb->setVelocity({});
    });
    // The wind-up: a flash says it is coming.
    if (auto* fx = gameObject().getComponent<OvercolorEffector>()) fx->DamageAnimation();
    co_await wait(windUp);
    // The direction is taken once, after the wind-up, and not changed during the run, so the hero
    // can sidestep. If no living hero is left, the direction from the start of the charge is used.
    if (PlayerController* hero = livingHero(world()))
        towards = hero->gameObject().position() - gameObject().position();
    dir_ = towards.normalized();
    charging_ = true;
    struck_ = false;
    float ran = 0.0f;
    // This loop only keeps the time; fixedUpdate moves the body and sets struck_, which ends the
    // run early. With the defaults a full run covers about 8.5 * 0.8 = 6.8 units, a little past
    // the 6 at which a charge begins.
    while (ran < chargeFor && !struck_) {
        ran += world().time.deltaTime;
        co_await nextFrame();
    }
    charging_ = false;
    // Stops the body before the rest; the Cleanup runs only after it, so without this line the
    // body could slide on. The agent stays off until the rest is over.
    if (auto* rb = gameObject().getComponent<Rigidbody2D>()) rb->setVelocity({});
    co_await wait(rest);
}

void Charger::fixedUpdate() {
    if (!charging_) return;
    // Set again at every physics step, so a bump on the way does not slow the charge for good.
    if (auto* rb = gameObject().getComponent<Rigidbody2D>()) rb->setVelocity(dir_ * speed);
    PlayerController* hero = livingHero(world());
    // Several physics steps can pass before the sequence wakes and ends the run; struck_ keeps
    // them from hurting the hero again.
    if (!hero || struck_) return;
    if ((hero->gameObject().position() - gameObject().position()).length() < hitRadius) {
        struck_ = true;
        ++hits_;
        hero->TakeDamage(damage);
    }
}

void Charger::onDisable() {
    // Clears the flag that fixedUpdate tests, so a component switched back on does not go on
    // pushing the body along an old direction.
    charging_ = false;
}

// ---------------------------------------------------------------- a shot in flight

void Projectile::update() {
    float dt = world().time.deltaTime;
    age_ += dt;
    // Moves before testing, so the hit is judged at the place the shot has reached this frame.
    gameObject().setPosition(gameObject().position() + velocity * dt);
    if (PlayerController* hero = livingHero(world())) {
        // The hero's position is at the feet; the shot flies at chest height.
        Vec2 chest = hero->gameObject().position() + Vec2{0.0f, 0.5f};
        if ((chest - gameObject().position()).length() < radius) {
            hero->TakeDamage(damage);
            world().destroy(&gameObject());
            // Leaves at once, so a shot that hits on its last frame is not destroyed a second time
            // below.
            return;
        }
    }
    // With the striker's default speed of 6 and a lifetime of 2.5 s, a shot flies about 15 units,
    // well beyond the range of 7 it is fired from.
    if (age_ >= lifetime) world().destroy(&gameObject());
}
