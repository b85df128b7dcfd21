// The synthesizer: lengths, pitch, stereo, loops, level and broken descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"

using namespace seven;
using nlohmann::json;

namespace {

// Collects warnings while alive.
struct LogCapture {
    std::vector<std::string> warnings;
    // The callback keeps this object's address, so a LogCapture must stay where it was built.
    LogCapture() {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
    }
    // Removes the capture altogether rather than restoring an earlier one, so two of these must
    // not overlap in time.
    ~LogCapture() { log::setCapture(nullptr); }
};

// Upward zero crossings of one channel in [from, to) seconds: about the frequency times the span.
int upCrossings(const synth::Pcm& p, double from, double to, int channel = 0) {
    const auto a = static_cast<std::size_t>(from * synth::kSampleRate);
    // The end is cut to the clip's length, so a span reaching past it counts what exists instead
    // of reading outside the samples.
    const auto b = std::min(p.frames(), static_cast<std::size_t>(to * synth::kSampleRate));
    int n = 0;
    // Starts one frame in because each step looks back at the frame before.
    for (std::size_t i = a + 1; i < b; ++i) {
        const int prev = p.samples[(i - 1) * p.channels + channel];
        const int cur = p.samples[i * p.channels + channel];
        // A sample of exactly zero belongs to the upper side, so the run -5, 0, 5 counts once, not
        // twice.
        if (prev < 0 && cur >= 0) ++n;
    }
    return n;
}

// Largest absolute sample of one channel in [from, to) seconds, or 0 if the span holds no frames.
// Samples are interleaved, so frame i of a channel sits at i * channels + channel.
int peakIn(const synth::Pcm& p, double from, double to, int channel = 0) {
    const auto a = static_cast<std::size_t>(from * synth::kSampleRate);
    const auto b = std::min(p.frames(), static_cast<std::size_t>(to * synth::kSampleRate));
    int m = 0;
    for (std::size_t i = a; i < b; ++i)
        m = std::max(m, std::abs(static_cast<int>(p.samples[i * p.channels + channel])));
    return m;
}

// With no decay and full sustain the level stays flat between a 0.01 s attack and a 0.01 s
// release, so pitch and peak checks are not disturbed by the envelope.
json tone(const char* note, double duration) {
    return json{{"wave", "sine"},  {"note", note}, {"attack", 0.01}, {"duration", duration},
                {"release", 0.01}, {"decay", 0.0}, {"sustain", 1.0}, {"gain", 0.5}};
}

} // namespace

TEST(Synth, ClipLastsUntilTheLastVoiceHasReleased) {
    LogCapture logs;
    json d = {{"voices",
               {{{"wave", "square"}, {"start", 0.1}, {"duration", 0.2}, {"release", 0.1}},
                {{"wave", "noise"}, {"start", 0.0}, {"duration", 0.05}, {"release", 0.05}}}}};
    synth::Pcm p = synth::render(d, "test");
    EXPECT_EQ(p.channels, 1);
    // The square voice ends last: 0.1 start + 0.2 duration + 0.1 release = 0.4 s. The noise is
    // over after 0.1 s.
    EXPECT_EQ(p.frames(), static_cast<std::size_t>(0.4 * synth::kSampleRate));
    EXPECT_GT(p.peak(), 3000);
    EXPECT_TRUE(logs.warnings.empty());

    // An explicit length overrides the 0.4 s the voices need; the rest is filled up to 1.5 s.
    d["length"] = 1.5;
    d["channels"] = 2;
    p = synth::render(d, "test");
    EXPECT_EQ(p.channels, 2);
    // samples counts both channels, hence the factor 2, while frames counts one per moment in
    // time.
    EXPECT_EQ(p.samples.size(), static_cast<std::size_t>(1.5 * synth::kSampleRate) * 2);
}

TEST(Synth, MusicLoopLastsItsSteps) {
    // 120 beats a minute, 4 steps a beat: 16 steps are 2 s.
    json d = {{"music",
               {{"tempo", 120},
                {"stepsPerBeat", 4},
                {"steps", 16},
                {"instruments", {{"lead", {{"wave", "saw"}}}}},
                {"tracks", {{{"instrument", "lead"}, {"pattern", "A4 - . C5"}}}}}}};
    synth::Pcm p = synth::render(d, "test");
    // One step is 60 / 120 / 4 = 0.125 s, and 16 of them make 2 s. Tails that ring on do not
    // lengthen a music clip.
    EXPECT_EQ(p.frames(), static_cast<std::size_t>(2 * synth::kSampleRate));
    // The four-step pattern repeats: a note starts at every fourth step (0.5 s).
    for (double t : {0.0, 0.5, 1.0, 1.5})
        EXPECT_GT(peakIn(p, t + 0.01, t + 0.1), 2000) << t;
    // Step 2 of each bar is a rest.
    EXPECT_LT(peakIn(p, 0.25 + 0.11, 0.375), 200);
}

TEST(Synth, IsDeterministic) {
    for (const char* name : {"weapon_impact", "electric_buzz", "battle_music"}) {
        const std::string path = seven::contentDir() + "/sounds/" + name + ".json";
        synth::Pcm a = synth::renderFile(path);
        synth::Pcm b = synth::renderFile(path);
        // Compares every sample, not just length or level. The cache and stream tests rely on this
        // too, since they compare against a fresh render.
        EXPECT_EQ(a.samples, b.samples) << name;
    }
}

TEST(Synth, NotesSoundAtTheirPitch) {
    struct Case {
        const char* note;
        double hz;
    } cases[] = {{"A4", 440.0}, {"A3", 220.0}, {"C4", 261.63}, {"F#4", 369.99}, {"Bb2", 116.54}};
    for (const Case& c : cases) {
        synth::Pcm p = synth::render(json{{"voices", {tone(c.note, 1.0)}}}, "test");
        // Over one second the number of crossings is the frequency itself. The tolerance of 3
        // leaves room for the clip's ends and for pitches that are not whole numbers, such as
        // 261.63.
        EXPECT_NEAR(upCrossings(p, 0.0, 1.0), c.hz, 3.0) << c.note;
    }
}

TEST(Synth, SweepGlidesFromStartToEndFrequency) {
    json v = {{"wave", "sine"},  {"freq", 1000},    {"freqEnd", 250}, {"sweepTime", 0.5},
              {"duration", 1.0}, {"release", 0.01}, {"decay", 0.0},   {"sustain", 1.0}};
    synth::Pcm p = synth::render(json{{"voices", {v}}}, "test");
    // The glide has hardly begun in the first 0.02 s, so about 1000 * 0.02 = 20 crossings are
    // expected.
    EXPECT_NEAR(upCrossings(p, 0.0, 0.02), 20, 3);
    // After the sweep time the frequency stays at its end.
    EXPECT_NEAR(upCrossings(p, 0.6, 0.9), 75, 3);
}

TEST(Synth, PanPlacesAVoiceBetweenTheChannels) {
    json left = tone("A4", 0.3);
    // -1 is fully left, which is channel 0, so channel 1 should stay practically silent.
    left["pan"] = -1.0;
    synth::Pcm p = synth::render(json{{"channels", 2}, {"voices", {left}}}, "test");
    EXPECT_GT(peakIn(p, 0.0, 0.3, 0), 10000);
    EXPECT_LT(peakIn(p, 0.0, 0.3, 1), 10);
}

TEST(Synth, LoopingClipWrapsTailsToItsStart) {
    // A note on the last step with a long release: in a loop its tail sounds at the start.
    json d = {{"music",
               {{"tempo", 120},
                {"steps", 8},
                {"instruments", {{"pad", {{"wave", "triangle"}, {"release", 0.5}, {"sustain", 1.0}}}}},
                {"tracks", {{{"instrument", "pad"}, {"pattern", ". . . . . . . A4"}}}}}}};
    synth::Pcm looped = synth::render(d, "test");
    // No note starts near the beginning, so sound here can come only from the tail of the last
    // step. Music loops unless told otherwise: the description has not set "loop" yet.
    EXPECT_GT(peakIn(looped, 0.0, 0.05), 1000);
    d["loop"] = false;
    synth::Pcm cut = synth::render(d, "test");
    // The span ends before the last step starts, so without wrapping it must be exactly silent.
    EXPECT_EQ(peakIn(cut, 0.0, 0.8), 0);
    // Turning the loop off cuts the tail at the end instead of making the clip longer.
    EXPECT_EQ(cut.frames(), looped.frames());
}

TEST(Synth, LoudMixIsScaledDownNotClipped) {
    json v = tone("A3", 0.5);
    v["gain"] = 2.0;
    // Four identical voices at gain 2 add up in step, far beyond what a 16-bit sample can hold.
    synth::Pcm p = synth::render(json{{"voices", {v, v, v, v}}}, "test");
    // The mix is brought down to 0.98 of full scale, which is 32111; the extra 1 allows for
    // rounding.
    EXPECT_LE(p.peak(), static_cast<int>(0.98 * 32767) + 1);
    EXPECT_GT(p.peak(), 30000);
    // Still a sine: the middle sample of a quarter period is near the peak, not a flat top.
    EXPECT_NEAR(upCrossings(p, 0.0, 0.5), 110, 2);

    json n = {{"normalize", 0.5}, {"voices", {v}}};
    // normalize sets the final peak rather than multiplying the gain: the voice has gain 2, yet
    // the peak comes out near 16383.
    EXPECT_NEAR(synth::render(n, "test").peak(), 0.5 * 32767, 2);
}

TEST(Synth, EveryGameClipRendersWithoutComplaint) {
    // The length ranges are wide on purpose, so a sound can be retuned without touching the test,
    // while a clip that has become the fallback silence still fails on its peak.
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
        int channels;
    } cases[] = {
        {"hero_step", 0.03, 0.4, 1},      {"hero_swing", 0.1, 0.6, 1},    {"hero_hurt", 0.1, 0.8, 1},
        {"hero_drink", 0.3, 1.5, 1},      {"hero_death", 0.5, 3.0, 1},    {"weapon_impact", 0.05, 0.5, 1},
        {"creature_attack", 0.1, 1.0, 1}, {"creature_hurt", 0.1, 0.8, 1}, {"creature_death", 0.4, 2.5, 1},
        {"electric_buzz", 0.2, 1.5, 1},   {"gong", 2.0, 8.0, 2},          {"battle_music", 8.0, 16.0, 2},
        {"calm_music", 8.0, 30.0, 2},
    };
    // One capture spans all the clips, so a warning from any of them fails the last check.
    LogCapture logs;
    for (const Case& c : cases) {
        synth::Pcm p = synth::renderFile(seven::contentDir() + "/sounds/" + c.name + ".json");
        EXPECT_GE(p.seconds(), c.minSeconds) << c.name;
        EXPECT_LE(p.seconds(), c.maxSeconds) << c.name;
        EXPECT_EQ(p.channels, c.channels) << c.name;
        EXPECT_GT(p.peak(), 8000) << c.name;  // clearly audible
        EXPECT_LT(p.peak(), 32500) << c.name; // never at full scale
    }
    // front() is evaluated only when the expectation fails, so an empty list is no problem here.
    EXPECT_TRUE(logs.warnings.empty()) << logs.warnings.front();
}

TEST(Synth, BrokenDescriptionGivesSilenceAndNamesTheClip) {
    // Each text is valid JSON, so the refusal comes from reading the description and not from the
    // parser. The cases cover wrong types, values out of range, unknown wave, note and instrument
    // names, and descriptions that would give no sound.
    const char* cases[] = {
        R"([1, 2])",
        R"({"voices": 3})",
        R"({"voices": []})",
        R"({"voices": [{"wave": "sqare"}]})",
        R"({"voices": [{"duration": -1}]})",
        R"({"voices": [{"freq": "high"}]})",
        R"({"voices": [{"note": "H9"}]})",
        R"({"voices": [{}], "length": 100})",
        R"({"voices": [{}], "channels": 6})",
        R"({"voices": [{"duration": 0, "release": 0, "attack": 0}]})",
        R"({"music": {"instruments": {"a": {}}, "tracks": [{"instrument": "b", "pattern": "x"}]}})",
        R"({"music": {"instruments": {"a": {}}, "tracks": [{"instrument": "a", "pattern": "A4 Q7"}]}})",
        R"({"music": {"instruments": {"a": {}}, "tracks": [{"instrument": "a", "pattern": ""}]}})",
        R"({"music": {"tempo": 20, "steps": 4096, "instruments": {"a": {}}, "tracks": []}})",
        R"({"music": {"instruments": {"a": {}}}})",
    };
    for (const char* text : cases) {
        // A new capture for each case, so exactly one warning must come from this description
        // alone.
        LogCapture logs;
        synth::Pcm p = synth::render(json::parse(text), "broken_clip");
        EXPECT_EQ(p.peak(), 0) << text;
        EXPECT_DOUBLE_EQ(p.seconds(), synth::kFallbackSeconds) << text;
        ASSERT_EQ(logs.warnings.size(), 1u) << text;
        EXPECT_NE(logs.warnings[0].find("broken_clip"), std::string::npos) << logs.warnings[0];
    }
}

TEST(Synth, HostileNumbersAreRefusedNamingTheKeyBeforeAnyConversion) {
    // Each number here would reach a conversion to an int or a sample count: cut silently (2.5),
    // without a defined value (NaN, inf, 1e10) or a size past memory (hours of sound).
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        json description;
        // Part of the expected message. Where it begins with "voice 0:" or "music:", the place of
        // the bad value is checked as well as the key.
        const char* report;
    };
    // A voice list with one empty voice, which is valid through its defaults, so the number beside
    // it is the sole thing wrong.
    const json one = json::array({json::object()});
    auto voice = [](const char* key, double v) { return json{{"voices", {{{key, v}}}}}; };
    // Puts the key beside a working instrument and track, so the music would be accepted but for
    // that value.
    auto music = [](const char* key, double v) {
        return json{{"music",
                     {{key, v},
                      {"instruments", {{"a", json::object()}}},
                      {"tracks", {{{"instrument", "a"}, {"pattern", "x"}}}}}}};
    };
    // The last two cases pass each range check on its own and fail on the total. Two voices of 256
    // * 59 s come to 30208 s, and 256 * 30 s comes to 7680 s; both exceed 2400 s.
    const Case cases[] = {
        {voice("repeat", 1e10), "voice 0: \"repeat\" is 1e+10, outside [1, 256]"},
        {voice("repeat", 2.5), "voice 0: \"repeat\" is 2.5, not a whole number"},
        {voice("repeat", nan), "\"repeat\" is nan"},
        {voice("seed", -1), "\"seed\" is -1, outside"},
        {voice("seed", 1e10), "\"seed\" is 1e+10, outside"},
        {voice("seed", 0.5), "\"seed\" is 0.5, not a whole number"},
        {voice("start", inf), "\"start\" is inf"},
        {voice("duration", -inf), "\"duration\" is -inf"},
        {voice("release", 1e10), "\"release\" is 1e+10"},
        {voice("every", nan), "\"every\" is nan"},
        {voice("hold", 1e300), "\"hold\" is 1e+300"},
        {json{{"channels", 1.5}, {"voices", one}}, "\"channels\" is 1.5, not a whole number"},
        {json{{"channels", -inf}, {"voices", one}}, "\"channels\" is -inf"},
        {json{{"length", nan}, {"voices", one}}, "\"length\" is nan"},
        {json{{"gain", 1e10}, {"voices", one}}, "\"gain\" is 1e+10"},
        {music("steps", 16.5), "music: \"steps\" is 16.5, not a whole number"},
        {music("steps", 1e10), "music: \"steps\" is 1e+10"},
        {music("tempo", 0), "music: \"tempo\" is 0, outside"},
        {music("stepsPerBeat", nan), "music: \"stepsPerBeat\" is nan"},
        // 256 repeats of a minute-long note, twice, on a loop: about 8.5 hours of voices.
        {json{{"loop", true},
              {"voices", {{{"duration", 59}, {"repeat", 256}}, {{"duration", 59}, {"repeat", 256}}}}},
         "more than 2400 s"},
        // The same notes one after another on a 60 s clip that does not loop: each is cut at
        // the end, so the work is bounded by the clip, yet 256 copies at one start are not.
        {json{{"length", 60}, {"voices", {{{"duration", 30}, {"repeat", 256}}}}}, "more than 2400 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.dump());
        LogCapture logs;
        std::string problem;
        // With a third argument the message goes to the caller and the log stays empty; without
        // it, as in the test above, it is logged.
        synth::Recipe r = synth::read(c.description, "hostile", &problem);
        EXPECT_NE(problem.find(c.report), std::string::npos) << problem;
        EXPECT_TRUE(logs.warnings.empty()) << "a problem handed back is not logged too";
        // A refused description still returns a usable recipe, which renders as the fallback
        // silence.
        EXPECT_EQ(synth::render(r).peak(), 0);
        EXPECT_EQ(r.frames(),
                  static_cast<std::size_t>(std::lround(synth::kFallbackSeconds * synth::kSampleRate)));
    }
    // Spaced out so that each is cut by the clip's end, many repeats are fine.
    std::string problem;
    synth::Recipe spaced = synth::read(
        json{{"voices", {{{"duration", 0.1}, {"repeat", 256}, {"every", 0.2}}}}}, "spaced", &problem);
    EXPECT_EQ(problem, "");
    // 256 voices of 0.2 s total 51.2 s, far below the limit of 2400 s although the repeat count is
    // the highest allowed.
    EXPECT_NEAR(spaced.voiceSeconds, 256 * 0.2, 1e-6) << "held 0.1 s and released in 0.1 s, each";

    // Silence of any asked length stays within the longest clip.
    struct Length {
        double seconds;
        std::size_t frames;
    };
    // NaN and negative lengths give no frames, while huge and infinite ones are held to 60 s, or
    // 2646000 frames. Only 0.5 s is converted as asked.
    for (const Length& l : {Length{nan, 0}, Length{-1.0, 0}, Length{-inf, 0}, Length{1e10, 60u * 44100u},
                            Length{inf, 60u * 44100u}, Length{0.5, 22050u}}) {
        synth::Pcm p = synth::silence(l.seconds, 2);
        // frames does not depend on the channel count, so the two channels asked for above do not
        // double it.
        EXPECT_EQ(p.frames(), l.frames) << l.seconds;
    }
}

TEST(Synth, UnreadableFileGivesSilenceAndNamesTheFile) {
    const std::string bad = ::testing::TempDir() + "synth_bad.json";
    // Cut off in the middle of the list, so the parser itself fails, unlike the well-formed texts
    // of the test above.
    std::ofstream(bad) << "{ \"voices\": [ ";
    // The second file is never created: a missing file must be reported in the same way as an
    // unreadable one.
    for (const std::string& path : {bad, ::testing::TempDir() + "synth_missing.json"}) {
        LogCapture logs;
        synth::Pcm p = synth::renderFile(path);
        EXPECT_EQ(p.peak(), 0);
        EXPECT_GT(p.frames(), 0u);
        ASSERT_EQ(logs.warnings.size(), 1u);
        EXPECT_NE(logs.warnings[0].find(path), std::string::npos) << logs.warnings[0];
    }
    std::remove(bad.c_str());
}

TEST(Synth, WavFileHoldsTheSamples) {
    synth::Pcm p = synth::render(json{{"channels", 2}, {"voices", {tone("A4", 0.1)}}}, "test");
    const std::string path = ::testing::TempDir() + "synth_out.wav";
    ASSERT_TRUE(synth::writeWav(p, path));
    // Opened at the end, so the position read below is the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A 44-byte WAV header, then two bytes for each 16-bit sample of both channels.
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), 44 + p.samples.size() * 2);
    std::remove(path.c_str());
}
