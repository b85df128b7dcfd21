// The frame times of the summary line: loads stay out of the frames of play.
#include <gtest/gtest.h>

#include "engine/core/frame_stats.h"

using seven::FrameStats;

TEST(FrameStats, SceneLoadsCountInTheMeanButNotInTheWorstFrameOfPlay) {
    FrameStats s;
    for (double ms : {2.0, 4.0, 3.0})
        s.add(ms, false);
    s.add(300.0, true); // a scene load behind the mask
    EXPECT_EQ(s.frames(), 4);
    EXPECT_DOUBLE_EQ(s.meanMs(), 309.0 / 4);
    EXPECT_DOUBLE_EQ(s.worstMs(), 300.0);
    EXPECT_DOUBLE_EQ(s.worstPlayMs(), 4.0);
    EXPECT_DOUBLE_EQ(s.percentileMs(100), 4.0);
}

TEST(FrameStats, PercentilesAreNearestRankOverTheFramesOfPlay) {
    FrameStats s;
    for (int i = 100; i >= 1; --i) // added out of order
        s.add(i, false);
    s.add(1000.0, true);
    struct Case {
        double p, ms;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{50, 50}, Case{50.5, 51}, Case{99, 99}, Case{100, 100}}) {
        SCOPED_TRACE(c.p);
        EXPECT_DOUBLE_EQ(s.percentileMs(c.p), c.ms);
    }
    FrameStats empty;
    empty.add(50.0, true);
    EXPECT_EQ(empty.worstPlayMs(), 0.0);
    EXPECT_EQ(empty.percentileMs(99), 0.0);
}
