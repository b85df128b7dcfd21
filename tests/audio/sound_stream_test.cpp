// Streamed clips: the synthesizer's piecewise stream, the ring buffer between the feeder and
// the device (driven by hand here, as a device would pull), and music sources that stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/clip_samples.h"
#include "engine/audio/sound_stream.h"
#include "engine/audio/synth.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

using namespace seven;
using nlohmann::json;

namespace {

// Stereo music whose last note rings past the loop's end (its tail wraps to the start), a
// mono clip that does not wrap, and a wrapped clip with a voice that starts past its length.
const std::vector<std::pair<const char*, json>>& recipes() {
    static const std::vector<std::pair<const char*, json>> r = {
        {"wrapped music",
         {{"channels", 2},
          {"normalize", 0.7},
          {"music",
           {{"tempo", 240},
            {"steps", 16},
            {"instruments",
             {{"pad", {{"wave", "saw"}, {"detune", 7}, {"lowpass", 1200}, {"release", 0.6}, {"pan", 0.3}}},
              {"hat", {{"wave", "noise"}, {"highpass", 4000}, {"decay", 0.03}, {"sustain", 0.0}}}}},
            {"tracks",
             {{{"instrument", "pad"}, {"pattern", "C4 - . E4 . . G4 - . . A4 . . . . C5"}},
              {{"instrument", "hat"}, {"pattern", "x . o . x . o . x . o . x . o X"}}}}}}}},
        {"mono, no wrap",
         {{"voices",
           {{{"wave", "square"}, {"freq", 330}, {"duration", 0.4}, {"release", 0.2}},
            {{"wave", "triangle"}, {"freq", 110}, {"start", 0.3}, {"duration", 0.3}, {"lowpass", 800}}}},
          {"length", 0.55}}},
        {"voice past the end",
         {{"length", 0.4},
          {"loop", true},
          {"voices",
           {{{"wave", "sine"}, {"freq", 440}, {"start", 0.5}, {"duration", 0.2}},
            {{"wave", "saw"}, {"freq", 220}, {"start", 0.1}, {"duration", 0.1}, {"release", 0.4}}}}}},
    };
    return r;
}

float scaleOf(const synth::Recipe& r) {
    return synth::scaleFor(r, synth::mixPeak(r));
}

// Alternates fills and pulls of uneven sizes, as a feeder and a device would, for `frames`.
std::vector<std::int16_t> play(SoundStream& s, std::size_t frames) {
    std::vector<std::int16_t> out;
    const std::size_t sizes[] = {1024, 333, 4096, 1};
    for (std::size_t k = 0; out.size() < 2 * frames; ++k) {
        s.fill();
        std::vector<std::int16_t> part(2 * sizes[k % 4]);
        s.pull(part.data(), sizes[k % 4]);
        out.insert(out.end(), part.begin(), part.end());
    }
    out.resize(2 * frames);
    return out;
}

} // namespace

TEST(SynthStream, GivesTheWholeClipsValuesAndLoopsWithoutASeam) {
    log::setQuiet(true);
    for (const auto& [what, description] : recipes()) {
        SCOPED_TRACE(what);
        const synth::Recipe recipe = synth::read(description, what);
        const synth::Pcm whole = synth::render(recipe);
        ASSERT_GT(whole.frames(), 0u);
        // Pieces that fall anywhere give the same values as rendering in one go; frame n of a
        // loop is frame n mod the length, so the join is the clip's own end meeting its start.
        synth::Stream looped(recipe, true, scaleOf(recipe));
        const std::size_t laps = 3, n = laps * whole.frames() + 17;
        std::vector<std::int16_t> got(n * recipe.channels);
        for (std::size_t at = 0, piece = 1; at < n; at += piece, piece = piece * 7 % 5003 + 1)
            looped.render(got.data() + at * recipe.channels, std::min(piece, n - at));
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            mismatches += got[i] != whole.samples[i % whole.samples.size()];
        EXPECT_EQ(mismatches, 0u);
        EXPECT_FALSE(looped.ended());

        // Not looping, it ends after one length and then gives silence.
        synth::Stream once(recipe, false, scaleOf(recipe));
        std::vector<std::int16_t> all((whole.frames() + 100) * recipe.channels, 1);
        EXPECT_EQ(once.render(all.data(), whole.frames() + 100), whole.frames());
        EXPECT_TRUE(once.ended());
        EXPECT_TRUE(std::equal(whole.samples.begin(), whole.samples.end(), all.begin()));
        EXPECT_EQ(once.render(all.data(), 10), 0u);
    }
}

TEST(SoundStream, DevicePullsTheLoopedClipThroughTheBuffer) {
    log::setQuiet(true);
    const auto& [what, description] = recipes()[0];
    const synth::Recipe recipe = synth::read(description, what);
    const synth::Pcm whole = synth::render(recipe);
    SoundStream s(recipe, true, [&] { return scaleOf(recipe); });
    const std::size_t n = 2 * whole.frames() + SoundStream::kPieceFrames;
    const std::vector<std::int16_t> got = play(s, n);
    std::size_t mismatches = 0;
    for (std::size_t f = 0; f < n; ++f)
        for (int c = 0; c < 2; ++c)
            mismatches += got[2 * f + c] != whole.samples[(f % whole.frames()) * 2 + c];
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(s.shortfall(), 0u);
}

TEST(SoundStream, HoldsAtMostItsBufferWhateverTheClipsLength) {
    log::setQuiet(true);
    // The game's longest music: 21 s would be 3.7 MB whole.
    const synth::Recipe recipe = synth::readFile(contentDir() + "/sounds/calm_music.json");
    ASSERT_GT(recipe.frames(), 8 * SoundStream::kBufferFrames / 2);
    int asked = 0;
    SoundStream s(recipe, true, [&] {
        ++asked;
        return 1.0f;
    });
    // Nothing is rendered, nor the peak asked for, until the feeder's first fill.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(s.rendered(), 0u);
    s.fillAll();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.buffered(), SoundStream::kBufferFrames);
    EXPECT_FALSE(s.fill());
    // The device takes some; the feeder refills only what was taken, a piece at a time.
    std::vector<std::int16_t> out(2 * 3000);
    EXPECT_EQ(s.pull(out.data(), 3000), 3000u);
    EXPECT_FALSE(s.fill()); // less than a piece of room
    s.pull(out.data(), 3000);
    EXPECT_TRUE(s.fill());
    EXPECT_FALSE(s.fill());
    EXPECT_LE(s.buffered(), SoundStream::kBufferFrames);
    EXPECT_EQ(s.rendered(), SoundStream::kBufferFrames + SoundStream::kPieceFrames);
    EXPECT_EQ(asked, 1);
}

TEST(SoundStream, AnEmptyBufferSoundsSilenceAndAClipThatDoesNotLoopFinishes) {
    log::setQuiet(true);
    const auto& [what, description] = recipes()[1];
    const synth::Recipe recipe = synth::read(description, what);
    SoundStream s(recipe, false, [&] { return scaleOf(recipe); });
    // The feeder has not come yet: silence, counted as a shortfall.
    std::vector<std::int16_t> out(2 * 512, 7);
    EXPECT_EQ(s.pull(out.data(), 512), 0u);
    EXPECT_EQ(s.shortfall(), 512u);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));
    // A mono clip sounds on both channels.
    s.fill();
    s.pull(out.data(), 512);
    bool sounded = false;
    for (std::size_t f = 0; f < 512; ++f) {
        EXPECT_EQ(out[2 * f], out[2 * f + 1]);
        sounded = sounded || out[2 * f] != 0;
    }
    EXPECT_TRUE(sounded);
    // Played to its end, it finishes; the silence after the end is no shortfall.
    while (!s.finished()) {
        s.fill();
        s.pull(out.data(), 512);
    }
    EXPECT_EQ(s.played(), recipe.frames());
    EXPECT_EQ(s.shortfall(), 512u);
    EXPECT_FALSE(s.fill());
}

TEST(SoundStream, WithoutAFeederThePullFillsItself) {
    log::setQuiet(true);
    const auto& [what, description] = recipes()[0];
    const synth::Recipe recipe = synth::read(description, what);
    SoundStream s(recipe, true, [] { return 1.0f; });
    s.setFillOnPull(true);
    std::vector<std::int16_t> out(2 * 1024);
    EXPECT_EQ(s.pull(out.data(), 1024), 1024u);
    EXPECT_EQ(s.shortfall(), 0u);
    EXPECT_LE(s.buffered(), SoundStream::kBufferFrames);
}

namespace {

// Music sources in a content folder of their own: two long tracks and a short effect.
struct StreamedMusic : ::testing::Test {
    TempDir dir;
    test::TestWorld world;
    void SetUp() override {
        log::setQuiet(true);
        clips::clear();
        std::filesystem::create_directories(dir.path() + "/content/sounds");
        const std::string track = R"({"channels": 2, "normalize": 0.6, "length": 6,
            "voices": [{"wave": "saw", "freq": FREQ, "duration": 5.5, "release": 1.0, "lowpass": 900}]})";
        for (auto [name, freq] : {std::pair{"fight", "110"}, std::pair{"rest", "147"}}) {
            std::string t = track;
            t.replace(t.find("FREQ"), 4, freq);
            std::ofstream(dir.path() + "/content/sounds/" + name + ".json") << t;
        }
        std::ofstream(dir.path() + "/content/sounds/blip.json") << R"({"voices": [{"duration": 0.05}]})";
        clips::setContentDir(dir.path() + "/content");
    }
    void TearDown() override {
        world.clear();
        AudioDevice::close();
        clips::clear();
        clips::setContentDir(seven::contentDir());
        clips::setCacheDir("");
    }
    AudioSource* source(const std::string& clip) {
        GameObject* o = world.createObject("Music");
        auto* s = o->addComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->music = true;
        world.enterScene(o);
        return s;
    }
};

} // namespace

TEST_F(StreamedMusic, HeadlessMusicSoundsForItsLengthWithoutSynthesis) {
    const int before = clips::renderCount();
    AudioSource* s = source("fight");
    EXPECT_TRUE(clips::get("fight")->streamed());
    EXPECT_FALSE(clips::get("blip")->streamed());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(streams::count(), 0u);
    EXPECT_EQ(clips::renderCount(), before);
}

TEST_F(StreamedMusic, PlayingStreamsNeverMakeTheWholeClipAndStopSwitchAndRestartLetGo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioDevice::open(false)) GTEST_SKIP() << "no sound device";
    AudioSource* s = source("fight");
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(streams::count(), 1u);
    s->clip = "rest"; // switching tracks replaces the stream
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(streams::count(), 1u);
    s->play(); // a restart too
    EXPECT_EQ(streams::count(), 1u);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(streams::count(), 0u);
    s->play();
    s->clip = "blip"; // a short clip on the same source ends the stream
    s->play();
    EXPECT_EQ(streams::count(), 0u);
    s->clip = "rest";
    s->play();
    world.destroy(&s->gameObject());
    world.runFrame(1.0f / 60.0f);
    EXPECT_EQ(streams::count(), 0u);
    EXPECT_FALSE(clips::get("fight")->rendered());
    EXPECT_FALSE(clips::get("rest")->rendered());
}

TEST_F(StreamedMusic, RenderingAheadWorksOutOnlyThePeakAndTheCacheFolderKeepsIt) {
    clips::setCacheDir(dir.path() + "/cache");
    const int before = clips::renderCount();
    clips::renderAhead(true);
    clips::waitForRendering();
    SoundClip* fight = clips::get("fight");
    EXPECT_TRUE(fight->samples->peakKnown());
    EXPECT_FALSE(fight->rendered());
    EXPECT_EQ(clips::renderCount(), before + 3); // two peaks and one clip
    // The peak is the whole clip's, so a stream gives the whole clip's values.
    const synth::Pcm whole = synth::renderFile(dir.path() + "/content/sounds/fight.json");
    EXPECT_EQ(fight->samples->peak(), synth::mixPeak(fight->samples->recipe()));
    // A later run reads the peaks back.
    clips::clear();
    clips::setCacheDir(dir.path() + "/cache");
    EXPECT_GT(clips::get("fight")->samples->peak(), 0.0f);
    EXPECT_GT(clips::get("rest")->samples->peak(), 0.0f);
    EXPECT_EQ(clips::renderCount(), before + 3);
    EXPECT_GT(whole.peak(), 0);
}
