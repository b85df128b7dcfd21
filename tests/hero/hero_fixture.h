// A hero in a world of its own, driven through the input system on the simulated clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/content_loader.h"
#include "data/save_defaults.h"
#include "engine/anim/animator.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/player_controller.h"
#include "tests/core/test_world.h"

namespace hero_test {

using namespace seven;

constexpr float kFrame = 1.0f / 60.0f;
/// A controller with just the hero's parameters (tests/hero/hero_test_animator.json).
constexpr const char* kTestAnimator = "../tests/hero/hero_test_animator";
/// The body's own gravity scale, so a dash can be seen to put it back.
constexpr float kGravity = 0.7f;

class HeroFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        loadContentRecords(world.context().content(), world.context().contentDir + "/records");
    }
    void TearDown() override { world.clear(); }

    /// Builds the hero (body, animator, figure, both hit boxes) and runs its first frame.
    PlayerController* makeHero() {
        hero = world.createObject("Hero");
        hero->tag = "Player";
        figure = world.createObject("Skeleton", hero);
        figure->transform.localScale = {0.1f, 0.1f};
        attackL = world.createObject("AttackL", hero);
        attackR = world.createObject("AttackR", hero);
        attackL->setActive(false);
        attackR->setActive(false);
        body = hero->addComponent<Rigidbody2D>();
        body->gravityScale = kGravity;
        anim = hero->addComponent<Animator>();
        anim->controllerPath = kTestAnimator;
        pc = hero->addComponent<PlayerController>();
        pc->combStats.assign(7, 0.0f);
        pc->rb = body;
        pc->animator = anim;
        pc->skeleton = figure;
        pc->attackL = attackL;
        pc->attackR = attackR;
        world.enterScene(hero);
        frame();
        return pc;
    }

    /// Sets stamina and its maximum to `value`, so regeneration stays out of the way.
    void setStamina(float value) {
        pc->statsROD.currentStamina = value;
        pc->statsROD.maxStamina = value;
    }
    /// Sets stamina and stops regeneration altogether, so spending can be counted exactly.
    void freezeStamina(float value) {
        setStamina(value);
        pc->isStaminaReagenActive = false;
    }

    /// One frame: device input first, then the world.
    void frame() {
        in.beginFrame(world.time.unscaledTime + kFrame);
        world.runFrame(kFrame);
    }
    /// Frames for `seconds` of simulated time.
    void run(float seconds) {
        int n = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i)
            frame();
    }
    void press(const char* path) { in.press(path); }
    void release(const char* path) { in.release(path); }
    /// Press, two frames, release, one frame: one short use of a button.
    void tap(const char* path) {
        press(path);
        frame();
        frame();
        release(path);
        frame();
    }

    test::TestWorld world;
    input::InputSystem& in = world.context().input();
    GameObject* hero = nullptr;
    GameObject* figure = nullptr;
    GameObject* attackL = nullptr;
    GameObject* attackR = nullptr;
    Rigidbody2D* body = nullptr;
    Animator* anim = nullptr;
    PlayerController* pc = nullptr;
};

} // namespace hero_test
