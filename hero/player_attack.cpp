// The hero's action button: swings with a three-step combo, or acts on what is in reach.
#include "hero/player_controller.h"

#include "engine/core/world.h"
#include "engine/input/input_action.h"

using namespace seven;

void PlayerController::Fire() {
    // "Fire" runs at the press and again at the release. A press that took, opened, left or
    // dug has done its work: its release does nothing (a pickup taken at the press leaves the
    // swing button behind, and the release must not swing at the air or take a second one).
    bool pressing = !fire || fire->isPressed();
    if (!pressing && actedOnPress_) {
        actedOnPress_ = false;
        return;
    }
    actedOnPress_ = false;
    switch (fireID) {
    case 1:
        actedOnPress_ = pressing;
        PickupItem();
        return;
    case 2:
        actedOnPress_ = pressing;
        if (teleport_.running()) return; // one leave is enough
        SaveToJson();
        teleport_ = startSequence(TeleportSeq());
        return;
    case 3:
        actedOnPress_ = pressing;
        startSequence(PickupConsumable());
        return;
    case 4:
        actedOnPress_ = pressing;
        OpenChest();
        return;
    default:
        break;
    }
    // On a dig spot the button digs instead of swinging.
    if (digSpot) {
        actedOnPress_ = pressing;
        if (pressing) Dig();
        return;
    }
    if (statsROD.currentStamina > static_cast<float>(attackStaminaCost) && !isTimerActive) {
        isTimerActive = true;
        if (!isGodModeOn) StaminaReduction(attackStaminaCost);
        startSequence(Attack());
    }
}

Seq PlayerController::Attack() {
    playSound(audioPlayer.get());
    isComboTimerRunning = true;
    if (comboTimer < comboTimerCap) {
        // The combo has three steps: an attack while the last step's window is still open
        // starts again at step 0 instead of reading past the windows.
        if (comboNum < 0 || comboNum >= static_cast<int>(comboCaps.size())) comboNum = 0;
        comboTimerCap = comboCaps[static_cast<std::size_t>(comboNum)];
        setAnimInt("ComboNum", comboNum);
        comboTimer = 0.0f;
        comboNum += 1;
    } else {
        comboNum = 0;
        isComboTimerRunning = false;
    }
    // Cut short at any point (the hero hidden or removed), the swing and its recovery still
    // end: the hit box goes and the hero may move and attack again.
    canAttack = false;
    Cleanup recovered([this] { canAttack = true; });
    {
        isAttacking = true;
        setAnimBool("atkTrigger", true);
        canMove = false;
        Cleanup swung([this] {
            if (auto* l = attackL.get()) l->setActive(false);
            if (auto* r = attackR.get()) r->setActive(false);
            isAttacking = false;
            canMove = true;
        });
        if (auto* box = (isFacingRight ? attackR : attackL).get()) box->setActive(true);
        co_await wait(timerCapValue);
    }
    co_await wait(attackCD);
}

void PlayerController::ComboTimer() {
    comboTimer += world().time.deltaTime;
    if (comboTimer > comboTimerCap) {
        comboTimer = 0.0f;
        isComboTimerRunning = false;
        comboNum = 0;
        setAnimInt("ComboNum", 0);
    }
}
