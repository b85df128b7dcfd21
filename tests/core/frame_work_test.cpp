// The tally of costly work per frame and the slowest frames of play the log names.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/frame_work.h"

using namespace seven;
using frame_work::Work;

// Checks the tally that work on any thread adds to and take() hands over and resets, then the
// bounded list that ranks slow frames.
TEST(FrameWork, TakeReturnsTheCountsSinceTheLastTakeFromEveryThread) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "a page built without threads cannot start one";
#endif
    // Drops whatever earlier tests counted, so the totals below start from zero.
    frame_work::take();
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([] {
            for (int k = 0; k < 1000; ++k)
                frame_work::add(Work::Saves);
        });
    for (auto& t : writers)
        t.join();
    frame_work::add(Work::TextPictures, 3);
    frame_work::Tally t = frame_work::take();
    EXPECT_EQ(t.of(Work::Saves), 4000);
    EXPECT_EQ(t.of(Work::TextPictures), 3);
    EXPECT_EQ(t.of(Work::ObjectsMade), 0);
    EXPECT_EQ(t.describe(), "text pictures 3, saves queued 4000");
    EXPECT_EQ(frame_work::take().describe(), "nothing counted");
}

TEST(FrameWork, SlowFramesKeepsTheSlowestFirst) {
    frame_work::SlowFrames slow(3);
    const double times[] = {12, 40, 15, 41, 9, 40.5, 16};
    // The counter gives each frame its number and time: the fourth offered, 41 ms, is frame 4 at 4
    // * 0.5 = 2.00 s, with a draw time of 41 - 1 = 40 ms. With room for three, 40.5 and 40 follow
    // it.
    long long n = 0;
    for (double ms : times)
        slow.offer({++n, n * 0.5, ms, ms - 1, {}});
    ASSERT_EQ(slow.frames().size(), 3u);
    EXPECT_EQ(slow.frames()[0].number, 4);
    EXPECT_EQ(slow.frames()[1].number, 6);
    EXPECT_EQ(slow.frames()[2].number, 2);
    EXPECT_EQ(slow.describe().substr(0, 46), "frame 4 at 2.00 s: 41.0 ms (draw 40.0 ms; noth");
    EXPECT_EQ(frame_work::SlowFrames(2).describe(), "none");
}
