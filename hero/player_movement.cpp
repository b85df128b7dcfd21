// The hero's input wiring, walking, facing, footsteps, dash, stamina and the generic timer.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/input/input_action.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/player_controller.h"
#include "hero/player_input_actions.h"
#include "presentation/audio_manager.h"

using namespace seven;

// Turns input actions into hero movement and runs the timed effects around it. Each frame, update
// reads the stick into moveDirection and feeds the animator from the body's velocity; each physics
// step, fixedUpdate uses that direction to turn the hero and steer the body. Dashes, footsteps and
// stamina regeneration are coroutines that share flags with those two loops, and their Cleanup
// objects put the flags back. The input actions must exist before onEnable, which looks them up
// here.
void PlayerController::awake() {
    playerControls = std::make_unique<PlayerInputActions>();
}

void PlayerController::onEnable() {
    auto& p = *playerControls;
    // Leaving here keeps move null, which onDisable takes as the sign that nothing was wired.
    if (!p.m_Player_Move) return;
    input::InputSystem& in = world().context().input();
    move = p.m_Player_Move;
    move->enable(in);
    fire = p.m_Player_Fire;
    fire->enable(in);
    // The callbacks capture this, so the tokens are kept for onDisable to unhook them.
    fireToken_ = fire->performed += [this](const input::CallbackContext&) { Fire(); };
    dash = p.m_Player_Dash;
    dash->enable(in);
    dashToken_ = dash->performed += [this](const input::CallbackContext&) { Dash(); };
    heal = p.m_Player_Heal;
    heal->enable(in);
    healToken_ = heal->performed += [this](const input::CallbackContext&) { Heal(); };
}

void PlayerController::onDisable() {
    if (!move) return;
    move->disable();
    fire->disable();
    dash->disable();
    heal->disable();
    fire->performed -= fireToken_;
    dash->performed -= dashToken_;
    heal->performed -= healToken_;
}

void PlayerController::playSound(GameObject* carrier) {
    if (!carrier) return;
    if (auto* a = carrier->getComponent<AudioManager>()) a->Play();
}

void PlayerController::setAnimBool(const char* name, bool value) {
    if (auto* a = animator.get()) a->setBool(name, value);
}
void PlayerController::setAnimFloat(const char* name, float value) {
    if (auto* a = animator.get()) a->setFloat(name, value);
}
void PlayerController::setAnimInt(const char* name, int value) {
    if (auto* a = animator.get()) a->setInteger(name, value);
}

void PlayerController::update() {
    if (isComboTimerRunning) ComboTimer();
    if (isTimerActive) customTimer(timerCapValue);
    // Both timers above still advance during a dash, but moveDirection and the animator values
    // stay as they were when it began.
    if (isDashing) return;
    if (canMove && move) moveDirection = move->readValue<Vec2>();
    // Dividing by moveSpeed makes full walking speed read as length 1 in the animator.
    Vec2 v = rb ? rb->velocity() / moveSpeed : Vec2{};
    setAnimFloat("Speed", v.length());
    setAnimFloat("Horizontal", v.x);
    setAnimFloat("Vertical", v.y);
    // StaminaReagen lowers this flag while it waits, so ticks follow one another instead of piling
    // up each frame.
    if (isStaminaReagenActive && statsROD.currentStamina < statsROD.maxStamina)
        startSequence(StaminaReagen());
}

void PlayerController::fixedUpdate() {
    auto face = [this](float sx, bool right) {
        if (auto* s = skeleton.get()) s->transform.localScale = {sx, 0.1f};
        isFacingRight = right;
        // A running sequence blocks a new one, spacing footsteps at least half a second apart.
        if (!steps_.running()) steps_ = startSequence(PlayStepsSeq());
    };
    if (moveDirection.x > 0)
        face(0.1f, true);
    else if (moveDirection.x < 0)
        face(-0.1f, false);
    if (isDashing) return;
    auto* body = rb.get();
    if (!body) return;
    // The share of the speed gap closed per step: at a fixedDeltaTime of 0.02 it is 0.2, so from
    // rest towards 5 the speed goes 1, then 1.8. The clamp prevents overshoot on long steps.
    float t = std::clamp(world().time.fixedDeltaTime * 10.0f, 0.0f, 1.0f);
    Vec2 vel = body->velocity();
    body->setVelocity(vel + (moveDirection * moveSpeed - vel) * t);
}

void PlayerController::customTimer(float timerCap) {
    isTimerActive = true;
    timer += world().time.deltaTime;
    // The cap must be exceeded, not just reached: with a cap of 1 and frames of 0.25, the fifth
    // call ends the timer.
    if (timer > timerCap) {
        timer = 0.0f;
        isTimerActive = false;
    }
}

void PlayerController::StaminaReduction(int amount) {
    statsROD.currentStamina -= static_cast<float>(amount);
    StaminaNumsUpdate();
}

void PlayerController::PlayStep() {
    playSound(stepsAudio.get());
}

Seq PlayerController::PlayStepsSeq() {
    isStepsAudioPlaying = true;
    Cleanup quiet([this] { isStepsAudioPlaying = false; });
    PlayStep();
    co_await wait(0.5f);
}

Seq PlayerController::StaminaReagen() {
    isStaminaReagenActive = false;
    // Regeneration goes on after a step cut short (that step gives nothing).
    Cleanup next([this] { isStaminaReagenActive = true; });
    co_await wait(staminaReagenTempo);
    statsROD.currentStamina += static_cast<float>(staminaReagenAmount);
    StaminaNumsUpdate();
}

void PlayerController::Dash() {
    // Strictly more than the cost is needed, so a dash never drains stamina to zero.
    if (statsROD.currentStamina > static_cast<float>(dashStaminaCost)) {
        setAnimBool("Dash", true);
        StaminaReduction(dashStaminaCost);
        startSequence(DashSeq());
    }
}

Seq PlayerController::DashSeq() {
    // Cut short, the dash still ends: gravity back, the trail out, the hero free to dash again.
    canDash = false;
    Cleanup cooled([this] {
        canDash = true;
        if (auto* fx = dashVFX.get()) fx->setActive(false);
    });
    isDashing = true;
    auto* body = rb.get();
    float gravity = body ? body->gravityScale : 0.0f;
    {
        // This inner scope ends before the cooldown, so gravity and steering return after
        // dashTime, while canDash and the trail wait for the outer Cleanup.
        Cleanup landed([this, gravity] {
            if (auto* b = rb.get()) b->gravityScale = gravity;
            isDashing = false;
        });
        if (body) {
            body->gravityScale = 0.0f;
            Vec2 s = gameObject().transform.localScale;
            body->setVelocity({s.x * dashPower * moveDirection.x, s.y * dashPower * moveDirection.y});
        }
        if (auto* fx = dashVFX.get()) fx->setActive(true);
        co_await wait(dashTime);
    }
    co_await wait(dashCooldown);
}
