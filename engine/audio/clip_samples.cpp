#include "engine/audio/clip_samples.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/frame_work.h"

namespace seven::clips {
namespace {

// Bump whenever the synthesizer's output for the same description changes: the cache files of
// older builds then stop matching and are made afresh.
constexpr std::uint64_t kSynthVersion = 1;
constexpr char kMagic[8] = {'S', '7', 'P', 'C', 'M', '0', '0', '1'};

std::atomic<int> g_synthesized{0};

std::uint64_t fnv1a(const std::string& text, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A cache file is the magic, the channel count, the frame count and the samples. Anything else
// (cut short, another length) is not trusted: the clip is rendered again.
bool readCache(const std::string& file, const synth::Recipe& recipe, synth::Pcm& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char magic[8] = {};
    std::uint32_t channels = 0;
    std::uint64_t frames = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&channels), sizeof channels);
    in.read(reinterpret_cast<char*>(&frames), sizeof frames);
    if (!in || std::string(magic, 8) != std::string(kMagic, 8) ||
        channels != static_cast<std::uint32_t>(recipe.channels) || frames != recipe.frames())
        return false;
    out.channels = recipe.channels;
    out.samples.resize(static_cast<std::size_t>(frames) * channels);
    in.read(reinterpret_cast<char*>(out.samples.data()),
            static_cast<std::streamsize>(out.samples.size() * sizeof(std::int16_t)));
    return static_cast<bool>(in) && in.peek() == std::char_traits<char>::eof();
}

// Written to a side file and renamed, so a reader never sees half a clip. Not synced: a cache
// file lost in a crash is only rendered again.
void writeCache(const std::string& file, const synth::Pcm& pcm) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return;
        const std::uint32_t channels = static_cast<std::uint32_t>(pcm.channels);
        const std::uint64_t frames = pcm.frames();
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&channels), sizeof channels);
        out.write(reinterpret_cast<const char*>(&frames), sizeof frames);
        out.write(reinterpret_cast<const char*>(pcm.samples.data()),
                  static_cast<std::streamsize>(pcm.samples.size() * sizeof(std::int16_t)));
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

// A streamed clip's peak is kept beside the cache files as the bits of the float in hex.
std::string peakFile(const std::string& cacheFile) {
    if (cacheFile.empty()) return {};
    return std::filesystem::path(cacheFile).replace_extension(".peak").string();
}

bool readPeak(const std::string& file, float& peak) {
    std::ifstream in(file);
    std::string magic, hex;
    if (!(in >> magic >> hex) || magic != "S7PEAK1" || hex.size() != 8) return false;
    std::uint32_t bits = 0;
    for (char c : hex) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        bits = bits << 4 | static_cast<std::uint32_t>(d);
    }
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    if (!(value >= 0.0f) || value > 1e6f) return false;
    peak = value;
    return true;
}

void writePeak(const std::string& file, float peak) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &peak, sizeof bits);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(bits));
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << "S7PEAK1 " << hex << "\n";
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

class Workers {
  public:
    ~Workers() { stop(); }

    void push(std::shared_ptr<Samples> s) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (threads_.empty()) start();
        jobs_.push_back(std::move(s));
        // Shortest first; the queue is short (one job per clip), so a sort is enough.
        std::stable_sort(jobs_.begin(), jobs_.end(),
                         [](const auto& a, const auto& b) { return a->seconds() < b->seconds(); });
        wake_.notify_one();
    }

    void waitIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            jobs_.clear();
            wake_.notify_all();
        }
        for (auto& t : threads_)
            t.join();
        threads_.clear();
        stopping_ = false;
    }

  private:
    void start() {
        // Leave a core to the main thread; two or three workers make every clip of the game in
        // about the time the longest one takes.
        unsigned n = std::thread::hardware_concurrency();
        n = n > 1 ? std::min(n - 1, 3u) : 1u;
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] { loop(); });
    }

    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            std::shared_ptr<Samples> job = std::move(jobs_.front());
            jobs_.erase(jobs_.begin());
            ++busy_;
            lock.unlock();
            job->prepare();
            job.reset();
            lock.lock();
            --busy_;
            if (jobs_.empty() && busy_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::shared_ptr<Samples>> jobs_;
    std::vector<std::thread> threads_;
    int busy_ = 0;
    bool stopping_ = false;
};

Workers& workers() {
    static Workers w;
    return w;
}

} // namespace

std::shared_ptr<Samples> Samples::made(synth::Pcm pcm) {
    auto s = std::make_shared<Samples>();
    s->seconds_ = pcm.seconds();
    s->pcm_ = std::move(pcm);
    s->state_ = State::Ready;
    return s;
}

std::shared_ptr<Samples> Samples::toMake(synth::Recipe recipe, std::string cacheFile) {
    auto s = std::make_shared<Samples>();
    s->seconds_ = static_cast<double>(recipe.frames()) / synth::kSampleRate;
    s->streamed_ = recipe.voices && s->seconds_ > kStreamSeconds;
    s->recipe_ = std::move(recipe);
    s->cacheFile_ = std::move(cacheFile);
    return s;
}

float Samples::peak() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (peakState_ == State::Waiting) makePeak(lock);
    done_.wait(lock, [this] { return peakState_ == State::Ready; });
    return peak_;
}

bool Samples::peakKnown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return peakState_ == State::Ready;
}

void Samples::prepare() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (streamed_) {
        if (peakState_ == State::Waiting) makePeak(lock);
    } else if (state_ == State::Waiting) {
        make(lock);
    }
}

// Called with the lock held and the peak Waiting; works it out without the lock. The recipe
// is not changed while a peak is made: make() keeps a streamed clip's recipe.
void Samples::makePeak(std::unique_lock<std::mutex>& lock) {
    peakState_ = State::Making;
    lock.unlock();
    const std::string file = peakFile(cacheFile_);
    float p = 0.0f;
    if (file.empty() || !readPeak(file, p)) {
        p = synth::mixPeak(recipe_);
        g_synthesized.fetch_add(1);
        if (!file.empty() && recipe_.voices) writePeak(file, p);
    }
    lock.lock();
    peak_ = p;
    peakState_ = State::Ready;
    done_.notify_all();
}

const synth::Pcm& Samples::get() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ != State::Ready) frame_work::add(frame_work::Work::ClipWaits);
    if (state_ == State::Waiting) make(lock);
    done_.wait(lock, [this] { return state_ == State::Ready; });
    return pcm_;
}

bool Samples::ready() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Ready;
}

void Samples::makeIfWaiting() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ == State::Waiting) make(lock);
}

// Called with the lock held and the state Waiting; makes the samples without the lock.
void Samples::make(std::unique_lock<std::mutex>& lock) {
    state_ = State::Making;
    lock.unlock();
    synth::Pcm pcm;
    if (cacheFile_.empty() || !readCache(cacheFile_, recipe_, pcm)) {
        pcm = synth::render(recipe_);
        g_synthesized.fetch_add(1);
        if (!cacheFile_.empty() && recipe_.voices) writeCache(cacheFile_, pcm);
    }
    lock.lock();
    pcm_ = std::move(pcm);
    if (!streamed_) recipe_ = {};
    state_ = State::Ready;
    done_.notify_all();
}

void queue(std::shared_ptr<Samples> samples) {
    if (!samples) return;
    if (samples->streamed() ? !samples->peakKnown() : !samples->ready()) workers().push(std::move(samples));
}

void waitForQueue() {
    workers().waitIdle();
}

void stopWorkers() {
    workers().stop();
}

int synthesized() {
    return g_synthesized.load();
}

std::string cacheFileFor(const std::string& dir, const std::string& name, const synth::Recipe& recipe) {
    if (dir.empty() || recipe.text.empty()) return {};
    std::uint64_t h = fnv1a(
        recipe.text, fnv1a(std::to_string(kSynthVersion) + "/" + std::to_string(synth::kSampleRate) + "/"));
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return dir + "/" + name + "-" + hex + ".pcm";
}

} // namespace seven::clips
