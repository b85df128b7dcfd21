// A long clip (music) played as a stream: a feeder renders it a piece at a time into a ring
// buffer, and the sound device drains the buffer on its own thread. A stream therefore holds at
// most kBufferFrames of samples whatever the clip's length, starts sounding as soon as its
// first piece is made, and loops without a seam (the synthesizer's stream gives frame n mod the
// clip's length). Internal to engine/audio: AudioSource starts streams for long clips.
//
// Threads: fill() on one feeder thread at a time, pull() on the device's thread; the buffer
// between them needs no lock. Tests call both by hand, in turn, as a device would.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/synth.h"

namespace seven {

class SoundStream {
  public:
    /// Frames rendered at a time (about 93 ms).
    static constexpr std::size_t kPieceFrames = 4096;
    /// Most frames a stream holds (about 1.5 s): the feeder may fall this far behind.
    static constexpr std::size_t kBufferFrames = 16 * kPieceFrames;

    /// A stream of `recipe`. `scale` gives the factor for its mix (synth::scaleFor of its
    /// peak); it is asked once, by the first fill(), so a peak still being worked out delays
    /// the first piece, never the caller.
    SoundStream(synth::Recipe recipe, bool loop, std::function<float()> scale);

    /// Renders one piece into the buffer if it has room for one. False when full or ended.
    bool fill();
    /// Fills until the buffer is full or the clip has ended.
    void fillAll();
    /// Device side: writes `frames` stereo frames (a mono clip on both channels) to `out`.
    /// What the buffer lacks is silence, counted in shortfall(). Returns the frames taken
    /// from the buffer. With fillOnPull set it renders what it lacks first (no feeder thread).
    std::size_t pull(std::int16_t* out, std::size_t frames);

    /// Frames rendered and not yet pulled.
    std::size_t buffered() const;
    /// Frames rendered so far.
    std::uint64_t rendered() const { return written_.load(); }
    /// Frames pulled from the buffer so far (silence not counted).
    std::uint64_t played() const { return read_.load(); }
    /// Silent frames a pull gave because the buffer was empty before the end.
    std::uint64_t shortfall() const { return shortfall_.load(); }
    /// True once a stream that does not loop has been rendered to its end and pulled empty.
    bool finished() const;
    /// A page without threads has no feeder: pull() renders what it needs itself.
    void setFillOnPull(bool on) { fillOnPull_ = on; }

  private:
    int channels_;
    std::function<float()> scale_;
    synth::Recipe recipe_;
    std::unique_ptr<synth::Stream> stream_; // made by the first fill()
    bool loop_;
    bool fillOnPull_ = false;
    std::vector<std::int16_t> ring_; // kBufferFrames frames
    std::atomic<std::uint64_t> written_{0}, read_{0}, shortfall_{0};
    std::atomic<bool> ended_{false};
};

namespace streams {
/// Hands `stream` to the feeder thread (started on first use), which keeps its buffer full
/// until stop(). Without threads (the web), the stream fills as it is pulled instead.
void start(std::shared_ptr<SoundStream> stream);
/// The feeder forgets `stream` (a piece in hand is finished first; the caller's reference keeps
/// the stream alive meanwhile).
void stop(const SoundStream* stream);
/// Streams the feeder keeps (tests).
std::size_t count();
/// Stops the feeder thread and forgets every stream (tests, clips::clear).
void stopAll();
} // namespace streams

} // namespace seven
