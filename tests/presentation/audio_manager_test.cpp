// The sound player on the simulated clock. Starts are counted through the trace hook.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "presentation/audio_manager.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

struct Start {
    double time;
    std::string object, clip;
};

struct AudioManagerTest : ::testing::Test {
    test::TestWorld world;
    std::vector<Start> starts;
    std::vector<std::string> warnings;
    GameObject* obj = nullptr;
    AudioManager* am = nullptr;
    float dt = 0.01f;

    void SetUp() override {
        log::setQuiet(true);
        // Warnings alone are kept, so a test can demand that there are none or exactly one. The
        // lambda captures this, which is why TearDown has to take it out again.
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
        world.context().soundStarted = [this](const std::string& o, const std::string& c) {
            starts.push_back({world.time.time, o, c});
        };
        clips::clear();
        // Silent clips of 0.05 s, five frames at the default step, so a playback ends soon after
        // it starts.
        for (const char* n : {"c0", "c1", "c2"})
            clips::add(n, synth::silence(0.05));
    }
    void TearDown() override {
        // The world is emptied while the log capture and the clips are still in place.
        world.clear();
        log::setCapture(nullptr);
        clips::clear();
    }
    // A sound object with its source; `setup` sets the scene fields before it enters the scene.
    template <class F> void make(F setup) {
        obj = world.createObject("Sound");
        obj->addComponent<AudioSource>();
        am = obj->addComponent<AudioManager>();
        am->audioClips = {"c0"};
        // Runs after the default clip list is set, so it can overwrite it, and before the object
        // enters the scene. The one frame that follows already lets a looping player begin its
        // first cycle.
        setup(*am);
        world.enterScene(obj);
        world.runFrame(dt);
    }
    void make() {
        make([](AudioManager&) {});
    }
    void run(double seconds) {
        // Adding a half rounds to the nearest whole frame, as the quotient can land just under a
        // whole number and would lose a frame when cut.
        const int n = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < n; ++i)
            world.runFrame(dt);
    }
};

} // namespace

TEST_F(AudioManagerTest, OnePlayGivesOneStartAfterTheDelay) {
    struct Case {
        float delay, dt;
    } cases[] = {{0.5f, 0.01f}, {0.25f, 1.0f / 60.0f}, {1.0f, 0.05f}, {0.3f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " dt " << c.dt);
        starts.clear();
        world.clear();
        dt = c.dt;
        make([&](AudioManager& m) { m.delay = c.delay; });
        const double called = world.time.time;
        am->Play();
        EXPECT_TRUE(am->isAudioPlaying);
        // Stops two frames short of the delay: with 0.5 s and 0.01 s steps, after 48 frames, where
        // no start may have come yet.
        run(c.delay - 2 * c.dt);
        EXPECT_TRUE(starts.empty());
        run(3.0);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_GE(starts[0].time, called + c.delay - 1e-6);
        // At most one frame late: a 0.5 s delay at 0.01 s steps must start between 0.50 and 0.51 s
        // after the call.
        EXPECT_LE(starts[0].time, called + c.delay + c.dt + 1e-6);
        EXPECT_EQ(starts[0].object, "Sound");
        EXPECT_EQ(starts[0].clip, "c0");
        EXPECT_FALSE(am->isAudioPlaying);
        EXPECT_EQ(am->runningSequences(), 0);
    }
}

TEST_F(AudioManagerTest, DelayZeroStartsInALaterFrame) {
    make();
    am->Play();
    // Play only sets the sequence going; the source starts when the next frame runs it.
    EXPECT_TRUE(starts.empty());
    world.runFrame(dt);
    EXPECT_EQ(starts.size(), 1u);
    run(1.0);
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(AudioManagerTest, EachPlayStartsItsOwnSequence) {
    make([](AudioManager& m) { m.delay = 0.3f; });
    const double t0 = world.time.time;
    am->Play();
    run(0.1);
    am->Play(); // busy, but a second sequence starts anyway
    EXPECT_EQ(am->runningSequences(), 2);
    run(1.0);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0].time, t0 + 0.3, dt + 1e-6);
    // Called 0.1 s later with the same 0.3 s delay, hence 0.4. The second call neither cancels nor
    // restarts the first wait.
    EXPECT_NEAR(starts[1].time, t0 + 0.4, dt + 1e-6);
}

TEST_F(AudioManagerTest, LoopRepeatsEveryDelayPlusLoopDelayWithAFreshDraw) {
    make([](AudioManager& m) {
        m.isLoop = true;
        m.delay = 0.2f;
        m.loopDelay = 0.5f;
        m.audioClips = {"c0", "c1", "c2"};
    });
    int most = 0;
    // 3000 frames are 30 s; at 0.2 + 0.5 = 0.7 s per cycle that makes about 42 starts, enough to
    // ask for 40 and to expect each of the three clips to be drawn.
    for (int i = 0; i < 3000; ++i) {
        world.runFrame(dt);
        most = std::max(most, am->runningSequences());
    }
    EXPECT_EQ(most, 1);
    ASSERT_GE(starts.size(), 40u);
    // The first cycle begins on the first frame.
    EXPECT_LE(starts[0].time, 0.2 + 2 * dt + 1e-6);
    std::set<std::string> heard;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        heard.insert(starts[i].clip);
        if (i > 0) {
            EXPECT_NEAR(starts[i].time - starts[i - 1].time, 0.7, dt + 1e-6) << i;
        }
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(AudioManagerTest, SettingLoopWhileIdleStartsOnTheNextFrame) {
    make([](AudioManager& m) { m.loopDelay = 1.0f; });
    run(0.5);
    EXPECT_FALSE(am->isAudioPlaying);
    am->isLoop = true;
    world.runFrame(dt);
    EXPECT_TRUE(am->isAudioPlaying);
    EXPECT_EQ(am->runningSequences(), 1);
    // One frame to see the flag and begin a sequence, one more for the undelayed clip to start.
    world.runFrame(dt);
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(AudioManagerTest, ClearingLoopDuringTheLoopDelayGivesExactlyOneMoreClip) {
    make([](AudioManager& m) {
        m.isLoop = true;
        m.delay = 0.1f;
        m.loopDelay = 0.4f;
    });
    run(1.2); // starts near 0.11, 0.61, 1.11; now in the loopDelay wait
    const std::size_t before = starts.size();
    ASSERT_GE(before, 2u);
    am->isLoop = false;
    // The wait under way still ends in a clip, and only then does the cleared flag end the cycle.
    // Were it to go on, 3 s at 0.5 s per cycle would add about six.
    run(3.0);
    EXPECT_EQ(starts.size(), before + 1);
    EXPECT_FALSE(am->isAudioPlaying);
    EXPECT_EQ(am->runningSequences(), 0);
}

TEST_F(AudioManagerTest, EveryClipOfTheListCanBeDrawn) {
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        starts.clear();
        world.clear();
        make([&](AudioManager& m) {
            m.audioClips.clear();
            for (int i = 0; i < count; ++i)
                m.audioClips.push_back("c" + std::to_string(i));
        });
        std::set<std::string> heard;
        for (int i = 0; i < 200; ++i) {
            // A Play in each frame overlaps clips that last five frames, yet each call must give
            // its own start.
            am->Play();
            world.runFrame(dt);
        }
        for (const Start& s : starts)
            heard.insert(s.clip);
        EXPECT_EQ(starts.size(), 200u);
        EXPECT_EQ(heard.size(), static_cast<std::size_t>(count));
    }
}

TEST_F(AudioManagerTest, HidingTheObjectStopsItsSequencesAndALoopStartsAgainWhenShown) {
    make([](AudioManager& m) {
        m.isLoop = true;
        m.delay = 0.2f;
        m.loopDelay = 0.3f;
    });
    run(0.3);
    ASSERT_EQ(starts.size(), 1u);
    obj->setActive(false);
    EXPECT_EQ(am->runningSequences(), 0);
    EXPECT_FALSE(am->isAudioPlaying) << "the playback ended with its sequence";
    run(2.0);
    EXPECT_EQ(starts.size(), 1u);
    obj->setActive(true);
    // The fresh cycle waits the full 0.2 s delay again, so 0.25 s holds one start and not a
    // second.
    run(0.25);
    EXPECT_EQ(starts.size(), 2u) << "idle and looping: a fresh cycle starts";
}

TEST_F(AudioManagerTest, WithoutClipsPlayDoesNothingAndLogsOnce) {
    make([](AudioManager& m) {
        m.audioClips.clear();
        m.isLoop = true;
    });
    am->Play();
    // With the loop flag set as well, the missing clips are met by Play, by the bare sequence and
    // by the frames of the loop, and one warning must cover them all.
    am->startSequence(am->PlayMe());
    run(1.0);
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(am->isAudioPlaying);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AudioManagerTest, OperationsByName) {
    make();
    EXPECT_TRUE(invokeOnComponent(*am, "Play", OpArg::none()));
    EXPECT_TRUE(invokeOnComponent(*am, "PlayMe", OpArg::none()));
    EXPECT_TRUE(invokeOnComponent(*am, "Enable", OpArg::none())); // playOnEnable clear: nothing
    // The result tells whether the name is a known operation, not whether a sound came: Enable
    // above gives true and starts nothing.
    EXPECT_FALSE(invokeOnComponent(*am, "Jump", OpArg::none()));
    run(0.1);
    EXPECT_EQ(starts.size(), 2u);
    am->playOnEnable = true;
    EXPECT_TRUE(invokeOnObject(*obj, "Enable", OpArg::none()));
    run(0.1);
    EXPECT_EQ(starts.size(), 3u);

    EXPECT_TRUE(invokeOnComponent(*am, "RollAudioClip", OpArg::none()));
    EXPECT_EQ(obj->getComponent<AudioSource>()->clip, "c0");
}

TEST_F(AudioManagerTest, PlaysThroughTheSourceTheSceneNames) {
    buildSceneObjects(world, nlohmann::json::parse(R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource"}]},
        {"name": "Gong", "components": [{"type": "AudioManager", "audioSource": "Speaker",
            "audioClips": ["c1"], "delay": 0.2, "isLoop": true, "loopDelay": 1.0}]}]})"),
                      "test scene");
    // Enough for the first clip at 0.2 s, while the next one is 1.2 s further on.
    run(0.5);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].object, "Speaker");
    EXPECT_EQ(starts[0].clip, "c1");
    // The message is built only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(AudioManagerTest, SoundCheckSceneSoundsEveryPlayer) {
    // The scene starts from templates (its screen mask), as the game builds it.
    loadContentDescriptions(world.context(), world.context().contentDir);
    std::ifstream in(seven::contentDir() + "/scenes/SoundCheck.json");
    ASSERT_TRUE(in.good());
    buildSceneObjects(world, nlohmann::json::parse(in), "SoundCheck");
    run(2.0);
    std::set<std::string> sounding;
    for (const Start& s : starts)
        sounding.insert(s.object);
    // The sets must match exactly, so a silent player and an unexpected one both fail. Each has 2
    // s to be heard.
    EXPECT_EQ(sounding, (std::set<std::string>{"Music", "Gong", "Steps", "Fight", "Buzz"}));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}
