// Alatyr dig spots: the dig picture while the hero stands on one, three digs through the
// action button, splinters that outlive the spot, and a removal that leaves nothing behind.
#include "battle/ground_pickups.h"
#include "hub/alatyr_manager.h"
#include "tests/battle/level_fixture.h"

using namespace level_test;

namespace {

class DigSpots : public LevelFixture {
  protected:
    /// A spot at the origin with `splinters` hidden alatyr splinters of 1.5 each, 2 units away.
    AlatyrManager* makeSpot(int splinters = 3) {
        GameObject* level = world.createObject("Layout");
        spotObj = area("DigSpot", {0.0f, 0.0f}, 0.6f);
        spotObj->setParent(level, false);
        spot = spotObj->addComponent<AlatyrManager>();
        spot->wpnButton = pc->actionButtons[0];
        spot->digButton = pc->actionButtons[3];
        for (int i = 0; i < splinters; ++i) {
            GameObject* s = world.createObject("Splinter" + std::to_string(i), spotObj);
            s->transform.localPosition = {2.0f, -1.0f + static_cast<float>(i)};
            s->addComponent<CircleCollider2D>()->isTrigger = true;
            s->addComponent<AlatyrPickUp>()->amount = 1.5f;
            s->setActive(false);
            splinter.emplace_back(s);
            spot->alatyrSplinter.emplace_back(s);
        }
        enter(level);
        return spot;
    }
    std::vector<bool> splintersShown() const {
        std::vector<bool> out;
        for (auto& s : splinter)
            out.push_back(s && s->activeInHierarchy());
        return out;
    }

    GameObject* spotObj = nullptr;
    AlatyrManager* spot = nullptr;
    std::vector<Ref<GameObject>> splinter;
};

} // namespace

TEST_F(DigSpots, StandingOnASpotSwapsTheSwingPictureForTheDigPictureAndBack) {
    makeSpot();
    stepTo({0.0f, 0.0f});
    EXPECT_TRUE(spot->canDig);
    EXPECT_EQ(pictureShown(), 3);
    EXPECT_EQ(pc->digSpot.get(), spotObj);
    EXPECT_EQ(spot->target.get(), hero);
    stepAway();
    EXPECT_FALSE(spot->canDig);
    EXPECT_EQ(pictureShown(), 0);
    EXPECT_FALSE(pc->digSpot);
}

TEST_F(DigSpots, ThreePressesDigThreeSplintersAndTheLastUsesTheSpotUp) {
    makeSpot();
    Ref<GameObject> ref(spotObj);
    freezeStamina(100.0f);
    stepTo({0.0f, 0.0f});
    // Held past the swing guard: the release dispatches again but neither digs nor swings.
    press("<Keyboard>/space");
    run(0.5f);
    release("<Keyboard>/space");
    frame();
    EXPECT_EQ(splintersShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(spot->digLeft, 1);
    EXPECT_FLOAT_EQ(pc->statsROD.currentStamina, 100.0f) << "digging is not a swing";
    tap("<Keyboard>/space");
    EXPECT_EQ(splintersShown(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(ref);
    tap("<Keyboard>/space");
    EXPECT_EQ(splintersShown(), (std::vector<bool>{true, true, true})) << "the splinters outlive the spot";
    EXPECT_FALSE(ref);
    // The removal sent no leave: the spot did what the leave would.
    EXPECT_FALSE(pc->digSpot);
    EXPECT_EQ(pictureShown(), 0);
    tap("<Keyboard>/space");
    EXPECT_FLOAT_EQ(pc->statsROD.currentStamina, 75.0f) << "with the spot gone the button swings again";

    // The splinters are alatyr pickups the hero can walk into.
    stepTo({2.0f, 0.0f});
    EXPECT_FLOAT_EQ(pc->heroStats.numOfAlatyr, 1.5f);
}

TEST_F(DigSpots, DigsPastTheLastSplinterDoNothing) {
    makeSpot();
    Ref<GameObject> ref(spotObj);
    for (int i = 0; i < 3; ++i)
        spot->Dig();
    EXPECT_FALSE(ref);
    auto shown = splintersShown();
    spot->Dig(); // the component lives until the end of the frame
    EXPECT_EQ(spot->digLeft, -1);
    EXPECT_EQ(splintersShown(), shown);
}

TEST_F(DigSpots, AMissingSplinterIsSkippedWithOneLineAndTheDigStillCounts) {
    makeSpot(2);
    spot->Dig();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(spot->digLeft, 1);
    EXPECT_EQ(splintersShown(), (std::vector<bool>{false, false}));
    spot->Dig();
    EXPECT_EQ(splintersShown(), (std::vector<bool>{false, true}));
}

TEST_F(DigSpots, AHiddenSpotShowsWhenTheHeroWalksIntoItsRevealArea) {
    GameObject* hidden = world.createObject("HiddenSpot");
    hidden->setActive(false);
    enter(hidden);
    GameObject* reveal = area("Reveal", {0.0f, 0.0f});
    reveal->addComponent<tempAlatyrTRG>()->alatyr = hidden;
    enter(reveal);
    stepTo({0.0f, 0.0f});
    EXPECT_TRUE(hidden->activeSelf());
    stepAway();
    EXPECT_TRUE(hidden->activeSelf()) << "leaving does nothing";
}
