/*
 * Places the portal at random on its first frame and, while it is lit, offers the hero an action
 * through the hero's own fields. The flag and the animator bool change together in setLit, and
 * both trigger handlers test the flag first, so a dark portal leaves the hero untouched.
 */
#include "battle/spawn.h"

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(Spawn) {
    d.field("shine", &Spawn::shine, "Carried.");
    d.field("sceneName", &Spawn::sceneName, "The scene Teleport loads.").sceneName();
    d.field("isTeleportActive", &Spawn::isTeleportActive, "Lit.");
    d.field("animator", &Spawn::animator, "Gets \"isActive\"; empty: the one on this object or below.");
    d.op("Activate", &Spawn::Activate);
    d.op("Teleport", &Spawn::Teleport);
}

SEVEN_REGISTER_COMPONENT(Spawn);

void Spawn::awake() {
    if (!animator) animator.reset(gameObject().getComponentInChildren<Animator>());
}

void Spawn::start() {
    // Both draws come from the game's shared generator, so adding or dropping one here shifts the
    // later draws of a seeded run.
    Random& r = world().context().random();
    gameObject().setPosition({r.range(-kSpread, kSpread), r.range(-kSpread, kSpread)});
    // Overrides an isTeleportActive preset in the scene, so Activate has a lasting effect only
    // after this has run.
    setLit(false);
}

void Spawn::setLit(bool on) {
    isTeleportActive = on;
    if (Animator* a = animator.get()) a->setBool("isActive", on);
}

void Spawn::Activate() {
    setLit(true);
}

void Spawn::Teleport() {
    if (sceneName.empty()) {
        log::warning("Spawn on '" + gameObject().name + "' names no scene to teleport to");
        return;
    }
    world().loadScene(sceneName);
}

void Spawn::onTriggerEnter(Collider2D& other) {
    if (!isTeleportActive) return;
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    hero->useItem.reset(&gameObject());
    hero->fireID = 2;
    hero->ActionButtonChange(2);
}

void Spawn::onTriggerExit(Collider2D& other) {
    if (!isTeleportActive) return;
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    // Clears the action number and its picture together; useItem is left as it was.
    hero->fireID = 0;
    hero->ActionButtonChange(0);
}
