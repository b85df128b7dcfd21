// Timed sequences on the simulated clock.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace seven;

namespace {
class Seqs : public Behaviour {
public:
    const char* typeName() const override { return "Seqs"; }
    std::vector<std::pair<std::string, double>> marks;

    Seq Timed(std::string tag, float seconds) {
        marks.push_back({tag + ">", world().time.time});
        co_await wait(seconds);
        marks.push_back({tag + "<", world().time.time});
    }
    Seq Inner() {
        co_await wait(0.1f);
        marks.push_back({"inner", world().time.time});
    }
    Seq Outer() {
        co_await Inner();
        marks.push_back({"outer", world().time.time});
    }
    Seq Unscaled() {
        co_await waitUnscaled(0.5f);
        marks.push_back({"unscaled", world().time.unscaledTime});
    }
    Seq HideSelf() {
        co_await nextFrame();
        gameObject().setActive(false);
        marks.push_back({"after-hide", 0});
        co_await nextFrame();
        marks.push_back({"never", 0});
    }
};

struct SequenceTest : ::testing::Test {
    void SetUp() override {
        log::setQuiet(true);
        obj = world.createObject("S");
        s = obj->addComponent<Seqs>();
        world.enterScene(obj);
        world.runFrame(kDt);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.runFrame(kDt);
    }
    bool has(const std::string& tag) const {
        for (auto& m : s->marks)
            if (m.first == tag) return true;
        return false;
    }
    static constexpr float kDt = 1.0f / 60.0f;
    World world;
    GameObject* obj = nullptr;
    Seqs* s = nullptr;
};
} // namespace

TEST_F(SequenceTest, FirstStepRunsAtOnce) {
    s->startSequence(s->Timed("a", 0.5f));
    ASSERT_EQ(s->marks.size(), 1u);
    EXPECT_EQ(s->marks[0].first, "a>");
}

TEST_F(SequenceTest, WaitZeroLastsUntilALaterFrame) {
    s->startSequence(s->Timed("z", 0.0f));
    EXPECT_FALSE(has("z<"));
    run(1);
    EXPECT_TRUE(has("z<"));
}

TEST_F(SequenceTest, WaitsInGameTime) {
    s->startSequence(s->Timed("a", 0.5f));
    run(29);
    EXPECT_FALSE(has("a<"));
    run(1);
    EXPECT_TRUE(has("a<"));
}

TEST_F(SequenceTest, RunsOfOneSequenceOverlap) {
    s->startSequence(s->Timed("a", 0.5f));
    run(15);
    s->startSequence(s->Timed("b", 0.5f));
    EXPECT_EQ(world.runningSequences(), 2);
    run(15);
    EXPECT_TRUE(has("a<"));
    EXPECT_FALSE(has("b<"));
    run(15);
    EXPECT_TRUE(has("b<"));
    EXPECT_EQ(world.runningSequences(), 0);
}

TEST_F(SequenceTest, HidingTheObjectStopsItsSequences) {
    s->startSequence(s->Timed("a", 0.5f));
    obj->setActive(false);
    EXPECT_EQ(s->runningSequences(), 0);
    obj->setActive(true);
    run(60);
    EXPECT_FALSE(has("a<"));
}

TEST_F(SequenceTest, ASequenceMayHideItsOwnObject) {
    s->startSequence(s->HideSelf());
    run(3);
    EXPECT_TRUE(has("after-hide"));
    EXPECT_FALSE(has("never"));
    EXPECT_EQ(world.runningSequences(), 0);
}

TEST_F(SequenceTest, RemovalStopsSequences) {
    s->startSequence(s->Timed("a", 0.5f));
    world.destroy(obj);
    EXPECT_EQ(world.runningSequences(), 0);
    run(60);
}

TEST_F(SequenceTest, TimeScaleZeroStopsGameTimeButNotUnscaledWaits) {
    s->startSequence(s->Timed("a", 0.1f));
    s->startSequence(s->Unscaled());
    world.time.timeScale = 0.0f;
    run(60);
    EXPECT_FALSE(has("a<"));
    EXPECT_TRUE(has("unscaled"));
    EXPECT_EQ(world.time.deltaTime, 0.0f);
    world.time.timeScale = 1.0f;
    run(7);
    EXPECT_TRUE(has("a<"));
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndFirst) {
    s->startSequence(s->Outer());
    run(5);
    EXPECT_FALSE(has("inner"));
    run(1);
    ASSERT_TRUE(has("inner"));
    EXPECT_TRUE(has("outer"));
}
