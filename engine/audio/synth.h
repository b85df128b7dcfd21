// A small synthesizer: renders sound clips from a JSON description (content/sounds/*.json).
//
// A description is a list of voices (one note each: a waveform with a frequency that may
// sweep and wobble, an ADSR envelope, gain, pan and optional one-pole filters) and/or a
// music sequencer (tempo, instruments and a pattern per track, loop length). The key names
// are documented in synth.cpp where they are read. Rendering is deterministic: the same
// description always gives the same samples (noise comes from a seeded generator of our own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace seven::synth {

/// Sample rate of every rendered clip, in Hz.
inline constexpr int kSampleRate = 44100;

/// 16-bit PCM at kSampleRate; stereo samples are interleaved left, right.
struct Pcm {
    int channels = 1;                  ///< 1 (mono) or 2 (stereo).
    std::vector<std::int16_t> samples; ///< channels * frames() values.

    /// Number of sample frames (one value per channel each).
    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    /// Length in seconds.
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
    /// Largest absolute sample value (0 for silence).
    int peak() const;
};

struct Voice;

/// A checked description, ready to render: its length is known without rendering. Copies share
/// the voices; rendering only reads them, so a recipe may be rendered on any thread.
struct Recipe {
    int channels = 1;
    double seconds = 0.0; ///< Length of the clip the recipe renders.
    double gain = 1.0;
    double normalize = 0.0;
    double voiceSeconds = 0.0; ///< Seconds of sound its voices add up to: the work render() does.
    bool wrap = false;
    std::shared_ptr<const std::vector<Voice>> voices; ///< null: silence
    std::string text;                                 ///< The file's text (readFile), for hashing.

    /// Number of sample frames render() gives.
    std::size_t frames() const;
};

/// Checks a description. A broken one (a number outside its key's range or not whole where a
/// count is meant, a clip whose voices add up to more than 40 minutes of sound, ...) gives a
/// short silence and logs one line naming `where`, or, given `problem`, puts the reason there
/// and logs nothing (the content check). Main thread when it may log.
Recipe read(const nlohmann::json& description, const std::string& where, std::string* problem = nullptr);
/// Reads and checks a description file; a missing or unreadable file, bad JSON or a broken
/// description logs one line naming the file and gives a short silence. Main thread.
Recipe readFile(const std::string& path);
/// Renders a recipe; deterministic, logs nothing, safe on any thread.
Pcm render(const Recipe& recipe);

/// The factor render() scales a recipe's mix by, given the mix's loudest value `peak` (after
/// the recipe's gain): to "normalize" when set, else down to just under full scale when louder.
float scaleFor(const Recipe& recipe, float peak);
/// The loudest value of the recipe's mix after its gain, worked out a piece at a time: it costs
/// as much time as render() but only a piece's memory. Safe on any thread.
float mixPeak(const Recipe& recipe);

/// Renders a recipe a piece at a time, so that a long clip (music) never sits whole in memory.
/// Frame n of a looping stream is frame n mod frames() of render(recipe), value for value, so
/// the loop joins without a seam; a stream that does not loop ends after frames(). Each voice
/// is rendered once per lap, however the pieces fall. One thread at a time; it logs nothing.
class Stream {
  public:
    /// A stream of `recipe` whose mix is multiplied by `scale` (scaleFor of the mix's peak gives
    /// the values of render()).
    Stream(Recipe recipe, bool loop, float scale);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    /// Writes the next `frames` frames (channels() values each) to `out`; past the end of a
    /// stream that does not loop, silence. Returns the frames that came from the clip.
    std::size_t render(std::int16_t* out, std::size_t frames);
    /// The same before the scale and the conversion to 16 bits (the mix after the gain).
    std::size_t mix(float* out, std::size_t frames);
    /// Frames rendered so far.
    std::uint64_t position() const;
    /// True once a stream that does not loop has given all of its frames.
    bool ended() const;
    /// 1 or 2, as the recipe.
    int channels() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// A clip of `seconds` of silence.
Pcm silence(double seconds, int channels = 1);

/// Renders a description. `where` names it in messages (a clip name or file path).
/// A broken description logs one line naming `where` and gives a short silent clip.
Pcm render(const nlohmann::json& description, const std::string& where);

/// Reads and renders a description file. A missing or unreadable file, bad JSON or a broken
/// description logs one line naming the file and gives a short silent clip.
Pcm renderFile(const std::string& path);

/// Writes a clip as a 16-bit PCM WAV file (for listening while authoring). False on failure.
bool writeWav(const Pcm& pcm, const std::string& path);

/// Length of the silent clip given for broken descriptions, in seconds.
inline constexpr double kFallbackSeconds = 0.1;

} // namespace seven::synth
