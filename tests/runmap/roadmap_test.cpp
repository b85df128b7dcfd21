// The run map paints the route from the file and records one click per scene.
#include "tests/runmap/roadmap_fixture.h"

#include <set>

#include <sys/stat.h>

#include <filesystem>

using namespace roadmap_test;
using namespace roadmap_colors;

namespace {

// The names must match those the fixture gives its points, since they are used as keys. Running
// through all twelve also checks the points a row does not mention, which have to keep the scene's
// look.
const std::vector<std::string> kPoints{"Step0",  "Step1U", "Step1L", "Step2U", "Step2L", "Step3U",
                                       "Step3L", "Step4U", "Step4L", "Step5U", "Step5L", "Step6"};

// One route at one step and what the map must show for it. Routes of dots are named
// "<point> up" or "<point> down".
struct Painting {
    const char* name;
    int step;
    // Entry k is the choice made at step k: 1 is the upper or single point, 2 the lower one and 0
    // none. A shorter list leaves the remaining entries as the record has them by default.
    std::vector<int> road;
    // The first two sets are the route already taken and the last two the choice ahead. Whatever
    // is in none of them must still have the colour of the scene.
    std::set<std::string> goldPoints, goldRoutes, offered, litRoutes;
};

// In LowerThreeToUpperFour the road {1, 2, 2, 2, 1} passes Step0, Step1L, Step2L, Step3L and
// Step4U. The gold dots follow the routes that join them, so the last golden row is "Step3L up".
// Step4U leads to both points of step five, so both are offered. Lit rows can also start at a
// point that was not chosen: "Step4L up" leads to the offered Step5L and lights too.
const Painting kPaintings[] = {
    {"FreshMap", 0, {}, {}, {}, {"Step0"}, {}},
    {"StepOneAfterTheStart", 1, {1}, {"Step0"}, {}, {"Step1U", "Step1L"}, {"Step0 up", "Step0 down"}},
    {"AStartOfTwoCountsAsNoChoice", 1, {2}, {}, {}, {"Step1U", "Step1L"}, {"Step0 up", "Step0 down"}},
    {"UpperAtOne", 2, {1, 1}, {"Step0", "Step1U"}, {"Step0 up"}, {"Step2U"}, {"Step1U up"}},
    {"LowerAtOne", 2, {1, 2}, {"Step0", "Step1L"}, {"Step0 down"}, {"Step2L"}, {"Step1L up"}},
    {"NoChoiceAtOneOffersNothing", 2, {1, 0}, {"Step0"}, {}, {}, {}},
    {"UpperToTwo",
     3,
     {1, 1, 1},
     {"Step0", "Step1U", "Step2U"},
     {"Step0 up", "Step1U up"},
     {"Step3U"},
     {"Step2U down"}},
    {"LowerToTwo",
     3,
     {1, 2, 2},
     {"Step0", "Step1L", "Step2L"},
     {"Step0 down", "Step1L up"},
     {"Step3L"},
     {"Step2L up"}},
    {"AChangeOfLaneWithoutARoadGetsNoGold",
     3,
     {1, 1, 2},
     {"Step0", "Step1U", "Step2L"},
     {"Step0 up"},
     {"Step3L"},
     {"Step2L up"}},
    {"UpperToThree",
     4,
     {1, 1, 1, 1},
     {"Step0", "Step1U", "Step2U", "Step3U"},
     {"Step0 up", "Step1U up", "Step2U down"},
     {"Step4U"},
     {"Step3U down"}},
    {"LowerLowerLowerAtFour",
     4,
     {1, 2, 2, 2},
     {"Step0", "Step1L", "Step2L", "Step3L"},
     {"Step0 down", "Step1L up", "Step2L up"},
     {"Step4U", "Step4L"},
     {"Step3U down", "Step3L up", "Step3L down"}},
    {"UpperAtFourOffersBothOfFive",
     5,
     {1, 1, 1, 1, 1},
     {"Step0", "Step1U", "Step2U", "Step3U", "Step4U"},
     {"Step0 up", "Step1U up", "Step2U down", "Step3U down"},
     {"Step5U", "Step5L"},
     {"Step4U up", "Step4U down", "Step4L up"}},
    {"LowerThreeToUpperFour",
     5,
     {1, 2, 2, 2, 1},
     {"Step0", "Step1L", "Step2L", "Step3L", "Step4U"},
     {"Step0 down", "Step1L up", "Step2L up", "Step3L up"},
     {"Step5U", "Step5L"},
     {"Step4U up", "Step4U down", "Step4L up"}},
    {"LowerAtFourOffersOnlyLowerFive",
     5,
     {1, 2, 2, 2, 2},
     {"Step0", "Step1L", "Step2L", "Step3L", "Step4L"},
     {"Step0 down", "Step1L up", "Step2L up", "Step3L down"},
     {"Step5L"},
     {"Step4L up"}},
    {"UpperFiveLeadsToSix",
     6,
     {1, 1, 1, 1, 1, 1},
     {"Step0", "Step1U", "Step2U", "Step3U", "Step4U", "Step5U"},
     {"Step0 up", "Step1U up", "Step2U down", "Step3U down", "Step4U up"},
     {"Step6"},
     {"Step5U up"}},
    {"UpperFourToLowerFive",
     6,
     {1, 1, 1, 1, 1, 2},
     {"Step0", "Step1U", "Step2U", "Step3U", "Step4U", "Step5L"},
     {"Step0 up", "Step1U up", "Step2U down", "Step3U down", "Step4U down"},
     {"Step6"},
     {"Step5L down"}},
    {"AllLowerToSix",
     6,
     {1, 2, 2, 2, 2, 2},
     {"Step0", "Step1L", "Step2L", "Step3L", "Step4L", "Step5L"},
     {"Step0 down", "Step1L up", "Step2L up", "Step3L down", "Step4L up"},
     {"Step6"},
     {"Step5L down"}},
    {"WholeRouteAtSevenGildsAllButSix",
     7,
     {1, 2, 2, 2, 1, 2, 1},
     {"Step0", "Step1L", "Step2L", "Step3L", "Step4U", "Step5L"},
     {"Step0 down", "Step1L up", "Step2L up", "Step3L up", "Step4U down"},
     {},
     {}},
    {"AStepBeyondTheMapOffersNothing", 9, {1, 1}, {"Step0", "Step1U"}, {"Step0 up"}, {}, {}},
};

// Joins the map builder with one table row as the parameter. Each row runs as a test of its own,
// with a fresh folder and world.
class RoadmapPainting : public RoadmapFixture, public ::testing::WithParamInterface<Painting> {};

} // namespace

TEST_P(RoadmapPainting, GoldPointsGoldDotsOfferedPointsAndLitDots) {
    const Painting& p = GetParam();
    // The file has to exist before the map is built, because build runs the first frame and the
    // map is painted from the file there.
    writeRoad(p.step, p.road);
    build();
    // Five dots need 0.5 s, so 0.6 s leaves some margin for the last one.
    run(0.6f); // the dot sequences light one dot every 0.1 s

    for (const auto& name : kPoints) {
        SCOPED_TRACE(name);
        RM_Point_Manager* pt = point(name);
        bool gold = p.goldPoints.count(name) > 0, offered = p.offered.count(name) > 0;
        EXPECT_EQ(pt->isPointSelected, gold);
        // Gold is tested first, then the offered look. A point that is neither must still have the
        // scene's colour, which shows that the map left it alone.
        Color expected = gold ? kGold : offered ? kLit : kScene;
        EXPECT_EQ(pt->image->color, expected);
        // Being clickable goes with being offered, so points on the golden route can't be taken a
        // second time.
        EXPECT_EQ(pt->button->interactable, offered);
        EXPECT_EQ(pt->nextStep->activeSelf(), offered);
        for (const char* side : {"up", "down"}) {
            std::string route = name + " " + side;
            Color want = p.goldRoutes.count(route) ? kGold : p.litRoutes.count(route) ? kLit : kScene;
            for (int i = 0; i < RM_Point_Manager::kDots; ++i)
                EXPECT_EQ(dot(name, side, i), want) << route << " " << i;
        }
    }
}

// The row's name becomes part of the test's name. GoogleTest needs these to be unique and made of
// letters, digits or underscores, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Routes, RoadmapPainting, ::testing::ValuesIn(kPaintings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoadmapFixture, AMissingFileIsNoErrorAndOffersOnlyTheStart) {
    build();
    EXPECT_EQ(count("No Json to load"), 1);
    EXPECT_TRUE(point("Step0")->button->interactable);
    // Loading without a file must not create one; the first write comes with a choice.
    EXPECT_FALSE(files::exists(dir.file(kRoadmapDataFile)));
}

TEST_F(RoadmapFixture, ARoadOfAnotherLengthIsCutOrPaddedToSeven) {
    // The text is written by hand because writeRoad fills a record of exactly seven entries and
    // could not produce a longer or shorter road.
    ASSERT_TRUE(files::writeAllText(
        dir.file(kRoadmapDataFile),
        R"({"currentLevel":0,"currentStep":2,"currentRoad":[1,2,1,1,1,1,1,2,2],"isNew":false})"));
    build();
    EXPECT_EQ(count("Json roadmapData is loaded"), 1);
    EXPECT_EQ(manager->roadmap.currentRoad, (std::array<int, 7>{1, 2, 1, 1, 1, 1, 1}));
    // Entry 1 of the road is 2, the lower point, so at step 2 the map offers Step2L.
    EXPECT_TRUE(point("Step2L")->button->interactable);

    world.clear();
    // The table holds plain pointers into the world just cleared, so it is emptied before build
    // fills it with the new points.
    points.clear();
    ASSERT_TRUE(
        files::writeAllText(dir.file(kRoadmapDataFile),
                            R"({"currentLevel":0,"currentStep":2,"currentRoad":[1,1],"isNew":false})"));
    build();
    // The two given entries stay in front and five zeros follow. Entry 1 is now 1, so Step2U is
    // offered instead.
    EXPECT_EQ(manager->roadmap.currentRoad, (std::array<int, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(point("Step2U")->button->interactable);
}

TEST_F(RoadmapFixture, AClickRecordsThePointAtOnceAndLoadsOneSecondLater) {
    writeRoad(3, {1, 2, 2});
    build();
    point("Step3L")->button->click();
    // No frame has run since the click, so the choice has to be on disk before the delay begins.
    // The step goes from 3 to 4, and entry 3 gets 2 for the lower point.
    Roadmap saved = readRoad();
    EXPECT_EQ(saved.currentStep, 4);
    EXPECT_EQ(saved.currentRoad[3], 2);
    EXPECT_TRUE(point("Step3L")->glow->activeSelf());
    EXPECT_TRUE(point("Step3L")->fire->activeSelf());
    EXPECT_FALSE(point("Step3L")->nextStep->activeSelf());
    EXPECT_EQ(point("Step3L")->image->color, kGold);

    // At 60 frames a second this is 59 frames, just under a second. The next run adds 3 frames,
    // which makes 62 and takes the delay past its end.
    run(0.98f);
    EXPECT_EQ(world.sceneName(), "");
    run(0.05f);
    EXPECT_EQ(world.sceneName(), "LoadingScreen");
}

TEST_F(RoadmapFixture, OneClickPerSceneWhateverIsTappedAfterIt) {
    writeRoad(1, {1});
    build();
    point("Step1U")->button->click();
    // Both clicks fall within one frame, so the guard has to work at once and can't rely on the
    // next update.
    point("Step1U")->button->click(); // the double tap
    frame();
    point("Step1L")->button->click(); // the other offered point
    // This call goes round the points and their buttons, so the manager needs a guard of its own.
    manager->SetCurrentPoint(2);      // and a control bound straight to the manager
    Roadmap saved = readRoad();
    EXPECT_EQ(saved.currentStep, 2);
    // Entry 1 keeps the upper choice of the first click. A second one getting through would have
    // stored 2 there or moved the step on to 3.
    EXPECT_EQ(saved.currentRoad, (std::array<int, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(point("Step1L")->glow->activeSelf());
    // A refused point must not have started a sequence either, since that could still act later.
    EXPECT_EQ(point("Step1L")->runningSequences(), 0);
}

TEST_F(RoadmapFixture, PointsTakeNoClickUntilOffered) {
    writeRoad(2, {1, 1});
    build();
    // The handler is called directly, past the button and its interactable flag, so the point
    // itself has to know whether it was offered.
    point("Step2L")->ClickToSelect(); // not offered: the lower lane is out of play
    point("Step4U")->ClickToSelect();
    EXPECT_EQ(readRoad().currentStep, 2);
    EXPECT_FALSE(point("Step2L")->glow->activeSelf());
    point("Step2U")->ClickToSelect();
    EXPECT_EQ(readRoad().currentStep, 3);
}

TEST_F(RoadmapFixture, AnUnknownSceneLogsOnceAndRecordsNothing) {
    writeRoad(0, {});
    build();
    // The name is set after the map was built, so the point has to check it at the click and
    // before anything is recorded.
    point("Step0")->sceneName = "Nowhere";
    std::string before;
    ASSERT_TRUE(files::readAllText(dir.file(kRoadmapDataFile), before));
    point("Step0")->button->click();
    // This is longer than the one-second delay, so a late load or a second warning would show up
    // in the checks below.
    run(1.5f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Nowhere"), std::string::npos);
    std::string after;
    ASSERT_TRUE(files::readAllText(dir.file(kRoadmapDataFile), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(world.sceneName(), "");
    // The point stays offered: a fixed scene name can still be taken.
    point("Step0")->sceneName = "LoadingScreen";
    // The refused click must not have used up the one click allowed per scene.
    point("Step0")->button->click();
    EXPECT_EQ(readRoad().currentStep, 1);
}

TEST_F(RoadmapFixture, APausedGameHoldsTheLoadAndTheNextSceneRunsAtFullSpeed) {
    writeRoad(0, {});
    build();
    point("Step0")->button->click();
    world.time.timeScale = 0.0f;
    // With the time scale at 0 these 180 frames add nothing to the delay. It runs in game time,
    // and the 1.05 s after the pause complete it.
    run(3.0f);
    EXPECT_EQ(world.sceneName(), "");
    world.time.timeScale = 1.0f;
    run(1.05f);
    EXPECT_EQ(world.sceneName(), "LoadingScreen");
}

TEST_F(RoadmapFixture, ChoicesBeyondTheLastStepAreRefused) {
    // The road has entries 0 to 6, so at step 7 there is no place left to store a choice.
    writeRoad(7, {1, 1, 1, 1, 1, 1, 1});
    build();
    std::string before;
    ASSERT_TRUE(files::readAllText(dir.file(kRoadmapDataFile), before));
    manager->SetCurrentPoint(1);
    std::string after;
    ASSERT_TRUE(files::readAllText(dir.file(kRoadmapDataFile), after));
    // Comparing the whole text shows that a refusal changes neither the road nor the step.
    EXPECT_EQ(after, before);
}

TEST_F(RoadmapFixture, ResetStartsAfreshAndKeepsTheLevel) {
    writeRoad(5, {1, 2, 2, 2, 1}, 4);
    build();
    // These two calls change the record first, so the reset has to put back the step and the new
    // mark as well as the road. The level 4 is the one value that must survive.
    manager->SetCurrentStep(3);
    manager->SetOld();
    manager->ResetRM();
    std::string text;
    ASSERT_TRUE(files::readAllText(dir.file(kRoadmapDataFile), text));
    // The exact text also fixes the order of the keys and the form without spaces.
    EXPECT_EQ(text, R"({"currentLevel":4,"currentStep":0,"currentRoad":[0,0,0,0,0,0,0],"isNew":true})");
}

// ---------------------------------------------------------------- one point alone

TEST_F(RoadmapFixture, APointWithOnlyALowerRouteShowsAndLightsOnlyThat) {
    writeRoad(0, {});
    build();
    RM_Point_Manager* p = point("Step5L"); // lower route only
    for (auto& d : p->dotsUp)
        EXPECT_FALSE(d->activeSelf());
    for (auto& d : p->dotsDown)
        EXPECT_TRUE(d->activeSelf());
    // The argument picks the upper route when true. This point has none, so the call must not fall
    // over to the lower dots, which keep the scene's colour.
    p->SelectDots(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dot("Step5L", "down", i), kScene);
    p->SelectDots(false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dot("Step5L", "down", i), kGold);

    RM_Point_Manager* q = point("Step2U"); // lower route only too
    q->ActivateDots();
    for (int lit = 1; lit <= 5; ++lit) {
        // Each pass waits 6 frames, or 0.1 s. The first dot lights after the first wait and not at
        // once, so after two passes dots 0 and 1 are lit and 2 to 4 are not.
        run(0.1f);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(dot("Step2U", "down", i), i < lit ? kLit : kScene)
                << "after " << lit << " waits, dot " << i;
            EXPECT_EQ(dot("Step2U", "up", i), kScene);
        }
    }
}

TEST_F(RoadmapFixture, GoldenDotsNeedAChosenPointAndOfferingIsNotUndoneByDimming) {
    writeRoad(0, {});
    build();
    RM_Point_Manager* p = point("Step4U");
    // The point is not chosen yet, so this must change nothing; after SelectPoint the same method
    // takes effect.
    p->SetDotsGolden(true);
    EXPECT_EQ(dot("Step4U", "up", 0), kScene);
    p->SelectPoint();
    // False stands for the lower route: its dots turn gold, and the upper ones, which were not
    // taken, are dimmed.
    p->SetDotsGolden(false);
    EXPECT_EQ(dot("Step4U", "up", 4), kDim);
    EXPECT_EQ(dot("Step4U", "down", 4), kGold);

    p->isNextToSelect();
    // Withdrawing the offer hides the marker and dims the picture but leaves the button
    // interactable. Code that wants to block clicks can't rely on this call.
    p->isNotNextToSelect();
    EXPECT_TRUE(p->button->interactable);
    EXPECT_FALSE(p->nextStep->activeSelf());
    EXPECT_EQ(p->image->color, kDim);
}

TEST_F(RoadmapFixture, DotLoopsStopAtTheirOwnArrays) {
    writeRoad(1, {1});
    build();
    // A hand-made point with fewer pictures than dots, and more dot objects than pictures.
    RM_Point_Manager* p = point("Step0");
    // Five upper dots now have two pictures and five lower ones have none, so a loop that took its
    // length from the dot objects would read past the end of the pictures.
    p->dotsUpIcons.resize(2);
    p->dotsDownIcons.clear();
    p->SelectDots(true);
    EXPECT_EQ(p->dotsUpIcons[1]->color, kGold);
    run(0.6f); // its dots light: only the pictures it has
    EXPECT_EQ(p->dotsUpIcons[1]->color, kLit);
    // Step0 counts as chosen because the road starts with 1; on a point that isn't chosen this
    // call would do nothing.
    p->SetDotsGolden(false);
    EXPECT_EQ(p->dotsUpIcons[1]->color, kDim);
}

TEST_F(RoadmapFixture, SavesReplaceTheFileWholeAndLeaveNoTemporaryFileBehind) {
    // A write into the old file would keep its inode; the crash-safe writer renames a new one over it.
    writeRoad(2, {1, 1});
    build();
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(dir.file(kRoadmapDataFile).c_str(), &before), 0);
    point("Step2U")->button->click();
    ASSERT_EQ(::stat(dir.file(kRoadmapDataFile).c_str(), &after), 0);
    // The old file still holds its inode while the new one is being written beside it, so after
    // the rename the number must differ.
    EXPECT_NE(before.st_ino, after.st_ino);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++files;
        // Names with ".tmp-" belong to files that were being written, and one left here would mean
        // the rename did not finish.
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
    // The folder holds the map's file and nothing else, so a click writes no second save file.
    EXPECT_EQ(files, 1);
}
