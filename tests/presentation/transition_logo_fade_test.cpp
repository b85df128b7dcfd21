// The transition logo's fades, driven by the bools the director sets, on the simulated clock.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "presentation/transition_logo_fade.h"
#include "tests/core/test_world.h"

using namespace seven;

TEST(TransitionLogoFade, IncomingFadesOutAtTheEndOutgoingFadesInAtTheStart) {
    log::setQuiet(true);
    test::TestWorld world;
    auto* logo = world.createObject("TransitionLogo");
    auto* image = logo->addComponent<Image>();
    // The fades work up to this alpha of 0.8, not to 1, so the halfway value in the cases below is
    // 0.4.
    image->color = {0.1f, 0.1f, 0.1f, 0.8f};
    auto* animator = logo->addComponent<Animator>();
    animator->controllerPath = "animators/transition_logo";
    logo->addComponent<TransitionLogoFade>();
    logo->setActive(false);
    world.enterScene(logo);

    struct Case {
        bool incoming;
        double at;
        float alpha;
    };
    const Case cases[] = {
        {true, 0.5, 0.8f},  {true, 1.4, 0.4f},  {true, 1.7, 0.0f},  // full, then gone by 1.7 s
        {false, 0.0, 0.0f}, {false, 0.3, 0.4f}, {false, 1.0, 0.8f}, // from nothing to full in 0.6 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.incoming ? "in " : "out ") << c.at);
        // Switching the logo off and on starts the fade afresh, so no case continues from the one
        // before. The bools follow once it is active again.
        logo->setActive(false);
        logo->setActive(true);
        animator->setBool("transition_in", c.incoming);
        animator->setBool("transition_out", !c.incoming);
        double shown = world.time.time;
        // Runs by the world's own clock. The tiny margin prevents an extra frame when the sum of
        // steps falls just short of the target.
        while (world.time.time < shown + c.at - 1e-6)
            world.runFrame(0.01f);
        // A frame of no length applies the alpha for the present moment without moving the clock.
        // The case at 0.0 s needs it, because the loop runs no frame there.
        world.runFrame(0.0f);
        EXPECT_NEAR(image->color.a, c.alpha, 0.02f);
    }
}

TEST(TransitionLogoFade, FadesWhileTheGameIsPaused) {
    log::setQuiet(true);
    test::TestWorld world;
    auto* logo = world.createObject("TransitionLogo");
    auto* image = logo->addComponent<Image>();
    image->color = {0.1f, 0.1f, 0.1f, 0.8f};
    auto* animator = logo->addComponent<Animator>();
    animator->controllerPath = "animators/transition_logo";
    logo->addComponent<TransitionLogoFade>();
    world.enterScene(logo);
    animator->setBool("transition_in", true);
    world.time.timeScale = 0.0f; // the pause menu opened at the scene's first frame
    // These 2.5 s pass in real time while scaled time stands still. The fade is over by 1.7 s, so
    // a logo still visible here would be one that follows the paused clock.
    for (int i = 0; i < 250; ++i)
        world.runFrame(0.01f);
    EXPECT_NEAR(image->color.a, 0.0f, 0.02f) << "a paused scene is not left behind a black logo";
}
