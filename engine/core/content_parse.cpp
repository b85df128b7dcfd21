/*
 * Reads and parses content files on worker threads, or on the thread that needs one at once. A
 * PendingFile goes from Waiting through Parsing to Done under its own mutex, and the thread that
 * takes the first step does the parsing. ContentParse keeps one list that its workers take from by
 * index, while finishAll() walks the same files and parses or waits for each.
 */
#include "engine/core/content_parse.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_registry.h"

namespace seven {

PendingFile::PendingFile(std::filesystem::path path, bool logProblem)
    : path_(std::move(path)), logProblem_(logProblem) {}

void PendingFile::parse() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        problem_ = "Cannot read content file " + path_.string();
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!parseContentJson(ss.str(), json_, &error))
        problem_ = "Broken content file " + path_.string() + ": " + error;
}

bool PendingFile::tryParse() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting) return false;
        state_ = State::Parsing;
    }
    // Outside the lock: a thread that asks meanwhile waits on the signal, not on the mutex.
    parse();
    if (logProblem_ && !problem_.empty()) log::warning(problem_);
    {
        // json_ and problem_ were written without the lock; setting Done under it makes them
        // visible to a thread that then sees Done.
        std::lock_guard lock(mutex_);
        state_ = State::Done;
    }
    doneSignal_.notify_all();
    return true;
}

void PendingFile::finish() {
    if (tryParse()) return;
    std::unique_lock lock(mutex_);
    doneSignal_.wait(lock, [&] { return state_ == State::Done; });
}

bool PendingFile::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

ContentParse::~ContentParse() {
    {
        // The lock must be released before the joins, since a worker needs it to see stopping_.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (auto& t : threads_)
        t.join();
}

unsigned ContentParse::workersForThisMachine() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    const unsigned cores = std::thread::hardware_concurrency();
    // An unknown core count is given as 0 and, like 1, yields no workers; 3 cores give 2, 16 give
    // 3.
    return cores > 1 ? std::min(cores - 1, 3u) : 0u;
#else
    return 0;
#endif
}

void ContentParse::start(std::vector<std::shared_ptr<PendingFile>> files, unsigned threads) {
    std::vector<std::pair<std::uintmax_t, std::shared_ptr<PendingFile>>> bySize;
    for (auto& f : files) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(f->path(), ec);
        bySize.emplace_back(ec ? 0 : size, std::move(f));
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::lock_guard lock(mutex_);
    for (auto& [size, f] : bySize)
        files_.push_back(std::move(f));
    // Only the shortfall is started: with 1 worker still running and 3 asked for, 2 are added.
    for (; running_ < threads; ++running_)
        threads_.emplace_back([this] { work(); });
}

void ContentParse::work() {
    for (;;) {
        std::shared_ptr<PendingFile> f;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || next_ >= files_.size()) {
                // Counted down under the same lock as the check above, so start() cannot add files
                // while relying on a worker that has already decided to leave.
                --running_;
                return;
            }
            f = files_[next_++];
        }
        f->tryParse(); // false: the main thread asked for it first
    }
}

void ContentParse::finishAll() {
    std::vector<std::shared_ptr<PendingFile>> all;
    {
        std::lock_guard lock(mutex_);
        // Copied so that no parsing or waiting below holds the lock the workers need.
        all = files_;
    }
    for (auto& f : all)
        f->finish();
}

} // namespace seven
