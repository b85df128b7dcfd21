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
    startSequence(PutOnPerunSync());
}

void PlayerController::PutOnVeles() {
    if (isVelesOn) return;
    startSequence(PutOnVelesSync());
}

// The blessing is on from the start of its hold (a hidden hero, whose sequences do not start,
// takes none). A hold cut short (the hero hidden or removed) lets the hero move and takes the
// blessing off again, since the take-off that would have followed never starts; once the
// take-off has started, that sequence owns the blessing's end.
Seq PlayerController::PutOnPerunSync() {
    isPerunOn = true;
    setAnimBool("isPowerUpPoison", false);
    setAnimBool("isPoison", false);
    setAnimBool("isPowerUpThunder", true);
    forBothWeapons(weaponManager, [](WeaponManager& w) {
        w.isPoison = false;
        w.isElectrified = true;
    });
    canMove = false;
    Cleanup held([this] { canMove = true; });
    Cleanup unblessed([this] { TakeOffPerunNow(); });
    setAnimBool("buffTrigger", true);
    co_await wait(perunSyncDelay);
    unblessed.dismiss();
    setAnimBool("isThunder", true);
    startSequence(PerunTimer());
    startSequence(TakeOffPerun(perunCooldown));
}

Seq PlayerController::PutOnVelesSync() {
    isVelesOn = true;
    setAnimBool("isPowerUpThunder", false);
    setAnimBool("isThunder", false);
    setAnimBool("isPowerUpPoison", true);
    forBothWeapons(weaponManager, [](WeaponManager& w) {
        w.isPoison = true;
        w.isElectrified = false;
    });
    canMove = false;
    Cleanup held([this] { canMove = true; });
    Cleanup unblessed([this] { TakeOffVelesNow(); });
    setAnimBool("buffTrigger", true);
    co_await wait(velesSyncDelay);
    unblessed.dismiss();
    setAnimBool("isPoison", true);
    startSequence(VelesTimer());
    startSequence(TakeOffVeles(velesCooldown));
}

Seq PlayerController::PerunTimer() {
    return countdown(perunCooldown, perunCDText);
}
Seq PlayerController::VelesTimer() {
    return countdown(velesCooldown, velesCDText);
}

// The blessing wears off after its time, or at once when the countdown is cut short.
Seq PlayerController::TakeOffPerun(float delay) {
    Cleanup off([this] { TakeOffPerunNow(); });
    co_await wait(delay);
}

Seq PlayerController::TakeOffVeles(float delay) {
    Cleanup off([this] { TakeOffVelesNow(); });
    co_await wait(delay);
}

void PlayerController::TakeOffPerunNow() {
    setAnimBool("isPowerUpThunder", false);
    setAnimBool("isThunder", false);
    isPerunOn = false;
    forBothWeapons(weaponManager, [](WeaponManager& w) { w.isElectrified = false; });
}

void PlayerController::TakeOffVelesNow() {
    setAnimBool("isPowerUpPoison", false);
    setAnimBool("isPoison", false);
    isVelesOn = false;
    forBothWeapons(weaponManager, [](WeaponManager& w) { w.isPoison = false; });
}
