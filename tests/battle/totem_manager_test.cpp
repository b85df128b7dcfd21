// The blessing totems: the hero's touch gives Perun or Veles and puts the totem out.
#include "battle/totem_manager.h"
#include "engine/physics/collider2d.h"
#include "tests/hero/hero_combat_fixture.h"

using namespace hero_test;

namespace {

// Moves a hero of radius 0.35 between (-6, 0) and a totem of radius 1 at the origin, far enough
// apart that each stepIn is a new entry. A test makes a totem, steps in and then reads the hero's
// flags, the weapons and the totem's animator.
class Totems : public HeroCombatFixture {
  protected:
    void SetUp() override {
        HeroCombatFixture::SetUp();
        hero->addComponent<CircleCollider2D>()->radius = 0.35f;
        hero->setPosition({-6.0f, 0.0f});
        frame();
    }
    TotemManager* totem(bool perun, bool veles) {
        GameObject* t = world.createObject("Totem");
        t->transform.localPosition = {0.0f, 0.0f};
        auto* area = t->addComponent<CircleCollider2D>();
        area->isTrigger = true;
        area->radius = 1.0f;
        t->addComponent<Animator>()->controllerPath = "animators/totem";
        auto* tm = t->addComponent<TotemManager>();
        tm->isPerun = perun;
        tm->isVeles = veles;
        world.enterScene(t);
        frame();
        return tm;
    }
    void stepIn() {
        hero->setPosition({0.0f, 0.0f});
        run(0.1f);
    }
    void stepOut() {
        hero->setPosition({-6.0f, 0.0f});
        run(0.1f);
    }
};

} // namespace

// Perun shows on the left weapon and Veles on the right. Even a totem with neither flag goes out
// when touched.
TEST_F(Totems, TheTouchGivesTheTotemsGodAndPutsItOut) {
    struct Case {
        bool perun, veles;
        bool givesPerun, givesVeles;
    };
    const Case cases[] = {
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, false}, // both flags: Perun
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perun << c.veles);
        pc->isPerunOn = pc->isVelesOn = false;
        TotemManager* tm = totem(c.perun, c.veles);
        stepIn();
        EXPECT_EQ(pc->isPerunOn, c.givesPerun);
        EXPECT_EQ(pc->isVelesOn, c.givesVeles);
        EXPECT_EQ(weaponL->isElectrified, c.givesPerun);
        EXPECT_EQ(weaponR->isPoison, c.givesVeles);
        EXPECT_TRUE(tm->animator->getBool("isTotemOff"));
        stepOut();
        // The totem is removed and 6 s pass, so that neither it nor a blessing still running
        // reaches the next case.
        world.destroy(&tm->gameObject());
        run(6.0f);
    }
}

TEST_F(Totems, ATotemStillInPlayBlessesOnEveryEntry) {
    totem(true, false);
    stepIn();
    EXPECT_TRUE(pc->isPerunOn);
    stepOut();
    // Long enough for the first blessing to end, so the second one can only come from the new
    // entry.
    run(5.5f);
    EXPECT_FALSE(pc->isPerunOn);
    stepIn();
    EXPECT_TRUE(pc->isPerunOn);
}

TEST_F(Totems, OtherBodiesDoNothing) {
    TotemManager* tm = totem(true, false);
    GameObject* rock = world.createObject("Rock");
    rock->tag = "Enemy";
    rock->transform.localPosition = {5.0f, 0.0f};
    // Without gravity the body stays where it is put, so it really does sit inside the totem's
    // area.
    rock->addComponent<Rigidbody2D>()->gravityScale = 0.0f;
    rock->addComponent<CircleCollider2D>();
    world.enterScene(rock);
    run(0.1f);
    rock->setPosition({0.0f, 0.0f});
    run(0.1f);
    EXPECT_FALSE(pc->isPerunOn);
    EXPECT_FALSE(tm->animator->getBool("isTotemOff"));
}
