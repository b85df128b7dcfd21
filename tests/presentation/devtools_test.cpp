// The developer panel's commands: weapons, bars, god mode, the toggle, and clearing creatures
// so that the fight can still end.
#include <algorithm>

#include "tests/battle/battle_fixture.h"
#include "tests/hero/hero_fixture.h"

#include "appearance/combined_skin.h"
#include "engine/anim/animator.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "presentation/devtools_manager.h"

using namespace seven;

namespace {

// Runs the developer commands directly on a DevtoolsManager and reads their effect from the
// objects they change. This fixture adds to the hero a combined skin, a weapon animator, a panel
// and two health bars, and wires them to the manager before it enters the world. The tests then
// look at the worn skins, the hero's stats, the sliders and the panel. Another test uses bare
// worlds to see how the developer mode of the context reaches the manager, and the last one clears
// creatures in a real battle, where the director has to keep its count.
class DevHero : public hero_test::HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        makeHero();
        // The hero must exist first, since the skin is a component on it. The controller and the
        // tests share this one skin.
        skin = hero->addComponent<CombinedSkin>();
        pc->combinedSkin = Ref<CombinedSkin>(skin);
        panel = world.createObject("DevPanel");
        panel->setActive(false);
        world.enterScene(panel);
        GameObject* o = world.createObject("Devtools");
        dev = o->addComponent<DevtoolsManager>();
        dev->player = Ref<PlayerController>(pc);
        auto* weapons = world.createObject("Weapons")->addComponent<Animator>();
        weapons->controllerPath = "../tests/presentation/test_actor_animator.json";
        world.enterScene(&weapons->gameObject());
        dev->animator = Ref<Animator>(weapons);
        dev->devTools = Ref<GameObject>(panel);
        // Makes one bar and stores its slider and its rectangle through the two reference
        // parameters. The maximum is set before the value because a slider keeps its value inside
        // its range, and a value of 250 could be cut by a smaller maximum.
        auto bar = [&](const char* name, float max, float value, Ref<Slider>& s, Ref<UiRect>& r) {
            GameObject* b = world.createObject(name);
            auto* rect = b->addComponent<UiRect>();
            rect->size = {300, 20};
            auto* slider = b->addComponent<Slider>();
            slider->setMaxValue(max);
            slider->setValue(value);
            s = Ref<Slider>(slider);
            r = Ref<UiRect>(rect);
            world.enterScene(b);
        };
        bar("HP", 300, 250, dev->hpSlider, dev->hpSliderRT);
        bar("HPover", 300, 250, dev->hpSliderOver, dev->hpSliderOverRT);
        world.enterScene(o);
        frame();
    }
    // Gives the live list, not a copy, so each call sees what the last command left. The skin must
    // hold a list by then.
    const std::vector<std::string>& worn() const { return *skin->skinsToCombine; }
    // Counts instead of searching, so that a weapon added twice is told apart from one worn
    // properly.
    int wornCount(const std::string& s) const {
        return static_cast<int>(std::count(worn().begin(), worn().end(), s));
    }

    CombinedSkin* skin = nullptr;
    GameObject* panel = nullptr;
    DevtoolsManager* dev = nullptr;
};

} // namespace

// The steps run on one hero without a reset, so each command has to take off what the step before
// put on. The scythe comes twice, the second time after other weapons, to show that a weapon can
// be put back on.
TEST_F(DevHero, SwappingWeaponsLeavesOnlyTheLastOneWornWithItsDamage) {
    struct Step {
        void (*command)(DevtoolsManager&);
        const char* skinName;
        const char* animBool;
        int damageMin, damageMax;
    };
    // The stick raises the same animator flag as the sword, so the flag alone does not tell them
    // apart; the skin and the damage do.
    const Step steps[] = {
        {[](DevtoolsManager& d) { d.EquipSword(); }, "equipment/weapons/sword", "isSwordEquiped", 15, 25},
        {[](DevtoolsManager& d) { d.EquipScythe(); }, "equipment/weapons/scythe", "isScytheEquiped", 20, 35},
        {[](DevtoolsManager& d) { d.EquipShield(); }, "equipment/shields/shield_set_1", "isShieldEquiped", 10,
         30},
        {[](DevtoolsManager& d) { d.EquipStick(); }, "equipment/weapons/stick", "isSwordEquiped", 10, 15},
        {[](DevtoolsManager& d) { d.EquipScythe(); }, "equipment/weapons/scythe", "isScytheEquiped", 20, 35},
    };
    const char* weapons[] = {"equipment/weapons/sword", "equipment/weapons/scythe",
                             "equipment/shields/shield_set_1", "equipment/weapons/stick"};
    for (const Step& s : steps) {
        s.command(*dev);
        // After EquipScythe, for example, the scythe must be counted once and the sword, shield
        // and stick not at all.
        for (const char* w : weapons)
            EXPECT_EQ(wornCount(w), std::string(w) == s.skinName ? 1 : 0) << s.skinName << " / " << w;
        for (const char* b : {"isSwordEquiped", "isScytheEquiped", "isShieldEquiped"})
            EXPECT_EQ(dev->animator->getBool(b), std::string(b) == s.animBool) << s.skinName << " / " << b;
        EXPECT_EQ(pc->statsROD.damageMin, s.damageMin);
        EXPECT_EQ(pc->statsROD.damageMax, s.damageMax);
    }
    dev->ClearWeapons();
    for (const char* w : weapons)
        EXPECT_EQ(wornCount(w), 0);
    EXPECT_EQ(pc->statsROD.damageMax, 0);
}

TEST_F(DevHero, MaximumHealthMovesBothBarsButOnlyARaiseFillsTheOverlay) {
    // The stats are set to the numbers the fixture gave the bars, 250 of 300, so both start from
    // the same state.
    pc->statsROD.maxHealth = 300;
    pc->statsROD.currentHealth = 250;
    // The maximum goes from 300 to 350 and the overlay from 250 to 300, up by the same 50.
    dev->AddMaxHP(50);
    EXPECT_EQ(pc->statsROD.maxHealth, 350.0f);
    EXPECT_EQ(dev->hpSlider->maxValue(), 350.0f);
    EXPECT_EQ(dev->hpSliderOver->maxValue(), 350.0f);
    EXPECT_EQ(dev->hpSliderOver->value(), 300.0f);
    // Now 350 - 100 = 250. The overlay stood at 300, above the new maximum, and has to come down
    // with it.
    dev->AddMaxHP(-100);
    EXPECT_EQ(pc->statsROD.maxHealth, 250.0f);
    EXPECT_EQ(dev->hpSlider->maxValue(), 250.0f);
    EXPECT_EQ(dev->hpSliderOver->maxValue(), 250.0f);
    EXPECT_LE(dev->hpSliderOver->value(), 250.0f) << "a slider keeps its value inside its range";

    dev->AddHPwidth(40);
    EXPECT_EQ(dev->hpSliderRT->size.x, 340.0f);
    EXPECT_EQ(dev->hpSliderOverRT->size.x, 340.0f);
    // Widths are changed by a difference, not set: 300 + 40 = 340, then 340 - 60 = 280.
    dev->AddHPwidth(-60);
    EXPECT_EQ(dev->hpSliderRT->size.x, 280.0f);
}

TEST_F(DevHero, GodModeReachesTheHero) {
    dev->GodModeToggle();
    EXPECT_TRUE(pc->isGodModeOn);
    dev->GodModeToggle();
    EXPECT_FALSE(pc->isGodModeOn);
}

TEST_F(DevHero, TheToggleAnswersOnlyInDeveloperMode) {
    // The flag works the other way round from what its name suggests: the toggle answers while it
    // is true and does nothing while it is false.
    dev->isReleaseBuild = false;
    dev->ToggleDevTools();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(dev->areDevToolsActive());
    dev->isReleaseBuild = true;
    dev->ToggleDevTools();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(dev->areDevToolsActive());
    dev->ToggleDevTools();
    EXPECT_FALSE(panel->activeSelf());
}

TEST(DevtoolsMode, TheContextsDeveloperModeOpensTheToggleAndShowsItsControl) {
    for (bool mode : {false, true}) {
        test::TestWorld world;
        // Set before the manager enters the world. No frame runs before the checks, so the manager
        // must take the mode over on entering. The control starts active, so the false case has to
        // switch it off.
        world.context().developerMode = mode;
        GameObject* toggle = world.createObject("DevToggle");
        world.enterScene(toggle);
        GameObject* o = world.createObject("Devtools");
        auto* dev = o->addComponent<DevtoolsManager>();
        dev->toggle = Ref<GameObject>(toggle);
        world.enterScene(o);
        EXPECT_EQ(dev->isReleaseBuild, mode);
        EXPECT_EQ(toggle->activeSelf(), mode);
        world.clear();
    }
}

using DevBattle = BattleFixture;

TEST_F(DevBattle, ClearingCreaturesCountsTheirKillsSoTheFightEnds) {
    build("three_two");
    GameObject* o = world.createObject("Devtools");
    auto* dev = o->addComponent<DevtoolsManager>();
    world.enterScene(o);
    runUntil(4.1);
    ASSERT_EQ(creatures().size(), 3u);
    ASSERT_EQ(director->waveNum, 1);
    // Goes by active state and not by the length of the list, which may still hold creatures
    // already cleared.
    auto living = [&] {
        int n = 0;
        for (GameObject* c : creatures())
            n += c->activeInHierarchy() ? 1 : 0;
        return n;
    };
    // No frame runs between this call and the checks, so the kills must be counted, and the next
    // wave of two called, inside the command itself.
    dev->RemoveAllCreatures();
    EXPECT_EQ(director->waveNum, 2) << "wave 2 came because wave 1's kills were counted";
    EXPECT_EQ(living(), 2);
    EXPECT_EQ(director->numOfCreatures, 2.0f);
    dev->RemoveAllCreatures();
    EXPECT_FALSE(director->isFightOn) << "the fight ended with the last counted kill";
    dev->RemoveAllCreatures(); // nothing living is left to count again
    EXPECT_EQ(director->numOfCreatures, 0.0f);
    EXPECT_EQ(count("Level cleared"), 1);
}
