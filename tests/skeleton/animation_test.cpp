/*
 * Checks how animation clips become poses. Keys are sampled first; then setAnimation puts a clip
 * on a track, update moves its time and fires the events passed, and apply writes the result into
 * a Skeleton. A pose is read back only after both update and apply. The numbers build on shared
 * figure data, where the arm rests at -90 degrees and the head at 10.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/animation_state.h"
#include "tests/skeleton/test_figures.h"

using namespace seven;

TEST(AnimationClip, SamplesKeysWithTheirEasing) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Keys 0 -> 100 over one second; the ease of the first key shapes the way.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 25.0f},      {Ease::EaseIn, 0.5f, 25.0f},    {Ease::EaseOut, 0.5f, 75.0f},
        {Ease::EaseInOut, 0.25f, 15.625f}, {Ease::EaseInOut, 0.5f, 50.0f}, {Ease::Stepped, 0.99f, 0.0f},
        {Ease::Linear, -1.0f, 0.0f},       {Ease::Linear, 2.0f, 100.0f},
    };
    // EaseIn is t squared, EaseOut its mirror, and EaseInOut fits 3t^2 - 2t^3: at 0.25 that is
    // 0.1875 - 0.03125 = 0.15625. Times outside the keys take the nearest key's value, not the -5
    // fallback.
    for (const Case& c : cases) {
        std::vector<FloatKey> keys{{0.0f, 0.0f, c.ease}, {1.0f, 100.0f, Ease::Linear}};
        EXPECT_NEAR(sampleKeys(keys, c.t, -5.0f), c.expected, 1e-3f)
            << "ease " << int(c.ease) << " at " << c.t;
    }
    EXPECT_FLOAT_EQ(sampleKeys(std::vector<FloatKey>{}, 0.5f, -5.0f), -5.0f);
}

TEST(AnimationClip, BoneKeysAreRelativeToSetupAndSlotKeysSwitchAttachments) {
    auto d = testfig::data();
    Skeleton sk(d);
    AnimationState st(d);
    st.setAnimation(0, "swing", false);
    st.update(0.2f);
    st.apply(sk);
    const Bone* arm = sk.findBone("arm");
    // easeIn from 0 to 100 over 0.4 s: at half way a quarter, added to the setup -90.
    EXPECT_NEAR(arm->pose.rotation, -90.0f + 25.0f, 1e-3f);
    // The x offset is 0.2 at the clip's end, so a fifth of the way in it is 0.04.
    EXPECT_NEAR(arm->pose.x, 0.3f + 0.04f, 1e-4f);
    EXPECT_NEAR(arm->pose.scaleX, 2.0f * 0.9f, 1e-4f) << "scale multiplies the setup";
    EXPECT_NEAR(arm->pose.scaleY, 1.2f, 1e-4f);
    EXPECT_EQ(sk.findSlot("weapon")->attachmentName, "weapon");
    EXPECT_NEAR(sk.findSlot("weapon")->color.r, 0.8f, 1e-4f);

    st.update(0.4f); // 0.6 s: past the null attachment key
    st.apply(sk);
    EXPECT_EQ(sk.findSlot("weapon")->attachmentName, "");
    EXPECT_FLOAT_EQ(sk.findBone("head")->pose.rotation, 10.0f) << "unkeyed bones stay at setup";
}

TEST(AnimationState, NonLoopingClipHoldsItsLastFrameAndLoopingWraps) {
    auto d = testfig::data();
    Skeleton sk(d);
    AnimationState st(d);
    TrackEntry* e = st.setAnimation(0, "swing", false);
    // Three seconds into a one-second clip, the time stops at 1.0 and x keeps its last offset: 0.3
    // + 0.2.
    st.update(3.0f);
    EXPECT_TRUE(e->complete());
    EXPECT_FLOAT_EQ(e->clipTime(), 1.0f);
    st.apply(sk);
    EXPECT_NEAR(sk.findBone("arm")->pose.x, 0.5f, 1e-4f);

    e = st.setAnimation(0, "idle", true);
    // The new entry starts from zero, not from the 3 s already played. clipTime wraps, while
    // normalizedTime keeps the finished loops in its whole part.
    st.update(1.25f);
    EXPECT_NEAR(e->clipTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(e->normalizedTime(), 1.25f, 1e-5f);
}

TEST(AnimationState, CrossfadeBlendsOldAndNewByMixWeight) {
    auto d = testfig::data();
    Skeleton sk(d);
    AnimationState st(d);
    st.setAnimation(0, "wave", true); // arm +50 throughout
    st.update(0.1f);
    TrackEntry* e = st.setAnimation(0, "swing", false, 0.4f);
    ASSERT_TRUE(e->hasFrom);

    struct Step {
        float dt;
        float weight;
    };
    // swing's arm rotation reaches +100 at 0.4 s with easeIn; sample its own value at each time.
    const Step steps[] = {{0.1f, 0.25f}, {0.1f, 0.5f}, {0.1f, 0.75f}};
    float clip = 0.0f;
    for (const Step& s : steps) {
        st.update(s.dt);
        clip += s.dt;
        st.apply(sk);
        EXPECT_NEAR(e->mixWeight(), s.weight, 1e-4f);
        // First step: 100 * 0.25 * 0.25 = 6.25, and lerp(50, 6.25, 0.25) = 39.0625, so the arm
        // stands at -50.9375. Each apply has to start from the setup pose, or the rounds would add
        // up.
        float swing = 100.0f * (clip / 0.4f) * (clip / 0.4f);
        EXPECT_NEAR(sk.findBone("arm")->pose.rotation, -90.0f + lerp(50.0f, swing, s.weight), 1e-3f);
    }
    // The clip is now at 0.5 s, past both the mix and the 0.4 s rotation key, so swing's full +100
    // is left.
    st.update(0.2f);
    EXPECT_FALSE(e->hasFrom) << "mix over";
    st.apply(sk);
    EXPECT_NEAR(sk.findBone("arm")->pose.rotation, -90.0f + 100.0f, 1e-3f);
}

TEST(AnimationState, UnknownClipChangesNothing) {
    auto d = testfig::data();
    AnimationState st(d);
    TrackEntry* idle = st.setAnimation(0, "idle", true);
    EXPECT_EQ(st.setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(st.current(0), idle);
}

namespace {
struct EventLog {
    std::vector<std::string> names;
    // The callback keeps a pointer to this log, so the log must stay in place as long as st can
    // fire.
    void attach(AnimationState& st) {
        st.onEvent = [this](const FiredEvent& f) { names.push_back(f.event->name); };
    }
};
} // namespace

TEST(AnimationState, EventsFireOnceAtTheirTimeEvenWhenAFrameStepsOverThem) {
    auto d = testfig::data();
    struct Case {
        float frame;
        std::vector<int> firstFrameOf; // frame index in which Start, HitTarget, End fire
    };
    const Case cases[] = {
        {0.125f, {0, 2, 7}}, // 0.3 s is passed in the third frame, 1.0 reached in the eighth
        {0.25f, {0, 1, 3}},
        {0.7f, {0, 0, 1}},
        {5.0f, {0, 0, 0}}, // one frame passes the whole clip
    };
    for (const Case& c : cases) {
        AnimationState st(d);
        std::vector<std::pair<std::string, int>> fired;
        int frame = 0;
        st.onEvent = [&](const FiredEvent& f) { fired.emplace_back(f.event->name, frame); };
        st.setAnimation(0, "swing", false);
        // The callback reads frame by reference, so it must be the loop's own counter. Twenty
        // frames run past the clip's end (2.5 s even at 0.125), which shows that a finished clip
        // does not fire again.
        for (frame = 0; frame < 20; ++frame)
            st.update(c.frame);
        ASSERT_EQ(fired.size(), 3u) << "frame " << c.frame;
        const char* order[] = {"Start", "HitTarget", "End"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(fired[i].first, order[i]);
            EXPECT_EQ(fired[i].second, c.firstFrameOf[i]) << order[i] << " with frame " << c.frame;
        }
    }
}

TEST(AnimationState, LoopingClipFiresItsEventsEveryLoopAndCarriesValues) {
    auto d = testfig::data();
    AnimationState st(d);
    EventLog log;
    log.attach(st);
    st.setAnimation(0, "idle", true); // Blink at 0.5 of a 1 s loop
    // Blink falls at 0.5, 1.5 and 2.5 s; the nearest is half a second from 3 s, so rounding in the
    // sums cannot change the count.
    for (int i = 0; i < 10; ++i)
        st.update(0.3f); // 3 s: loops 0, 1, 2
    EXPECT_EQ(log.names.size(), 3u);
    st.update(3.0f); // one frame over three more loops
    EXPECT_EQ(log.names.size(), 6u);

    AnimationState swing(d);
    int value = 0;
    std::string text;
    swing.onEvent = [&](const FiredEvent& f) {
        if (f.event->name == "HitTarget") {
            value = f.event->intValue;
            text = f.event->stringValue;
        }
    };
    swing.setAnimation(0, "swing", false);
    swing.update(0.5f);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(text, "x");
}

TEST(AnimationState, ListenerThatChangesTheClipStopsTheOldClipsEvents) {
    auto d = testfig::data();
    AnimationState st(d);
    EventLog log;
    st.onEvent = [&](const FiredEvent& f) {
        log.names.push_back(f.event->name);
        if (f.event->name == "Start") st.setAnimation(0, "idle", true);
    };
    st.setAnimation(0, "swing", false);
    st.update(2.0f);
    // The 2 s frame also reaches HitTarget and End, but swing is replaced while Start is being
    // handled. idle's Blink at 0.5 s stays silent too, so the new clip is not run through the rest
    // of that frame.
    EXPECT_EQ(log.names, std::vector<std::string>{"Start"});
    ASSERT_NE(st.current(0), nullptr);
    EXPECT_EQ(st.current(0)->animation->name, "idle");
}

TEST(AnimationState, HigherTrackOverridesOnlyWhatItKeys) {
    auto d = testfig::data();
    Skeleton sk(d);
    AnimationState st(d);
    st.setAnimation(0, "idle", true);
    st.setAnimation(1, "wave", true);
    st.update(0.5f);
    st.apply(sk);
    // wave's +50 wins on the arm: -90 + 50. It has no key for the head, so idle's +10 stays there.
    EXPECT_NEAR(sk.findBone("arm")->pose.rotation, -40.0f, 1e-3f);
    EXPECT_NEAR(sk.findBone("head")->pose.rotation, 10.0f + 10.0f, 1e-3f) << "track 0 still drives the head";
}
