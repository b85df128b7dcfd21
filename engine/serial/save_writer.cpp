/*
 * Takes texts on the calling thread and writes them through commitFiles, either on the spot or on
 * one background thread. write() and endBatch() pass a finished transaction to handOver(), which
 * counts and queues it; run() takes transactions from the front, commits them and lowers the
 * counts. read(), waitFor() and waitAll() sleep until the counts they watch reach zero. One mutex
 * guards the queue and the counts, and one condition variable carries both "work arrived" and
 * "work done".
 */
#include "engine/serial/save_writer.h"

#include <algorithm>

#include "engine/core/frame_work.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"

namespace seven::files {

SaveWriter::~SaveWriter() {
    waitAll();
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // The flag is set under the mutex before this call, so run() cannot miss it between
        // testing its condition and going to sleep.
        changed_.notify_all();
        thread_.join();
    }
    // Closed only after the join, because commit() on the writer thread writes to the same stream.
    if (journal_) std::fclose(journal_);
}

void SaveWriter::startThread() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return; // a page without threads writes each save at once, as before the writer thread
#endif
    // A second call must not get past here: assigning to a std::thread that is still joinable ends
    // the program.
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
}

void SaveWriter::setJournal(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (journal_) std::fclose(journal_);
    journal_ = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !journal_) log::warning("Cannot write the save journal " + path);
}

int SaveWriter::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

bool SaveWriter::write(const std::string& path, std::string text, std::string* error) {
    // In a batch the text only joins open_, so a disk error shows when the outermost batch closes,
    // not here.
    if (batchDepth_ > 0) {
        auto same =
            std::find_if(open_.begin(), open_.end(), [&](const FileText& f) { return f.path == path; });
        if (same != open_.end())
            same->text = std::move(text);
        else
            open_.push_back({path, std::move(text)});
        return true;
    }
    if (!threaded()) return commit({{path, std::move(text)}}, error);
    handOver({{path, std::move(text)}});
    return true;
}

bool SaveWriter::endBatch() {
    // With two nested batches the inner close takes the depth from 2 to 1 and stops here; the
    // outer one reaches 0 and sends the files.
    if (--batchDepth_ > 0) return true;
    std::vector<FileText> files = std::exchange(open_, {});
    if (files.empty()) return true;
    if (!threaded()) return commit(files, nullptr);
    handOver(std::move(files));
    return true;
}

void SaveWriter::handOver(std::vector<FileText> files) {
    frame_work::add(frame_work::Work::Saves, static_cast<int>(files.size()));
    {
        // Counts and queue change under one lock, so a waiter cannot find a queued transaction
        // that is not counted yet. Two queued saves of one path make its count 2, and waitFor()
        // returns after the second.
        std::lock_guard lock(mutex_);
        for (const FileText& f : files)
            ++pending_[f.path];
        ++inFlight_;
        queue_.push_back(std::move(files));
    }
    changed_.notify_all();
}

bool SaveWriter::read(const std::string& path, std::string& out, std::string* error) {
    if (batchDepth_ > 0) {
        // The open batch is searched before the disk because its text is newer than what is queued
        // or already written.
        for (const FileText& f : open_)
            if (f.path == path) {
                out = f.text;
                return true;
            }
    }
    waitFor(path);
    return readAllText(path, out, error);
}

void SaveWriter::waitFor(const std::string& path) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        auto it = pending_.find(path);
        // run() erases a path when its count reaches zero, so a missing entry means nothing is
        // pending.
        return it == pending_.end() || it->second == 0;
    });
}

void SaveWriter::waitAll() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return inFlight_ == 0; });
}

// Journal lines: "begin N", then per file "<path> <bytes>" and the text on its own line, then
// "done" or "failed". Flushed at each step, so a killed process leaves what it meant in the file.
bool SaveWriter::commit(const std::vector<FileText>& files, std::string* error) {
    std::FILE* journal = nullptr;
    {
        // Only the pointer is fetched under the lock; the slow file work below runs without it, so
        // new saves can be queued meanwhile.
        std::lock_guard lock(mutex_);
        journal = journal_;
    }
    if (journal) {
        std::fprintf(journal, "begin %zu\n", files.size());
        for (const FileText& f : files) {
            // The byte count comes before the text, so a reader can find the end of a text that
            // holds line breaks itself.
            std::fprintf(journal, "%s %zu\n", f.path.c_str(), f.text.size());
            std::fwrite(f.text.data(), 1, f.text.size(), journal);
            std::fputc('\n', journal);
        }
        std::fflush(journal);
    }
    std::string why;
    bool ok = commitFiles(files, &why);
    if (journal) {
        std::fputs(ok ? "done\n" : "failed\n", journal);
        std::fflush(journal);
    }
    if (!ok) {
        {
            std::lock_guard lock(mutex_);
            ++failures_;
        }
        std::string names;
        for (const FileText& f : files)
            names += (names.empty() ? "" : ", ") + f.path;
        log::warning("Could not save " + names + ": " + why);
        if (error) *error = why;
    }
    return ok;
}

void SaveWriter::run() {
    for (;;) {
        std::vector<FileText> files;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Waking with an empty queue means stopping_ is set. Work still queued is written
            // first, even when stopping.
            if (queue_.empty()) return;
            files = std::move(queue_.front());
            queue_.pop_front();
        }
        commit(files, nullptr);
        {
            std::lock_guard lock(mutex_);
            // The counts drop after commit() has returned, whether it succeeded or not, so a
            // failed save does not leave a waiter blocked.
            for (const FileText& f : files)
                if (--pending_[f.path] == 0) pending_.erase(f.path);
            --inFlight_;
        }
        changed_.notify_all();
    }
}

} // namespace seven::files
