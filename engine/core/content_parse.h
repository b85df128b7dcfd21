// Content files read and parsed behind the start of the game.
//
// At start-up every template and scene file is listed and handed to a few worker threads; the
// registries (scene_registry.h) hold a PendingFile for each path until it is first looked up.
// A lookup of a file not parsed yet parses it on the asking thread (or waits for the worker that
// has begun it), so the start scene waits only for its own files while the rest are parsed
// behind the first frames. The result does not depend on which thread parsed a file or when:
// the registries take a file's description only at its first lookup, on their own thread.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace seven {

/// One content file, read and parsed exactly once by whichever thread comes to it first.
/// Thread-safe.
class PendingFile {
  public:
    /// `logProblem`: the thread that parses the file logs its problem at once (a warning), so a
    /// broken file is reported early even when nothing asks for it yet.
    explicit PendingFile(std::filesystem::path path, bool logProblem = true);

    /// Reads and parses the file on this thread unless another thread has begun it; false then.
    bool tryParse();
    /// Makes sure the file is parsed: parses it here, or waits for the thread that has begun it.
    void finish();
    /// Whether the file has been parsed (by any thread).
    bool done() const;

    const std::filesystem::path& path() const { return path_; }
    /// The description; valid after finish() when problem() is empty (the registry moves it out).
    nlohmann::json& json() { return json_; }
    /// Why the file cannot be used ("Broken content file <path>: <reason>", "Cannot read content
    /// file <path>"); empty when it parsed. Valid after finish().
    const std::string& problem() const { return problem_; }

  private:
    enum class State { Waiting, Parsing, Done };
    void parse();

    std::filesystem::path path_;
    bool logProblem_;
    mutable std::mutex mutex_;
    std::condition_variable doneSignal_;
    State state_ = State::Waiting;
    nlohmann::json json_;
    std::string problem_;
};

/// Worker threads that parse a list of pending files in the background, largest first (so that
/// none is left with a big one at the end). One per engine context (EngineContext::contentParse()).
class ContentParse {
  public:
    ContentParse() = default;
    ContentParse(const ContentParse&) = delete;
    ContentParse& operator=(const ContentParse&) = delete;
    /// Stops taking files and joins the workers (a file being parsed is finished first).
    ~ContentParse();

    /// Adds `files` to the work and makes sure up to `threads` workers take them (0: they are
    /// parsed only when asked for, as on a page without threads).
    void start(std::vector<std::shared_ptr<PendingFile>> files, unsigned threads);
    /// Waits until every file handed over is parsed (parsing the ones no worker has taken here).
    void finishAll();
    /// The number of workers that suit this machine: one fewer than the cores, at most three.
    static unsigned workersForThisMachine();

  private:
    void work();

    std::mutex mutex_;
    std::vector<std::shared_ptr<PendingFile>> files_;
    std::size_t next_ = 0; // the next file a worker takes
    unsigned running_ = 0; // workers still taking files
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace seven
