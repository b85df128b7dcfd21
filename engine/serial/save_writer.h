// Where every save of one game goes: texts made on the main thread, written (crash-safe, several
// files as one transaction) on a writer thread, so that a frame never waits for the disk.
//
// Guarantees, in the order a frame sees them:
//   1. write() takes the text at once; the file on disk changes later, on the writer thread,
//      in the order the writes were made. Without startThread() the write happens inside write()
//      (tests, tools), with the same effect on the folder.
//   2. While a Batch is open, writes join one transaction that is handed over when the last
//      Batch closes: the folder then holds every file of it new, or every one old (a crash
//      included; see save_transaction.h). A second write of the same file in one batch replaces
//      the first text.
//   3. read() of a file sees the last text written to it: a text still in an open batch is
//      returned as it stands, and a queued write of that file is waited for before the disk is
//      read. Files with nothing pending are read at once.
//   4. waitAll() returns once every handed-over write is on disk. The world calls it before a
//      scene loads (the next scene's owners read what the last one saved), and the game before
//      it quits; the destructor waits too.
// A failed write is logged as a warning naming the file; write() itself can then only report
// failures of the synchronous mode. Main thread only, except the writer's own work.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/serial/save_transaction.h"

namespace seven::files {

class SaveWriter {
  public:
    SaveWriter() = default;
    ~SaveWriter(); ///< Waits for every pending write, then ends the writer thread.
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// From now on writes run on a writer thread (the game; tests that check the order).
    void startThread();
    bool threaded() const { return thread_.joinable(); }

    /// Replaces the file at `path` (a full path) with `text` (see the guarantees above). In the
    /// synchronous mode outside a batch, false with a reason when the write failed; otherwise true.
    bool write(const std::string& path, std::string text, std::string* error = nullptr);

    /// Reads the whole file as files::readAllText does, after its pending write (guarantee 3).
    bool read(const std::string& path, std::string& out, std::string* error = nullptr);

    /// Blocks until the writes of `path` handed over so far are on disk.
    void waitFor(const std::string& path);
    /// Blocks until every write handed over so far is on disk.
    void waitAll();

    /// Keeps the writes made while it lives as one transaction (guarantee 2). Batches nest;
    /// the outermost hands the transaction over when it ends.
    class Batch {
      public:
        explicit Batch(SaveWriter& writer) : writer_(&writer) { ++writer.batchDepth_; }
        ~Batch() { close(); }
        /// Ends the batch now. False when this was the outermost batch, the writer is
        /// synchronous and the transaction failed (nothing of it was written); true otherwise.
        bool close() {
            SaveWriter* w = std::exchange(writer_, nullptr);
            return w ? w->endBatch() : true;
        }
        Batch(Batch&& other) noexcept : writer_(other.writer_) { other.writer_ = nullptr; }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        Batch& operator=(Batch&&) = delete;

      private:
        SaveWriter* writer_;
    };
    /// Opens a batch: `auto batch = context.saves().batch();`.
    Batch batch() { return Batch(*this); }

    /// True the first time it is asked with `key`, false after: for warnings given once each.
    bool firstTime(const std::string& key) { return warned_.insert(key).second; }

    /// Appends every transaction to `path` before it is written ("begin", each file's name, size
    /// and text) and after ("done" or "failed"): the crash test's witness of what was meant.
    /// Empty turns it off.
    void setJournal(const std::string& path);

    /// Writes that failed since the start.
    int failures() const;

  private:
    bool endBatch();
    void handOver(std::vector<FileText> files);
    bool commit(const std::vector<FileText>& files, std::string* error);
    void run();

    // Main thread only.
    int batchDepth_ = 0;
    std::vector<FileText> open_;
    std::set<std::string> warned_;

    // Shared with the writer thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<FileText>> queue_;
    std::map<std::string, int> pending_; // path -> writes handed over and not yet on disk
    int inFlight_ = 0;                   // transactions handed over and not yet done
    bool stopping_ = false;
    int failures_ = 0;
    std::FILE* journal_ = nullptr;
    std::thread thread_;
};

} // namespace seven::files
