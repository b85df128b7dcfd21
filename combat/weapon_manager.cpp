#include "combat/weapon_manager.h"

#include <string>
#include <utility>

#include "combat/camera_manager.h"
#include "combat/enemy_controller.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "hero/player_controller.h"
#include "presentation/audio_manager.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(WeaponManager);

PlayerController* WeaponManager::hero() {
    GameObject* h = playerController.get();
    if (!h) h = world().findWithTag("Player");
    return h ? h->getComponent<PlayerController>() : nullptr;
}

void WeaponManager::start() {
    camera.reset(world().findWithTag("MainCamera"));
}

void WeaponManager::GetData() {
    PlayerController* pc = hero();
    if (!pc) return;
    damageMin = pc->statsROD.damageMin;
    damageMax = pc->statsROD.damageMax;
}

void WeaponManager::RandomDamage() {
    int lo = damageMin, hi = damageMax;
    // A range written upside down (a broken item or save) still rolls inside its two bounds.
    if (lo > hi) std::swap(lo, hi);
    damage = world().context().random().fork().range(lo, hi);
}

void WeaponManager::CriticalRoll() {
    if (world().context().random().fork().range(0, 5) == 0) {
        isCriticalStrike = true;
        damage *= 2;
        log::info("this is " + std::to_string(damage) + "critical strike!");
    } else {
        isCriticalStrike = false;
    }
}

void WeaponManager::GetPoison() {
    isPoison = true;
    isElectrified = false;
}

void WeaponManager::GetElectrified() {
    isElectrified = true;
    isPoison = false;
}

void WeaponManager::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != "Enemy") return;
    target.reset(&other);
    startSequence(Attack());
}

Seq WeaponManager::Attack() {
    // Everything up to the wait runs inside the trigger notification, so each enemy that
    // enters is struck with rolls of its own even when several enter in one step.
    Ref<GameObject> struck(target ? &target->gameObject() : nullptr);
    GetData();
    RandomDamage();
    CriticalRoll();
    if (GameObject* e = struck.get())
        if (auto* enemy = e->getComponent<EnemyController>()) enemy->TakeDamage(static_cast<float>(damage));
    if (GameObject* a = audioPlayer_hit.get())
        if (auto* am = a->getComponent<AudioManager>()) am->Play();
    if (GameObject* c = camera.get())
        if (auto* cm = c->getComponent<CameraManager>())
            cm->Shake(isCriticalStrike ? shakeIntensityCritical : shakeIntensity, shakeTime);
    if (GameObject* e = struck.get())
        if (auto* enemy = e->getComponent<EnemyController>()) {
            if (isPoison) enemy->GetPoisoned();
            if (isElectrified) enemy->GetElectrified();
        }
    co_await wait(1.0f);
}

Seq WeaponManager::Dig() {
    if (Collider2D* t = target.get()) invokeOnObject(t->gameObject(), "Dig", OpArg::none());
    co_await wait(1.0f);
}

Seq WeaponManager::Pickup() {
    co_await wait(1.0f);
    if (auto* s = spriteRenderer.get()) s->enabled = false;
    if (auto* c = itemCollider.get()) c->setEnabled(false);
}

bool WeaponManager::invoke(std::string_view op, const OpArg& arg) {
    static const OpTable<WeaponManager> table{{"GetData", &WeaponManager::GetData},
                                              {"GetPoison", &WeaponManager::GetPoison},
                                              {"GetElectrified", &WeaponManager::GetElectrified},
                                              {"CriticalRoll", &WeaponManager::CriticalRoll},
                                              {"Dig", &WeaponManager::Dig},
                                              {"Pickup", &WeaponManager::Pickup}};
    return table.call(*this, op, arg);
}
