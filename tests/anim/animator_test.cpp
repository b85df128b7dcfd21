/*
 * Checks how an Animator moves between states from parameters, exit times and clip events, and how
 * the controller parser treats bad input. The fixture puts the Animator on a root object and the
 * skeleton figure on its child, both fed from data registered under test paths. A test sets
 * parameters, steps the world by fixed frames, then compares the state name with what the figure's
 * first track plays. The last test needs no world and calls the parser directly.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "tests/core/test_world.h"
#include "tests/skeleton/test_figures.h"

using namespace seven;

namespace {

// idle <-> swing (atkTrigger, back at its end), wave from any state on "waveNow"; combo
// states pick a clip by an int; "busy" is a lasting bool.
const char* kController = R"({
  "parameters": [
    {"name": "atkTrigger", "type": "bool"}, {"name": "waveNow", "type": "bool"},
    {"name": "busy", "type": "bool"}, {"name": "ComboNum", "type": "int"},
    {"name": "Speed", "type": "float", "default": 0.5}, {"name": "isAlive", "type": "bool", "default": true}
  ],
  "layers": [{
    "name": "Base", "defaultState": "idle",
    "states": [
      {"name": "idle", "transitions": [
        {"to": "swing", "conditions": [{"parameter": "atkTrigger"}], "duration": 0},
        {"to": "wave", "conditions": [{"parameter": "atkTrigger"}], "duration": 0},
        {"to": "half", "conditions": [{"parameter": "busy", "keep": true}], "duration": 0}]},
      {"name": "swing", "loop": false, "transitions": [{"to": "idle", "exitTime": 1.0, "duration": 0}]},
      {"name": "wave", "speed": 2, "speedParameter": "Speed"},
      {"name": "half", "clip": "swing", "loop": false, "transitions": [
        {"to": "idle", "exitTime": 0.5, "duration": 0, "conditions": [{"parameter": "busy", "mode": "false"}]}]},
      {"name": "combo1", "clip": "wave"}, {"name": "combo2", "clip": "wave"}
    ],
    "anyState": [
      {"to": "wave", "conditions": [{"parameter": "waveNow"}], "duration": 0.2},
      {"to": "combo1", "conditions": [{"parameter": "ComboNum", "mode": "equals", "threshold": 1},
                                      {"parameter": "isAlive", "keep": true}], "duration": 0},
      {"to": "combo2", "conditions": [{"parameter": "ComboNum", "mode": "greater", "threshold": 1}], "duration": 0}
    ]
  }]
})";

// Stands in for a game component whose operation a clip event calls by name; no test calls
// HitTarget itself. The test must set figure before a swing plays, since HitTarget uses it
// unchecked.
class HitCounter : public Behaviour {
    SEVEN_COMPONENT(HitCounter)
  public:
    SkeletonFigure* figure = nullptr;
    std::vector<float> hits; // clip time of the swing at each call
    void HitTarget() { hits.push_back(figure->state()->current(0)->time); }
};
SEVEN_DESCRIBE(HitCounter) {
    d.op("HitTarget", &HitCounter::HitTarget);
}
SEVEN_REGISTER_COMPONENT(HitCounter);

class AnimatorTest : public ::testing::Test {
  protected:
    // Skeleton and controller are registered under the paths the components name before the world
    // enters the scene.
    void SetUp() override {
        log::setQuiet(true);
        registerSkeletonData("test/figure", testfig::data());
        registerAnimatorController(
            "test/controller",
            parseAnimatorController(nlohmann::json::parse(kController), "test/controller"));
        root = world.createObject("Hero");
        GameObject* art = world.createObject("Art", root);
        figure = art->addComponent<SkeletonAnimation>();
        figure->skeletonDataPath = "test/figure";
        animator = root->addComponent<Animator>();
        animator->controllerPath = "test/controller";
        world.enterScene(root);
    }
    // Empties both caches so that each test registers its data afresh. The log capture is dropped
    // here because a test may have installed a lambda that refers to its own local variables,
    // which are gone by now.
    void TearDown() override {
        clearSkeletonCache();
        clearAnimatorControllerCache();
        log::setCapture(nullptr);
    }
    // At the default step 20 frames make one second, the length of the swing clip.
    void frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i)
            world.runFrame(dt);
    }
    std::string clip() const {
        auto* e = figure->state()->current(0);
        return e ? e->animation->name : "";
    }

    test::TestWorld world;
    GameObject* root = nullptr;
    SkeletonAnimation* figure = nullptr;
    Animator* animator = nullptr;
};

} // namespace

// atkTrigger satisfies two transitions of idle, to swing and to wave; swing is listed first and
// wins. Its condition lacks "keep", so firing clears the bool. The 25 frames cover 1.25 s, enough
// for the 1 s swing to end, and a signal left set would have started another.
TEST_F(AnimatorTest, BoolSignalPlaysItsReactionOnceAndIsCleared) {
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "idle");
    animator->setBool("atkTrigger", true);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "swing") << "the first matching transition wins";
    EXPECT_EQ(clip(), "swing");
    EXPECT_FALSE(animator->getBool("atkTrigger"));
    frames(25); // the swing (1 s) ends and goes back to idle, and stays there
    EXPECT_EQ(animator->currentStateName(), "idle");
    animator->setBool("atkTrigger", true);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "swing") << "set again, plays again";
}

// The way out of "half" needs two things at once: busy false and half of the clip played. Clearing
// busy early therefore changes nothing until 10 frames of 0.05 s have reached 0.5 s. The "keep" on
// the way in is why busy is still true after it fired.
TEST_F(AnimatorTest, KeptBoolStaysSetAndExitTimeWaitsForItsFraction) {
    frames(1);
    animator->setBool("busy", true);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "half");
    EXPECT_TRUE(animator->getBool("busy"));
    animator->setBool("busy", false);
    frames(9); // 0.45 s into the 1 s clip
    EXPECT_EQ(animator->currentStateName(), "half");
    frames(1); // 0.5 s
    EXPECT_EQ(animator->currentStateName(), "idle");
}

// Both signals are set in the same frame, and only the one that fired, waveNow, is used up. The
// state wave has no transitions of its own, so the atkTrigger left over cannot move it on in the
// next frame.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndDoNotRestartTheirOwnState) {
    frames(1);
    animator->setBool("atkTrigger", true);
    animator->setBool("waveNow", true);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "wave");
    EXPECT_TRUE(animator->getBool("atkTrigger")) << "the state's own transition did not fire";
    // The blend lasts 0.2 s and only one 0.05 s frame has run, so the previous clip is still mixed
    // in.
    EXPECT_TRUE(figure->state()->current(0)->hasFrom) << "crossfades over its duration";
    const TrackEntry* entry = figure->state()->current(0);
    animator->setBool("waveNow", true);
    frames(1);
    // The same entry pointer is taken as the sign that the clip was not started again.
    EXPECT_EQ(figure->state()->current(0), entry) << "no transition to itself";
    EXPECT_TRUE(animator->getBool("waveNow")) << "a transition that did not fire consumes nothing";
}

// The cases run in order on one animator, so each starts from the state the previous one reached;
// the any-state list makes combo2 reachable from combo1. The value 1 fits only "equals 1", while 2
// and 5 both fit "greater than 1". State names are compared because both combo states play the
// clip wave.
TEST_F(AnimatorTest, IntConditionsPickStates) {
    struct Case {
        int combo;
        const char* state;
    };
    const Case cases[] = {{0, "idle"}, {1, "combo1"}, {2, "combo2"}, {5, "combo2"}};
    for (const Case& c : cases) {
        animator->setInteger("ComboNum", c.combo);
        frames(1);
        EXPECT_EQ(animator->currentStateName(), std::string(c.state)) << "ComboNum " << c.combo;
    }
}

// The time scale is the state's speed times the parameter: 2 * 0.5 = 1 with the default, then 2 *
// 1.5 = 3. The second value must take effect while the state goes on playing, without a new
// transition.
TEST_F(AnimatorTest, SpeedParameterScalesTheClip) {
    frames(1);
    animator->setBool("waveNow", true);
    frames(1);
    EXPECT_FLOAT_EQ(figure->state()->current(0)->timeScale, 2.0f * 0.5f);
    animator->setFloat("Speed", 1.5f);
    frames(1);
    EXPECT_FLOAT_EQ(figure->state()->current(0)->timeScale, 3.0f);
}

TEST_F(AnimatorTest, ClipEventCallsTheOperationOnTheAnimatorsObjectAtItsTime) {
    // The counter sits on the root beside the Animator, not on the child with the figure, because
    // the event must reach the Animator's object.
    auto* counter = root->addComponent<HitCounter>();
    counter->figure = figure;
    frames(1);
    animator->setBool("atkTrigger", true);
    // The step of 1/16 s is exact in binary, so clip times add up without rounding: the first one
    // past 0.3 is 5 * 0.0625 = 0.3125. Forty frames are 2.5 s, well past the end of the swing, so
    // a repeated call would show up in the count.
    for (int i = 0; i < 40; ++i) {
        frames(1, 0.0625f);
        const TrackEntry* e = figure->state()->current(0);
        // The name check matters once the swing is over: idle then starts with a small time of its
        // own, when a hit has rightly been recorded.
        if (e->animation->name == "swing" && e->time < 0.3f) {
            EXPECT_TRUE(counter->hits.empty()) << "too early";
        }
    }
    ASSERT_EQ(counter->hits.size(), 1u) << "once per play";
    EXPECT_GE(counter->hits[0], 0.3f);
    EXPECT_LT(counter->hits[0], 0.3f + 0.0625f) << "in the frame that passes 0.3 s of the clip";
}

TEST_F(AnimatorTest, UnknownParameterIsIgnoredAndLoggedOnce) {
    int warnings = 0;
    log::setCapture([&](std::string_view m, bool) {
        // Counts only lines that name the unknown parameter, so whatever the wrong-type call below
        // logs does not affect the total.
        if (m.find("\"Nope\"") != std::string_view::npos) ++warnings;
    });
    animator->setBool("Nope", true);
    animator->setBool("Nope", true);
    animator->setFloat("atkTrigger", 1.0f); // wrong type
    EXPECT_FALSE(animator->getBool("Nope"));
    EXPECT_FALSE(animator->getBool("atkTrigger"));
    EXPECT_EQ(warnings, 1);
}

// One frame is enough to go from the default state to "half", and busy is still true in the dump
// because its condition keeps it. Speed is never set here, so the dump must show the controller's
// default.
TEST_F(AnimatorTest, DumpShowsParametersAndCurrentState) {
    animator->setInteger("ComboNum", 0);
    animator->setBool("busy", true);
    frames(1);
    nlohmann::json dump;
    animator->dumpFields(dump);
    EXPECT_EQ(dump["controllerPath"], "test/controller");
    EXPECT_EQ(dump["currentState"], "half");
    EXPECT_EQ(dump["parameters"]["busy"], true);
    EXPECT_EQ(dump["parameters"]["ComboNum"], 0);
    EXPECT_DOUBLE_EQ(dump["parameters"]["Speed"].get<double>(), 0.5);
}

TEST(AnimatorController, BrokenControllersLogTheirSourceAndPlayNothing) {
    // All are valid JSON with one fault in the content: no layers, an empty layer list, no states,
    // an unknown parameter type, a transition to an undeclared state, a transition with neither
    // condition nor exit time, a condition on an undeclared parameter, "greater" on a bool and
    // "equals" on a float.
    const char* cases[] = {
        R"({})",
        R"({"layers": []})",
        R"({"layers": [{"states": []}]})",
        R"({"parameters": [{"name": "a", "type": "vector"}], "layers": [{"states": [{"name": "s"}]}]})",
        R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "ghost", "exitTime": 1}]}]}]})",
        R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "s"}]}]}]})",
        R"({"layers": [{"states": [{"name": "s"}], "anyState": [{"to": "s", "conditions": [{"parameter": "x"}]}]}]})",
        R"({"parameters": [{"name": "b", "type": "bool"}],
            "layers": [{"states": [{"name": "s"}], "anyState": [{"to": "s",
              "conditions": [{"parameter": "b", "mode": "greater"}]}]}]})",
        R"({"parameters": [{"name": "f", "type": "float"}],
            "layers": [{"states": [{"name": "s"}], "anyState": [{"to": "s",
              "conditions": [{"parameter": "f", "mode": "equals"}]}]}]})",
    };
    for (const char* text : cases) {
        std::vector<std::string> lines;
        log::setQuiet(true);
        log::setCapture([&](std::string_view m, bool) { lines.emplace_back(m); });
        auto c = parseAnimatorController(nlohmann::json::parse(text), "animators/broken");
        // Removed before the checks, because the lambda refers to lines, which ends with this
        // round, and a failing ASSERT leaves the function at once.
        log::setCapture(nullptr);
        // A rejected controller still comes back as an object, an empty one, so the result can be
        // used without a null check.
        EXPECT_TRUE(c->empty()) << text;
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find("animators/broken"), std::string::npos);
    }
}
