// Timed sequences on the simulated clock.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {
// Runs coroutine sequences on a world stepped by hand and checks when they resume, how they end
// and what their clean-up does. The behaviour below supplies the sequences, which leave marks as
// they pass each step; the fixture owns the world, advances it in frames of 1/60 s and searches
// the marks. Tests start a sequence, run a number of frames, perhaps hide, stop or destroy
// something, and then compare marks, handles and the count of running sequences. A mark called
// "never" stands after a wait that an aborted sequence must not get past.
class Seqs : public Behaviour {
  public:
    const char* typeName() const override { return "Seqs"; }
    // Tag and clock reading for each step reached, in order; steps whose time doesn't matter store
    // 0.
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
        // Hiding the object aborts this sequence while it is executing. The code still runs on to
        // the next co_await, so "after-hide" is recorded and "never" is not.
        gameObject().setActive(false);
        marks.push_back({"after-hide", 0});
        co_await nextFrame();
        marks.push_back({"never", 0});
    }
    Seq Instant() {
        marks.push_back({"instant", 0});
        // Makes this a coroutine although it never waits, so it is over before startSequence()
        // returns.
        co_return;
    }

    // A busy count held by a clean-up, as game code keeps a flag (`count` may point outside,
    // for tests that free the behaviour).
    int busy = 0;
    int* count = &busy;
    Seq Busy(float seconds) {
        ++*count;
        // The clean-up runs when the coroutine's locals are destroyed, whether it ran out or was
        // stopped. It reaches the counter through `this`, so the behaviour must still exist at
        // that moment.
        Cleanup done([this] { --*count; });
        co_await wait(seconds);
    }
    Seq BusyInside(float seconds) {
        // Delays the nested sequence to a later frame, so the count rises there and not inside
        // startSequence().
        co_await wait(0.0f);
        co_await Busy(seconds);
        marks.push_back({"outer-end", 0});
    }
    // Stops itself through its own handle: aborted at once, its code runs on to the next wait.
    SeqHandle self;
    Seq StopSelf() {
        Cleanup done([this] { marks.push_back({"stop-self-cleanup", 0}); });
        // Lets startSequence() return first, so the caller can store the handle in `self` before
        // the next line uses it.
        co_await nextFrame();
        self.stop();
        marks.push_back({self.aborted() ? "aborted-at-once" : "still-running", 0});
        co_await nextFrame();
        marks.push_back({"never", 0});
    }
    // A clean-up that hides another object, whose own sequences then stop too.
    GameObject* other = nullptr;
    Seq HidesOtherWhenStopped() {
        Cleanup done([this] {
            if (other) other->setActive(false);
        });
        co_await wait(10.0f);
    }
    // Starts a sequence on another behaviour whose first step hides this one's object while
    // this sequence is still running (it is on the stack).
    Seqs* peer = nullptr;
    Seq StartsPeerThatHidesMe() {
        co_await nextFrame();
        // The peer's sequence runs its first step inside this call, so this object is already
        // hidden when the next line executes. The peer owns that sequence, so hiding this object
        // doesn't stop it.
        peer->startSequence(peer->HideObject(&gameObject()));
        marks.push_back({"after-peer", 0});
        co_await nextFrame();
        marks.push_back({"never", 0});
    }
    Seq HideObject(GameObject* o) {
        o->setActive(false);
        co_await nextFrame();
    }
    Seq TwoWaits(std::string tag, float first, float second) {
        co_await wait(first);
        co_await wait(second);
        marks.push_back({tag, 0});
    }
};

struct SequenceTest : ::testing::Test {
    void SetUp() override {
        log::setQuiet(true);
        obj = world.createObject("S");
        s = obj->addComponent<Seqs>();
        world.enterScene(obj);
        // One frame passes before the test body, so the object is past its first frame when
        // sequences are started.
        world.runFrame(kDt);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.runFrame(kDt);
    }
    bool has(const std::string& tag) const {
        for (auto& m : s->marks)
            if (m.first == tag) return true;
        return false;
    }
    static constexpr float kDt = 1.0f / 60.0f;
    test::TestWorld world;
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
    // At 1/60 s a frame, 29 frames make about 0.483 s, short of the wait, and the 30th reaches 0.5
    // s.
    run(29);
    EXPECT_FALSE(has("a<"));
    run(1);
    EXPECT_TRUE(has("a<"));
}

TEST_F(SequenceTest, RunsOfOneSequenceOverlap) {
    s->startSequence(s->Timed("a", 0.5f));
    // "a" is due after frame 30. "b" starts after frame 15, so it is due after frame 45, and the
    // two overlap for 15 frames.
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
    // Showing the object again must not revive a sequence that hiding it stopped.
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
    // Only checks that the frames after the removal run through. The marks can't be read here,
    // since they belong to the removed behaviour.
    run(60);
}

TEST_F(SequenceTest, TimeScaleZeroStopsGameTimeButNotUnscaledWaits) {
    s->startSequence(s->Timed("a", 0.1f));
    s->startSequence(s->Unscaled());
    world.time.timeScale = 0.0f;
    // 60 frames are 1 s of unscaled time, enough for the 0.5 s unscaled wait, while game time
    // stands still. After the scale is back at 1, 7 frames give about 0.117 s and end the 0.1 s
    // wait.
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
    // The inner wait of 0.1 s takes 6 frames. The outer sequence goes on in the same frame in
    // which the inner one ends.
    run(5);
    EXPECT_FALSE(has("inner"));
    run(1);
    ASSERT_TRUE(has("inner"));
    EXPECT_TRUE(has("outer"));
}

TEST_F(SequenceTest, HandleTellsHowTheSequenceEnded) {
    // One way for a sequence to end. `begin` is a function, so the sequence starts when its row is
    // reached and not while the table is built.
    struct Case {
        const char* what;
        std::function<SeqHandle()> begin;
        SeqState before; // right after starting
        std::function<void(SeqHandle&)> act;
        SeqState after; // after acting and 60 more frames
    };
    auto none = [](SeqHandle&) {};
    const Case cases[] = {
        {"runs to its end", [&] { return s->startSequence(s->Timed("a", 0.5f)); }, SeqState::Running, none,
         SeqState::Finished},
        {"ends in its first step", [&] { return s->startSequence(s->Instant()); }, SeqState::Finished, none,
         SeqState::Finished},
        {"stopped", [&] { return s->startSequence(s->Timed("a", 0.5f)); }, SeqState::Running,
         [](SeqHandle& h) { h.stop(); }, SeqState::Aborted},
        {"owner hidden", [&] { return s->startSequence(s->Timed("a", 0.5f)); }, SeqState::Running,
         [&](SeqHandle&) {
             // Hiding is what aborts the sequence; the object is shown again so that the next row
             // can start one on it.
             obj->setActive(false);
             obj->setActive(true);
         },
         SeqState::Aborted},
        {"owner's sequences all stopped", [&] { return s->startSequence(s->Timed("a", 0.5f)); },
         SeqState::Running, [&](SeqHandle&) { s->stopAllSequences(); }, SeqState::Aborted},
        {"started on a hidden object",
         [&] {
             // A sequence started on a hidden object comes back already aborted, and showing the
             // object afterwards doesn't set it going.
             obj->setActive(false);
             SeqHandle h = s->startSequence(s->Timed("a", 0.5f));
             obj->setActive(true);
             return h;
         },
         SeqState::Aborted, none, SeqState::Aborted},
        {"empty", [] { return SeqHandle{}; }, SeqState::None, none, SeqState::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeqHandle h = c.begin();
        EXPECT_EQ(h.state(), c.before);
        c.act(h);
        // Copied before the frames run, so in the first row the copy is still Running and must
        // follow the change to Finished.
        SeqHandle copy = h;
        run(60);
        EXPECT_EQ(h.state(), c.after);
        EXPECT_EQ(copy.state(), c.after) << "copies share the state";
        EXPECT_EQ(h.running(), false);
        h.stop(); // an ended sequence ignores it
        EXPECT_EQ(h.state(), c.after);
        EXPECT_EQ(world.runningSequences(), 0);
        s->marks.clear();
    }
}

TEST_F(SequenceTest, StoppingOneRunLeavesTheOthers) {
    SeqHandle a = s->startSequence(s->Timed("a", 0.5f));
    SeqHandle b = s->startSequence(s->Timed("b", 0.5f));
    a.stop();
    EXPECT_TRUE(a.aborted());
    EXPECT_TRUE(b.running());
    EXPECT_EQ(s->runningSequences(), 1);
    run(30);
    EXPECT_FALSE(has("a<"));
    EXPECT_TRUE(has("b<"));
    EXPECT_TRUE(b.finished());
}

TEST_F(SequenceTest, CleanupRunsAtTheEndAndAtOnceWhenStopped) {
    // `nested` puts the clean-up in a sequence awaited by another one, so stopping the outer must
    // also release the inner. `framesBeforeCut` counts only when `cut` is set.
    struct Case {
        const char* what;
        bool nested;
        std::function<void(SeqHandle&)> cut; // empty: let it run out
        int framesBeforeCut;
    };
    const Case cases[] = {
        {"runs out", false, nullptr, 0},
        {"runs out nested", true, nullptr, 0},
        {"stopped by its handle", false, [](SeqHandle& h) { h.stop(); }, 10},
        {"owner hidden", false, [&](SeqHandle&) { obj->setActive(false); }, 10},
        {"owner hidden while nested", true, [&](SeqHandle&) { obj->setActive(false); }, 10},
        {"owner removed", false, [&](SeqHandle&) { world.destroy(obj); }, 10},
        {"world cleared", true, [&](SeqHandle&) { world.clear(); }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new object, since some rows destroy theirs. Storing it in the fixture's
        // members lets the lambdas above act on the current one.
        obj = world.createObject("S");
        s = obj->addComponent<Seqs>();
        world.enterScene(obj);
        // Kept outside the behaviour, so it can still be read after the owner is removed or the
        // world cleared.
        int busy = 0;
        s->count = &busy;
        SeqHandle h = s->startSequence(c.nested ? s->BusyInside(0.5f) : s->Busy(0.5f));
        // The nested form first has to get past its zero wait before the count goes up.
        run(c.nested ? 2 : 1);
        ASSERT_EQ(busy, 1);
        if (!c.cut) {
            // The 0.5 s wait has begun by now in both forms, so 30 more frames cover it.
            run(30);
            EXPECT_EQ(busy, 0) << "let go at its end";
            EXPECT_TRUE(h.finished());
            EXPECT_EQ(has("outer-end"), c.nested);
        } else {
            run(c.framesBeforeCut);
            c.cut(h);
            EXPECT_EQ(busy, 0) << "let go at once";
            EXPECT_TRUE(h.aborted());
            EXPECT_EQ(world.runningSequences(), 0);
        }
        world.clear();
        run(1);
    }
}

TEST_F(SequenceTest, ASequenceMayStopItselfThroughItsHandle) {
    // The handle is stored while the sequence rests in its first wait; the next frame uses it.
    s->self = s->startSequence(s->StopSelf());
    run(1);
    EXPECT_TRUE(has("aborted-at-once"));
    EXPECT_TRUE(has("stop-self-cleanup")) << "freed at the wait after the stop";
    EXPECT_TRUE(s->self.aborted());
    run(3);
    EXPECT_FALSE(has("never"));
    EXPECT_EQ(world.runningSequences(), 0);
}

TEST_F(SequenceTest, HandlesOutliveTheirOwnerAndTheirWorld) {
    SeqHandle h = s->startSequence(s->Timed("a", 0.5f));
    world.destroy(obj);
    run(2); // the owner's memory is gone
    EXPECT_TRUE(h.aborted());
    h.stop();

    SeqHandle fromGone;
    {
        // The inner scope ends the world while the sequence still has most of its 5 s to wait, so
        // only the world's end can have aborted it.
        test::TestWorld other;
        GameObject* o = other.createObject("O");
        auto* b = o->addComponent<Seqs>();
        other.enterScene(o);
        fromGone = b->startSequence(b->Busy(5.0f));
        EXPECT_TRUE(fromGone.running());
    }
    EXPECT_TRUE(fromGone.aborted());
    fromGone.stop();
}

// Stopping runs clean-up code that may itself hide objects and start or stop sequences; the
// world's list of sequences stays sound throughout (the sanitizers check the memory).
TEST_F(SequenceTest, CleanupMayHideOtherObjectsWhoseSequencesStopToo) {
    GameObject* o2 = world.createObject("T");
    auto* t = o2->addComponent<Seqs>();
    world.enterScene(o2);
    run(1);
    SeqHandle theirs = t->startSequence(t->Busy(5.0f));
    s->other = o2;
    SeqHandle mine = s->startSequence(s->HidesOtherWhenStopped());
    SeqHandle more = s->startSequence(s->Busy(5.0f));
    // Stopping `mine` runs its clean-up, which hides the other object and so stops `theirs` while
    // this object's sequences are still being stopped. `more` must be reached all the same.
    obj->setActive(false);
    EXPECT_TRUE(mine.aborted());
    EXPECT_TRUE(more.aborted());
    EXPECT_TRUE(theirs.aborted());
    EXPECT_FALSE(o2->activeSelf());
    // Zero means each clean-up ran exactly once: a skipped one would leave 1, a repeated one -1.
    EXPECT_EQ(t->busy, 0);
    EXPECT_EQ(s->busy, 0);
    EXPECT_EQ(world.runningSequences(), 0);
}

TEST_F(SequenceTest, ASequenceHiddenWhileAnotherItStartedRunsIsFreedAtItsWait) {
    GameObject* o2 = world.createObject("T");
    auto* t = o2->addComponent<Seqs>();
    world.enterScene(o2);
    run(1);
    s->peer = t;
    SeqHandle h = s->startSequence(s->StartsPeerThatHidesMe());
    // In this frame the sequence resumes, starts the peer's, is aborted by it and still records
    // "after-peer" before its next wait.
    run(1);
    EXPECT_TRUE(has("after-peer")) << "runs on to its wait";
    EXPECT_TRUE(h.aborted());
    run(3);
    EXPECT_FALSE(has("never"));
}

// Step 6 resumes due sequences in the order they were started, not in the order their
// current waits began: here B began its wait first, but A was started first.
TEST_F(SequenceTest, DueSequencesResumeInTheOrderTheyWereStarted) {
    s->startSequence(s->TwoWaits("A", 0.25f, 0.125f)); // its last wait begins at +0.25
    s->startSequence(s->TwoWaits("B", 0.0f, 0.25f));   // its last wait begins at +0.125
    // In steps of 0.125 s, A passes its first wait in frame 2 and B in frame 1. Their second waits
    // then both end at +0.375, in frame 3.
    for (int i = 0; i < 3; ++i)
        world.runFrame(0.125f);
    ASSERT_EQ(s->marks.size(), 2u) << "both are due in the same frame";
    EXPECT_EQ(s->marks[0].first, "A");
    EXPECT_EQ(s->marks[1].first, "B");
}
