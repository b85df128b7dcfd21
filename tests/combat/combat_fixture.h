// A hero and hand-built creatures in a world of their own, on the simulated clock. The
// creature's controller holds only the parameters, so the signals the code sets stay readable.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "battle/level_manager.h"
#include "combat/enemy_controller.h"
#include "combat/overcolor_effector.h"
#include "engine/nav/nav_agent.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "presentation/audio_manager.h"
#include "tests/hero/hero_fixture.h"

namespace combat_test {

using namespace seven;
using hero_test::kFrame;

constexpr const char* kEnemyAnimator = "../tests/combat/enemy_test_animator";

/// Stands in for the battle director: counts the kills reported to it, and runs no timeline.
class KillCounter : public LevelManager {
  public:
    int kills = 0;
    void CreatureKilled() override { ++kills; }

  protected:
    void awake() override {}
    void start() override {}
};

class CombatFixture : public hero_test::HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        log::setCapture([this](std::string_view m, bool) { logged.emplace_back(m); });
    }
    void TearDown() override {
        log::setCapture(nullptr);
        HeroFixture::TearDown();
    }

    /// A creature kind owned by the fixture.
    const Creature* kind(int maxHealth, int damage = 5, int attackSpeed = 1, int attackCooldown = 2,
                         int expGive = 10) {
        Creature& c = kinds.emplace_back();
        c.name = "Test creature";
        c.maxHealth = maxHealth;
        c.damage = damage;
        c.attackSpeed = attackSpeed;
        c.attackCooldown = attackCooldown;
        c.expGive = expGive;
        return &c;
    }

    /// The director's stand-in, named "LevelManager" (make it before the enemies).
    KillCounter* makeDirector() {
        GameObject* o = world.createObject("LevelManager");
        auto* k = o->addComponent<KillCounter>();
        world.enterScene(o);
        return k;
    }

    /// An enemy at `pos` with its body, damage panel, effects and a sprite to flash. No agent
    /// unless asked; `configure` may set fields before it enters the scene.
    template <class F = void (*)(EnemyController&)>
    EnemyController* makeEnemy(
        const Creature* c, Vec2 pos, bool withAgent = false, F configure = [](EnemyController&) {}) {
        GameObject* e =
            world.createObject("Enemy" + std::to_string(kinds.size()) + "_" + std::to_string(++made));
        e->tag = "Enemy";
        e->transform.localPosition = pos;
        GameObject* bodyObj = world.createObject("Body", e);
        bodyObj->setActive(false);
        auto* sprite = bodyObj->addComponent<SpriteRenderer>();
        GameObject* nums = world.createObject("DmgNums", e);
        nums->setActive(false);
        GameObject* text = world.createObject("Text", nums);
        auto* label = text->addComponent<Label>();
        GameObject* grp = world.createObject("Fx", e);
        GameObject* poison = world.createObject("Poison", e);
        poison->setActive(false);
        GameObject* electric = world.createObject("Electric", e);
        electric->setActive(false);
        GameObject* death = world.createObject("Death", e);
        death->setActive(false);
        e->addComponent<Animator>()->controllerPath = kEnemyAnimator;
        auto* flash = e->addComponent<OvercolorEffector>();
        flash->targetRenderer.reset(bodyObj);
        (void)sprite;
        if (withAgent) e->addComponent<NavAgent>();
        auto* ec = e->addComponent<EnemyController>();
        ec->creature = ContentRef<Creature>(c);
        ec->body.reset(bodyObj);
        ec->dmgNums.reset(nums);
        ec->dmgTakenText.reset(label);
        ec->dmgNumVFXgrp.reset(grp);
        ec->poisonGO.reset(poison);
        ec->electrifiedGO.reset(electric);
        ec->deathVFX.reset(death);
        configure(*ec);
        world.enterScene(e);
        return ec;
    }

    /// Lines logged since the last call that start with `prefix`.
    int countLogged(const std::string& prefix) {
        int n = 0;
        for (const std::string& l : logged)
            if (l.rfind(prefix, 0) == 0) ++n;
        logged.clear();
        return n;
    }

    std::deque<Creature> kinds;
    std::vector<std::string> logged;
    int made = 0;
};

} // namespace combat_test
