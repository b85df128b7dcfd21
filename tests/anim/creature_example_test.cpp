// The example creature in content/: its attack clips strike through an animation event.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace seven;

namespace {
// Stands in for a game behaviour that receives the clip's strike: the animation event reaches it
// by operation name, so the test needs no fighting code and can simply count the calls.
class Striker : public Behaviour {
  public:
    const char* typeName() const override { return "Striker"; }
    int hits = 0;
    void HitTarget() { ++hits; }
    bool invoke(std::string_view op, const OpArg& arg) override {
        static const OpTable<Striker> table{{"HitTarget", &Striker::HitTarget}};
        return table.call(*this, op, arg);
    }
};
} // namespace

TEST(CreatureExample, EachAttackVariantStrikesOnceThroughItsClip) {
    log::setQuiet(true);
    // Each variant gets its own world, so neither the hit count nor the animator's state carries
    // over.
    for (int variant : {0, 1}) {
        World world;
        GameObject* boar = world.createObject("Boar");
        boar->tag = "Enemy";
        GameObject* art = world.createObject("Art", boar);
        art->addComponent<SkeletonAnimation>()->skeletonDataPath = "skeletons/boar";
        auto* animator = boar->addComponent<Animator>();
        animator->controllerPath = "animators/boar";
        auto* striker = boar->addComponent<Striker>();
        world.enterScene(boar);
        world.runFrame(1.0f / 60.0f);
        ASSERT_FALSE(animator->controller()->empty());
        animator->SetInteger("attackID", variant);
        animator->SetBool("attack", true);
        world.runFrame(1.0f / 60.0f);
        EXPECT_EQ(animator->currentStateName(), variant == 0 ? "attack_1" : "attack_2");
        // 120 frames of 1/60 s make 2 s, long enough for the clip to end. The test leaves "attack"
        // set, so an event firing twice or a restarted attack would push hits past 1.
        for (int i = 0; i < 120; ++i)
            world.runFrame(1.0f / 60.0f);
        EXPECT_EQ(striker->hits, 1) << "variant " << variant;
        EXPECT_EQ(animator->currentStateName(), "idle");
        // Both signals are raised in the same frame, so this also checks that death takes
        // precedence over a new attack.
        animator->SetBool("isDead", true);
        animator->SetBool("attack", true);
        world.runFrame(1.0f / 60.0f);
        EXPECT_EQ(animator->currentStateName(), "death");
        for (int i = 0; i < 120; ++i)
            world.runFrame(1.0f / 60.0f);
        EXPECT_EQ(striker->hits, 1) << "a dead creature does not strike";
    }
}
