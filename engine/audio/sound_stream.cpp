/*
 * Rendered frames pass from fill() to pull() through a ring governed by two counters that only
 * grow. The difference between written_ and read_ is what is buffered, and each counter's
 * remainder by kBufferFrames is its place in the ring. Each side stores only its own counter,
 * after it has finished with the samples, so the other side sees complete data without a lock.
 * Below that, one Feeder thread calls fill() on the started streams; in a build without threads,
 * pull() calls it instead.
 */
#include "engine/audio/sound_stream.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace seven {

// channels_ is copied before recipe_ takes the recipe, and pull() relies on that copy because the
// first fill() moves recipe_ away.
SoundStream::SoundStream(synth::Recipe recipe, bool loop, std::function<float()> scale)
    : channels_(recipe.channels), scale_(std::move(scale)), recipe_(std::move(recipe)), loop_(loop),
      ring_(kBufferFrames * static_cast<std::size_t>(recipe_.channels), 0) {}

std::size_t SoundStream::buffered() const {
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) -
                                    read_.load(std::memory_order_acquire));
}

bool SoundStream::fill() {
    if (ended_.load(std::memory_order_relaxed)) return false;
    // Waits for a whole piece of room: with 61440 of 65536 frames buffered, exactly 4096 are free
    // and one more piece fits.
    if (kBufferFrames - buffered() < kPieceFrames) return false;
    if (!stream_) {
        stream_ = std::make_unique<synth::Stream>(std::move(recipe_), loop_, scale_ ? scale_() : 1.0f);
        scale_ = nullptr;
    }
    // kBufferFrames is a whole number of pieces, so a piece never straddles the ring's end.
    const std::uint64_t at = written_.load(std::memory_order_relaxed);
    // Frame 69632 falls at ring frame 4096, which is value 8192 in stereo.
    const std::size_t slot =
        static_cast<std::size_t>(at % kBufferFrames) * static_cast<std::size_t>(channels_);
    const std::size_t made = stream_->render(ring_.data() + slot, kPieceFrames);
    written_.store(at + made, std::memory_order_release);
    // Set after written_, so a reader that sees ended_ also sees the last piece counted.
    if (stream_->ended()) ended_.store(true, std::memory_order_release);
    return made > 0;
}

void SoundStream::fillAll() {
    while (fill()) {
    }
}

std::size_t SoundStream::pull(std::int16_t* out, std::size_t frames) {
    if (fillOnPull_)
        while (buffered() < frames && fill()) {
        }
    const std::uint64_t from = read_.load(std::memory_order_relaxed);
    // Taken once, so frames that arrive during the copy are left for the next pull.
    const std::size_t have = std::min(frames, buffered());
    for (std::size_t f = 0; f < have; ++f) {
        const std::int16_t* in = ring_.data() + static_cast<std::size_t>((from + f) % kBufferFrames) *
                                                    static_cast<std::size_t>(channels_);
        out[2 * f] = in[0];
        out[2 * f + 1] = channels_ == 2 ? in[1] : in[0];
    }
    std::memset(out + 2 * have, 0, (frames - have) * 2 * sizeof(std::int16_t));
    // Released only after the copy, since fill() may overwrite these frames as soon as it sees the
    // new count.
    read_.store(from + have, std::memory_order_release);
    if (have < frames && !ended_.load(std::memory_order_acquire))
        shortfall_.fetch_add(frames - have, std::memory_order_relaxed);
    return have;
}

bool SoundStream::finished() const {
    // ended_ is read first: testing for an empty buffer first could miss a last piece written
    // between the two reads.
    return ended_.load(std::memory_order_acquire) && buffered() == 0;
}

namespace streams {
namespace {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = true;
#else
constexpr bool kThreads = false;
#endif

// One thread keeps every playing stream's buffer full. It wakes when a stream starts and
// otherwise every few milliseconds: a piece lasts 93 ms, so it is never late by much.
class Feeder {
  public:
    ~Feeder() { stopAll(); }

    void add(std::shared_ptr<SoundStream> s) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Also true after stopAll() has joined the thread, so a later stream starts a new one.
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { loop(); });
        }
        streams_.push_back(std::move(s));
        wake_.notify_one();
    }

    void remove(const SoundStream* s) {
        std::lock_guard<std::mutex> lock(mutex_);
        streams_.erase(
            std::remove_if(streams_.begin(), streams_.end(), [&](const auto& p) { return p.get() == s; }),
            streams_.end());
    }

    std::size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return streams_.size();
    }

    void stopAll() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            streams_.clear();
            wake_.notify_all();
        }
        // Joined outside the lock, because loop() needs the mutex to see stopping_ and return.
        if (thread_.joinable()) thread_.join();
    }

  private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            // The copied references keep the streams alive while they render unlocked, so add()
            // and remove() need not wait for the synthesizer.
            std::vector<std::shared_ptr<SoundStream>> now = streams_;
            lock.unlock();
            // One piece per stream in turn, so a stream just started is not kept waiting
            // behind another's whole buffer.
            for (bool more = true; more;) {
                more = false;
                for (auto& s : now)
                    more = s->fill() || more;
            }
            // Lets go of removed streams before the wait, and outside the lock.
            now.clear();
            lock.lock();
            // A wake-up missed while rendering costs at most this timeout, as each round reads the
            // list again.
            wake_.wait_for(lock, std::chrono::milliseconds(15));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<SoundStream>> streams_;
    std::thread thread_;
    bool stopping_ = false;
};

Feeder& feeder() {
    static Feeder f;
    return f;
}

} // namespace

void start(std::shared_ptr<SoundStream> stream) {
    if (!stream) return;
    if (!kThreads) {
        stream->setFillOnPull(true);
        return;
    }
    feeder().add(std::move(stream));
}

void stop(const SoundStream* stream) {
    if (kThreads) feeder().remove(stream);
}

std::size_t count() {
    return kThreads ? feeder().size() : 0;
}

void stopAll() {
    if (kThreads) feeder().stopAll();
}

} // namespace streams
} // namespace seven
