#include "battle/totem_manager.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(TotemManager);

void TotemManager::awake() {
    if (!animator) animator.reset(gameObject().getComponentInChildren<Animator>());
}

void TotemManager::TotemOff() {
    if (Animator* a = animator.get()) a->SetBool("isTotemOff", true);
}

void TotemManager::onTriggerEnter(Collider2D& other) {
    GameObject& hero = other.gameObject();
    if (hero.tag != "Player") return;
    TotemOff();
    // The hero's collider may sit on a child of the hero's object.
    auto* pc = hero.getComponent<PlayerController>();
    if (!pc && hero.parent()) pc = hero.parent()->getComponent<PlayerController>();
    if (!pc) return;
    if (isPerun)
        pc->PutOnPerun();
    else if (isVeles)
        pc->PutOnVeles();
}

bool TotemManager::invoke(std::string_view op, const OpArg& arg) {
    static const OpTable<TotemManager> table{{"TotemOff", &TotemManager::TotemOff}};
    return table.call(*this, op, arg);
}
