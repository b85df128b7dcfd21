// The hero of HeroFixture with the signals of wounds, healing, death and blessings readable on
// its controller, both weapons in place and the pictures its sequences show and hide.
#pragma once

#include "combat/weapon_manager.h"
#include "engine/ui/label.h"
#include "tests/hero/hero_fixture.h"

namespace hero_test {

class HeroCombatFixture : public HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        makeHero();
        anim->controllerPath = "../tests/hero/hero_combat_animator";
        weaponL = attackL->addComponent<WeaponManager>();
        weaponR = attackR->addComponent<WeaponManager>();
        pc->weaponManager = {Ref<WeaponManager>(weaponL), Ref<WeaponManager>(weaponR)};
        for (int i = 0; i < 3; ++i) {
            GameObject* fx = world.createObject("DmgNum" + std::to_string(i), hero);
            fx->setActive(false);
            pc->dmgNumVFX.emplace_back(fx);
        }
        levelUp = world.createObject("LevelUpGlow", hero);
        levelUp->setActive(false);
        pc->levelUpVFX.reset(levelUp);
        GameObject* labels = world.createObject("Labels");
        perunLabel = world.createObject("PerunCD", labels)->addComponent<Label>();
        velesLabel = world.createObject("VelesCD", labels)->addComponent<Label>();
        world.enterScene(labels);
        pc->perunCDText.reset(perunLabel);
        pc->velesCDText.reset(velesLabel);
        frame();
    }
    /// Frames until `seconds` of game time have passed since `from`.
    void runUntil(double from, double seconds) {
        while (world.time.time - from < seconds - 1e-6)
            frame();
    }
    int numbersShown() const {
        int n = 0;
        for (const auto& fx : pc->dmgNumVFX)
            n += fx && fx->activeSelf();
        return n;
    }

    WeaponManager* weaponL = nullptr;
    WeaponManager* weaponR = nullptr;
    GameObject* levelUp = nullptr;
    Label* perunLabel = nullptr;
    Label* velesLabel = nullptr;
};

} // namespace hero_test
