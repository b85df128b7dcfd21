/*
 * Turns a totem off when the hero touches it and passes one blessing to the hero's
 * PlayerController.
 */
#include "battle/totem_manager.h"

#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/core/describe.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(TotemManager) {
    d.field("animator", &TotemManager::animator,
            "The totem's animation; empty: the one on this object or below.");
    d.field("isVeles", &TotemManager::isVeles, "Gives Veles's poison.");
    d.field("isPerun", &TotemManager::isPerun, "Gives Perun's thunder (wins when both are set).");
    d.op("TotemOff", &TotemManager::TotemOff);
}

SEVEN_REGISTER_COMPONENT(TotemManager);

void TotemManager::awake() {
    if (!animator) animator.reset(gameObject().getComponentInChildren<Animator>());
}

void TotemManager::TotemOff() {
    if (Animator* a = animator.get()) a->setBool("isTotemOff", true);
}

void TotemManager::onTriggerEnter(Collider2D& other) {
    GameObject& hero = other.gameObject();
    // The tag is tested on the collider's own object, so a child that carries the hero's collider
    // needs the tag itself.
    if (hero.tag != tags::kPlayer) return;
    // Comes before the controller lookup, so the totem turns off even when no PlayerController is
    // found.
    TotemOff();
    // The hero's collider may sit on a child of the hero's object.
    auto* pc = hero.getComponent<PlayerController>();
    // Looks one level up only; a controller on a grandparent is not found.
    if (!pc && hero.parent()) pc = hero.parent()->getComponent<PlayerController>();
    if (!pc) return;
    if (isPerun)
        pc->PutOnPerun();
    else if (isVeles)
        pc->PutOnVeles();
}
