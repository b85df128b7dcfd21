/*
 * Turns replay text into timed events and plays them into a real InputSystem. The parsing tests
 * look at the event list and the captured log messages. The playback tests step a simulated clock
 * with runUntil, which applies due events and then begins the frame, so an event can be read in
 * the step that applied it. Clicks and taps also reach callbacks, which the fixture collects in
 * vectors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/scripted_input.h"

using namespace seven;
using namespace seven::input;

namespace {

class ScriptedInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        // The lambda holds a pointer to this fixture, so TearDown must unset it before the fixture
        // is destroyed.
        log::setCapture([this](std::string_view m, bool) { logs.emplace_back(m); });
    }
    void TearDown() override {
        log::setCapture(nullptr);
        log::setQuiet(false);
    }
    /// Runs frames of 1/60 s up to `seconds`, applying the script before each frame.
    void runUntil(ScriptedInput& s, double seconds) {
        // The clock carries on between calls, so a later call runs just the extra frames. The 1e-9
        // margin prevents one frame too many when the summed steps fall a hair short of the
        // target.
        while (now + 1e-9 < seconds) {
            now += 1.0f / 60.0f;
            // apply must come before beginFrame: it queues writes that beginFrame makes readable.
            // The other way round, each event would show up one frame late.
            s.apply(
                now, in, [&](const std::string& n) { clicks.push_back(n); },
                [&](Vec2 p) { taps.push_back(p); });
            in.beginFrame(now);
        }
    }
    InputSystem in;
    std::vector<std::string> logs, clicks;
    std::vector<Vec2> taps;
    double now = 0.0;
};

TEST_F(ScriptedInputTest, ParsesEveryCommandAndSkipsCommentsAndBlanks) {
    auto s = ScriptedInput::parse("# a replay\n"
                                  "\n"
                                  "0.5 press <Keyboard>/space   # fire\n"
                                  "0.6 release <Keyboard>/space\n"
                                  "1 set <Gamepad>/leftStick 0.5 -1\n"
                                  "1 set <Gamepad>/rightTrigger 0.75\n"
                                  "2 click Play Button\n"
                                  "2.5 tap 0.25 0.75\n");
    ASSERT_EQ(s.events().size(), 6u);
    EXPECT_TRUE(logs.empty());
    const auto& e = s.events();
    EXPECT_EQ(e[0].kind, ScriptedEvent::Kind::Press);
    EXPECT_EQ(e[0].target, "<Keyboard>/space");
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[2].kind, ScriptedEvent::Kind::Set);
    EXPECT_TRUE(e[2].twoValues);
    EXPECT_EQ(e[2].value, (Vec2{0.5f, -1.0f}));
    EXPECT_FALSE(e[3].twoValues);
    EXPECT_EQ(e[4].kind, ScriptedEvent::Kind::Click);
    // A click takes the rest of the line as its name, inner space included, whereas press rejects
    // a second word.
    EXPECT_EQ(e[4].target, "Play Button");
    EXPECT_EQ(e[5].kind, ScriptedEvent::Kind::Tap);
    EXPECT_EQ(e[5].value, (Vec2{0.25f, 0.75f}));
}

TEST_F(ScriptedInputTest, MalformedLinesAreLoggedWithTheirNumberAndSkipped) {
    const char* bad[] = {"x press <Keyboard>/a",
                         "1",
                         "1 jump",
                         "1 press",
                         "1 press a b",
                         "1 set <Gamepad>/leftStick",
                         "1 set <Gamepad>/leftStick one",
                         "1 tap 0.5",
                         "1 click",
                         "-1 press <Keyboard>/a"};
    std::string text = "0 press <Keyboard>/a\n";
    for (const char* b : bad)
        text += std::string(b) + "\n";
    auto s = ScriptedInput::parse(text);
    EXPECT_EQ(s.events().size(), 1u);
    // Exactly one message per bad line, in file order, is what lets the loop below match logs[i]
    // to bad[i].
    ASSERT_EQ(logs.size(), std::size(bad));
    for (size_t i = 0; i < logs.size(); ++i)
        EXPECT_NE(logs[i].find("line " + std::to_string(i + 2) + ":"), std::string::npos) << logs[i];
}

TEST_F(ScriptedInputTest, UnsortedTimesAreSortedKeepingFileOrderForTies) {
    auto s = ScriptedInput::parse("2 press <Keyboard>/b\n1 press <Keyboard>/a\n2 release <Keyboard>/b\n"
                                  "1 release <Keyboard>/a\n");
    std::vector<int> lines;
    for (auto& e : s.events())
        lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(ScriptedInputTest, EventsLandInTheFirstFrameAtOrAfterTheirTime) {
    auto s = ScriptedInput::parse("1 press <Keyboard>/space\n1.01 release <Keyboard>/space\n");
    // Frame 59 is at about 0.983 s, just before the press is due. Frame 60 reaches 1 s, and frame
    // 61, at about 1.017 s, is the first past 1.01 s.
    runUntil(s, 59.0 / 60.0);
    EXPECT_FALSE(in.isPressed("<Keyboard>/space"));
    runUntil(s, 1.0);
    EXPECT_TRUE(in.wasPressedThisFrame("<Keyboard>/space")) << "frame 60 is at 1 s";
    runUntil(s, 61.0 / 60.0);
    EXPECT_TRUE(in.wasReleasedThisFrame("<Keyboard>/space")) << "1.01 s falls in frame 61";
    EXPECT_TRUE(s.finished());
}

TEST_F(ScriptedInputTest, ClickAndTapReachTheirHandlersAndTapHoldsOneFrame) {
    auto s = ScriptedInput::parse("0.1 click Chest\n0.1 tap 0.5 0.25\n");
    runUntil(s, 0.1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Chest"}));
    ASSERT_EQ(taps.size(), 1u);
    // A tap writes to touch0 as well as calling its handler.
    EXPECT_TRUE(in.isPressed("<Touchscreen>/touch0/press"));
    EXPECT_EQ(in.resolve("<Touchscreen>/touch0/position").at(0)->readVec2(), (Vec2{0.5f, 0.25f}));
    // Both events have been handed out, but the tap still owes its release in the next frame, so
    // the script is not finished yet.
    EXPECT_FALSE(s.finished());
    runUntil(s, 0.1 + 1.0 / 60.0);
    EXPECT_TRUE(in.wasReleasedThisFrame("<Touchscreen>/touch0/press"));
    EXPECT_TRUE(s.finished());
}

TEST_F(ScriptedInputTest, MissingFileGivesNothing) {
    // A file that cannot be opened gives an empty optional and one log message.
    EXPECT_FALSE(ScriptedInput::load("/nonexistent/replay.txt").has_value());
    EXPECT_EQ(logs.size(), 1u);
}

} // namespace
