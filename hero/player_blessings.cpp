// Perun's thunder and Veles's poison: a short hold while the power-up plays, a countdown,
// then the blessing wears off. The twins differ only in their flags and labels.
#include "combat/weapon_manager.h"
#include "engine/core/format.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"

using namespace seven;

namespace {
template <class F> void forBothWeapons(std::vector<Ref<WeaponManager>>& weapons, F&& f) {
    for (std::size_t i = 0; i < 2 && i < weapons.size(); ++i)
        if (auto* w = weapons[i].get()) f(*w);
}

// The countdown shared by both gods: the label shows what is left, one second apart.
Seq countdown(float cooldown, Ref<Label> label) {
    float c = cooldown;
    for (float n = 0.0f; n < cooldown; n += 1.0f) {
        co_await wait(1.0f);
        c -= 1.0f;
        if (auto* l = label.get()) l->text = shortestNumber(c);
    }
}
} // namespace

void PlayerController::PutOnPerun() {
    if (isPerunOn) return;
    isPerunOn = true;
    startSequence(PutOnPerunSync());
}

void PlayerController::PutOnVeles() {
    if (isVelesOn) return;
    isVelesOn = true;
    startSequence(PutOnVelesSync());
}

Seq PlayerController::PutOnPerunSync() {
    setAnimBool("isPowerUpPoison", false);
    setAnimBool("isPoison", false);
    setAnimBool("isPowerUpThunder", true);
    forBothWeapons(weaponManager, [](WeaponManager& w) {
        w.isPoison = false;
        w.isElectrified = true;
    });
    canMove = false;
    setAnimBool("buffTrigger", true);
    co_await wait(perunSyncDelay);
    canMove = true;
    setAnimBool("isThunder", true);
    startSequence(PerunTimer());
    startSequence(TakeOffPerun(perunCooldown));
}

Seq PlayerController::PutOnVelesSync() {
    setAnimBool("isPowerUpThunder", false);
    setAnimBool("isThunder", false);
    setAnimBool("isPowerUpPoison", true);
    forBothWeapons(weaponManager, [](WeaponManager& w) {
        w.isPoison = true;
        w.isElectrified = false;
    });
    canMove = false;
    setAnimBool("buffTrigger", true);
    co_await wait(velesSyncDelay);
    canMove = true;
    setAnimBool("isPoison", true);
    startSequence(VelesTimer());
    startSequence(TakeOffVeles(velesCooldown));
}

Seq PlayerController::PerunTimer() { return countdown(perunCooldown, perunCDText); }
Seq PlayerController::VelesTimer() { return countdown(velesCooldown, velesCDText); }

Seq PlayerController::TakeOffPerun(float delay) {
    co_await wait(delay);
    setAnimBool("isPowerUpThunder", false);
    setAnimBool("isThunder", false);
    isPerunOn = false;
    forBothWeapons(weaponManager, [](WeaponManager& w) { w.isElectrified = false; });
}

Seq PlayerController::TakeOffVeles(float delay) {
    co_await wait(delay);
    setAnimBool("isPowerUpPoison", false);
    setAnimBool("isPoison", false);
    isVelesOn = false;
    forBothWeapons(weaponManager, [](WeaponManager& w) { w.isPoison = false; });
}
