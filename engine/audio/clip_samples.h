// The samples behind a SoundClip and the worker threads that make them ahead of time.
// Internal to engine/audio: callers use clips:: in audio.h.
//
// A clip's samples come from one of three places, tried in order: already made (clips::add),
// the cache folder (a file named by the clip and a hash of its description), or the synthesizer.
// Whoever needs them first makes them: a worker that took the queued job, or the main thread
// asking for pcm() before a worker got to it. The other one waits, so a clip is made once.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/synth.h"

namespace seven::clips {

struct Samples {
    enum class State { Waiting, Making, Ready };

    /// Samples that exist already.
    static std::shared_ptr<Samples> made(synth::Pcm pcm);
    /// Samples to be made from `recipe`, read from or written to `cacheFile` when it is not empty.
    static std::shared_ptr<Samples> toMake(synth::Recipe recipe, std::string cacheFile);

    /// Length in seconds, known from the start.
    double seconds() const { return seconds_; }
    /// The samples, made now on this thread or waited for while another thread makes them.
    const synth::Pcm& get();
    /// True once the samples exist.
    bool ready() const;
    /// Makes the samples unless someone already has or is (the workers' job).
    void makeIfWaiting();

    /// True for a clip played as a stream: one longer than kStreamSeconds made by the
    /// synthesizer. Its samples are made only when pcm() asks; its peak is made instead.
    bool streamed() const { return streamed_; }
    /// The description (streams render from it); null voices for clips given as samples.
    const synth::Recipe& recipe() const { return recipe_; }
    /// The loudest value of the mix (synth::mixPeak), from the cache folder, made now on this
    /// thread, or waited for while another thread makes it.
    float peak();
    /// True once the peak is known.
    bool peakKnown() const;
    /// A worker's job: the peak of a streamed clip, the samples of any other.
    void prepare();

  private:
    void make(std::unique_lock<std::mutex>& lock);
    void makePeak(std::unique_lock<std::mutex>& lock);

    synth::Recipe recipe_;
    std::string cacheFile_;
    double seconds_ = 0.0;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Waiting;
    synth::Pcm pcm_;
    bool streamed_ = false;
    State peakState_ = State::Waiting;
    float peak_ = 0.0f;
};

/// Clips longer than this many seconds are played as streams.
inline constexpr double kStreamSeconds = 5.0;

/// Queues the making of `samples` on the worker threads (started on first use); shorter clips
/// are made first, so that sound effects are ready before the long music.
void queue(std::shared_ptr<Samples> samples);
/// Blocks until the queue is empty and no worker is busy.
void waitForQueue();
/// Drops queued jobs and joins the workers (they finish the clip in hand).
void stopWorkers();
/// Clips (or streamed clips' peaks) made by the synthesizer so far (not read from a cache file).
int synthesized();

/// The cache file for a clip: `<dir>/<name>-<hash of the description and the synthesizer's
/// version>.pcm`; empty when `dir` is.
std::string cacheFileFor(const std::string& dir, const std::string& name, const synth::Recipe& recipe);

} // namespace seven::clips
