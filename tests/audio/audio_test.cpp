// Clips by name, sound sources and the device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;

namespace {

// Tests clips looked up by name, the sources that play them and the sound device, mostly with the
// device closed so that playing time follows simulated frames. AudioTest collects warnings and
// reported starts in two lists, which the tests compare with what they asked the sources to do.
// Clips, folders and the log capture are global state, so SetUp fills them and TearDown puts them
// back. ClipMaking adds a temporary content folder, so rendering and the disk cache can be counted
// on clips whose descriptions a test may rewrite.
constexpr float kDt = 1.0f / 60.0f;

// A square wave at low level: the value flips every 50 samples, so one period is 100 samples, or
// 441 Hz at 44100 samples a second.
synth::Pcm beep(double seconds) {
    synth::Pcm p = synth::silence(seconds);
    for (std::size_t i = 0; i < p.samples.size(); ++i)
        p.samples[i] = (i / 50) % 2 ? 8000 : -8000;
    return p;
}

struct AudioTest : ::testing::Test {
    // Object name and clip name of each reported start, in the order they happened.
    std::vector<std::pair<std::string, std::string>> starts;
    std::vector<std::string> warnings;

    void SetUp() override {
        log::setQuiet(true);
        // The callback holds this fixture's address, so TearDown must remove it before the fixture
        // goes away.
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
        world.context().soundStarted = [this](const std::string& o, const std::string& c) {
            starts.emplace_back(o, c);
        };
        clips::clear();
        clips::add("short", beep(0.1));
        clips::add("long", beep(2.0));
    }
    // The world is cleared while the device is still open, so sources go before what they play on.
    // The content and cache folders are reset even for tests that never changed them, which keeps
    // one test's folders from leaking into the next.
    void TearDown() override {
        world.clear();
        AudioDevice::close();
        log::setCapture(nullptr);
        clips::clear();
        clips::setContentDir(seven::contentDir());
        clips::setCacheDir("");
    }
    // The clip name is set before enterScene, so the source already has it when it wakes. The
    // object name is what later appears in starts.
    AudioSource* source(const std::string& name, const std::string& clip) {
        GameObject* o = world.createObject(name);
        auto* s = o->addComponent<AudioSource>();
        s->clip = clip;
        world.enterScene(o);
        return s;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.9 s gives 114 frames even if the division
        // lands slightly below 114.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            world.runFrame(kDt);
    }
    // Declared after the two lists, so it is destroyed first and its callback never outlives the
    // list it writes to.
    test::TestWorld world;
};

} // namespace

TEST_F(AudioTest, ClipsRenderFromContentOnceAndStayCached) {
    SoundClip* a = clips::get("hero_step");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "hero_step");
    EXPECT_GT(a->pcm().peak(), 0);
    // The same pointer comes back, which shows that the second lookup did not build another clip.
    EXPECT_EQ(clips::get("hero_step"), a);
    // An empty name gives null without a warning, unlike an unknown name, which gives a silent
    // clip and a warning.
    EXPECT_EQ(clips::get(""), nullptr);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioTest, MissingOrOddClipNamesLogOnceAndAreSilent) {
    for (const char* name : {"no_such_clip", "../escape", "two words"}) {
        SoundClip* c = clips::get(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->pcm().peak(), 0) << name;
        EXPECT_EQ(clips::get(name), c) << name;
    }
    // Six lookups, three warnings: the second lookup of a name finds the silent clip already kept.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("no_such_clip.json"), std::string::npos) << warnings[0];
}

TEST_F(AudioTest, ClipsComeFromTheContentFolderSet) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "audio_content";
    std::filesystem::create_directories(dir / "sounds");
    std::ofstream(dir / "sounds" / "blip.json") << R"({"voices": [{"wave": "square", "duration": 0.05}]})";
    clips::setContentDir(dir.string());
    SoundClip* c = clips::get("blip");
    EXPECT_GT(c->pcm().peak(), 0);
    // 0.05 s of duration plus the default release of 0.1 s.
    EXPECT_NEAR(c->length(), 0.15, 1e-3);
    std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, EveryStartIsReportedWithObjectAndClip) {
    AudioSource* a = source("Steps", "short");
    AudioSource* b = source("Gong", "long");
    a->play();
    b->play();
    a->play(); // a restart is a start too
    b->setClip(clips::get("short"));
    b->play();
    // Changing the clip of b adds no entry by itself; the next play does, under the new name.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Steps", "short"}, {"Gong", "long"}, {"Steps", "short"}, {"Gong", "short"}};
    EXPECT_EQ(starts, expected);
}

TEST_F(AudioTest, HeadlessSourceSoundsForTheClipLength) {
    ASSERT_FALSE(AudioDevice::isOpen());
    AudioSource* s = source("Hit", "long");
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    run(1.9f);
    EXPECT_TRUE(s->isPlaying());
    s->play(); // restarting starts the length over
    // 3.8 s after the first start but 1.9 s after the second, so a 2.0 s clip still sounds only if
    // the restart reset its time.
    run(1.9f);
    EXPECT_TRUE(s->isPlaying());
    // Now 2.1 s after the restart, just past the clip's end.
    run(0.2f);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->play();
    run(5.0f);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, HidingTheObjectStopsItsSourceAndPlayOnAwakeRestartsIt) {
    AudioSource* s = source("Music", "long");
    s->loop = true;
    s->play();
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Playing on a hidden object is refused and not reported, so the count of starts stays at one.
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(starts.size(), 1u);

    s->playOnAwake = true;
    // No play call here: showing the object starts the source because playOnAwake is now set.
    s->gameObject().setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(starts.size(), 2u);
}

TEST_F(AudioTest, SourceWithoutClipLogsOnceAndStaysQuiet) {
    AudioSource* s = source("Empty", "");
    s->play();
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AudioTest, SourceFieldsComeFromSceneFiles) {
    buildSceneObjects(world, nlohmann::json::parse(R"({"objects": [{"name": "Drums", "components": [
                          {"type": "AudioSource", "clip": "long", "volume": 0.5, "loop": true, "playOnAwake": true}]}]})"),
                      "test scene");
    GameObject* o = world.find("Drums");
    ASSERT_NE(o, nullptr);
    auto* s = o->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, "long");
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->isPlaying());
    // The single start comes from playOnAwake in the scene data, since the test never calls play.
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(AudioTest, HeadlessOpensNoDevice) {
    EXPECT_FALSE(AudioDevice::open(true));
    EXPECT_FALSE(AudioDevice::isOpen());
}

// With SDL's dummy driver the mixer really runs: many sources play at once, each on its own
// channel, beyond the first channel allotment.
TEST_F(AudioTest, ManySourcesPlayAtOnceOnTheDevice) {
    // SDL reads this variable when its audio starts, so it must be set before the device is
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioDevice::open(false)) GTEST_SKIP() << "no sound device";
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i)
        sources.push_back(source("S" + std::to_string(i), i % 2 ? "long" : "hero_swing"));
    for (auto* s : sources) {
        // Looping keeps short clips from ending before the checks, since the mixer runs in real
        // time.
        s->loop = true;
        s->play();
    }
    for (auto* s : sources)
        EXPECT_TRUE(s->isPlaying());
    sources[3]->stop();
    EXPECT_FALSE(sources[3]->isPlaying());
    EXPECT_TRUE(sources[4]->isPlaying());
    // sources[5] must not be used after this; the frame that follows lets the destruction take
    // effect while the device is open.
    world.destroy(&sources[5]->gameObject());
    world.runFrame(kDt);
    AudioDevice::close();
    // Without the device the sources carry on silently.
    sources[4]->play();
    // 40 starts on the device plus one after it closed.
    EXPECT_EQ(starts.size(), 41u);
}

// A content folder of its own with two short clips, and a cache folder beside it.
struct ClipMaking : AudioTest {
    TempDir dir;
    void SetUp() override {
        AudioTest::SetUp();
        std::filesystem::create_directories(dir.path() + "/content/sounds");
        write("blip", R"({"voices": [{"wave": "square", "duration": 0.05}]})");
        write("hum", R"({"voices": [{"wave": "sine", "freq": 220, "duration": 0.3}]})");
        clips::setContentDir(dir.path() + "/content");
    }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a clip reads it. An existing file is replaced, which the cache test uses to change a
        // description.
        std::ofstream(dir.path() + "/content/sounds/" + name + ".json") << text;
    }
    std::string cache() const { return dir.path() + "/cache"; }
};

TEST_F(ClipMaking, WithoutADeviceClipsSoundForTheirLengthAndAreNeverSynthesised) {
    // The counter keeps running across tests and clips::clear, so tests compare it with an earlier
    // reading.
    const int before = clips::renderCount();
    AudioSource* s = source("Hum", "hum");
    EXPECT_NEAR(clips::get("hum")->length(), 0.4, 1e-3); // duration plus the default release
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(clips::get("hum")->rendered());
    EXPECT_EQ(clips::renderCount(), before);
    // Asked for, the samples are made then, and match the synthesizer's.
    const synth::Pcm& pcm = clips::get("hum")->pcm();
    EXPECT_EQ(clips::renderCount(), before + 1);
    EXPECT_EQ(pcm.samples, synth::renderFile(dir.path() + "/content/sounds/hum.json").samples);
}

TEST_F(ClipMaking, RenderingAheadMakesEveryClipOnTheWorkersOnce) {
    const int before = clips::renderCount();
    clips::renderAhead(true);
    // Without this wait the checks below would race the worker threads.
    clips::waitForRendering();
    EXPECT_TRUE(clips::get("blip")->rendered());
    EXPECT_TRUE(clips::get("hum")->rendered());
    // The folder holds two descriptions; "short" and "long" were added as ready samples and do not
    // count.
    EXPECT_EQ(clips::renderCount(), before + 2);
    // Asking again reads what the workers made.
    EXPECT_GT(clips::get("blip")->pcm().peak(), 0);
    EXPECT_EQ(clips::renderCount(), before + 2);
    // A clip first named later is queued as it is named.
    write("late", R"({"voices": [{"wave": "saw", "duration": 0.05}]})");
    clips::get("late");
    clips::waitForRendering();
    EXPECT_TRUE(clips::get("late")->rendered());
}

TEST_F(ClipMaking, TheCacheFolderServesALaterRunUntilTheDescriptionChanges) {
    clips::setCacheDir(cache());
    // A copy, because clips::clear in the loop drops the clip that owns the samples.
    const std::vector<std::int16_t> first = clips::get("hum")->pcm().samples;
    const int made = clips::renderCount();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool rendersAgain;
    };
    // The steps build on each other: each starts from the cache folder the previous one left. The
    // expected total therefore grows by 0, 1 and 1.
    const std::vector<Step> steps = {
        {"same description", [] {}, false},
        {"cache file cut short",
         [&] {
             for (const auto& e : std::filesystem::directory_iterator(cache()))
                 std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) / 2);
         },
         true},
        {"changed description",
         [&] { write("hum", R"({"voices": [{"wave": "sine", "freq": 330, "duration": 0.3}]})"); }, true},
    };
    int expected = made;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        // Clearing drops the clips held in memory, so the next lookup has to go to the cache
        // folder or synthesise again.
        clips::clear(); // a later run
        clips::setCacheDir(cache());
        st.change();
        const synth::Pcm& pcm = clips::get("hum")->pcm();
        expected += st.rendersAgain ? 1 : 0;
        EXPECT_EQ(clips::renderCount(), expected);
        // Checked against a direct synthesis whichever way the samples came. renderFile does not
        // move the counter, so it leaves the next step's total alone.
        EXPECT_EQ(pcm.samples, synth::renderFile(dir.path() + "/content/sounds/hum.json").samples);
        // The last step changes the pitch from 220 to 330 Hz, so the first samples are no
        // reference there.
        if (std::string(st.what) == "same description") {
            EXPECT_EQ(pcm.samples, first);
        }
    }
}
