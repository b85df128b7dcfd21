/*
 * Tallies work in global atomic counters and keeps the slowest frames. Work adds to a counter as
 * it happens, take() empties them into a Tally, and SlowFrames prints the tally held by each kept
 * frame.
 */
#include "engine/core/frame_work.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace seven::frame_work {
namespace {
constexpr int kKinds = static_cast<int>(Work::Count);
std::array<std::atomic<int>, kKinds> g_counts{};
// Indexed by Work's value, so the order must follow that enum.
constexpr const char* kNames[kKinds] = {"objects made",    "pictures loaded", "text pictures",
                                        "fonts opened",    "saves queued",    "flow fields built",
                                        "clips waited for"};
} // namespace

void add(Work work, int n) {
    g_counts[static_cast<int>(work)].fetch_add(n, std::memory_order_relaxed);
}

Tally take() {
    Tally t;
    // Each exchange reads and zeroes in one step, so a concurrent add is never lost.
    for (int i = 0; i < kKinds; ++i)
        t.counts[i] = g_counts[i].exchange(0, std::memory_order_relaxed);
    return t;
}

std::string Tally::describe() const {
    std::string out;
    for (int i = 0; i < kKinds; ++i)
        if (counts[i] != 0)
            out += (out.empty() ? "" : ", ") + std::string(kNames[i]) + " " + std::to_string(counts[i]);
    return out.empty() ? "nothing counted" : out;
}

void SlowFrames::offer(const Frame& f) {
    // Without this, back() below would run on an empty list.
    if (keep_ == 0) return;
    if (frames_.size() == keep_ && f.ms <= frames_.back().ms) return;
    // Slowest first: a full list of 30 and 20 ms offered 25 becomes 30 and 25.
    auto at = std::find_if(frames_.begin(), frames_.end(), [&](const Frame& k) { return f.ms > k.ms; });
    frames_.insert(at, f);
    if (frames_.size() > keep_) frames_.pop_back();
}

std::string SlowFrames::describe() const {
    std::string out;
    for (const Frame& f : frames_) {
        char head[96];
        std::snprintf(head, sizeof head, "frame %lld at %.2f s: %.1f ms (draw %.1f ms; ", f.number,
                      f.atSeconds, f.ms, f.drawMs);
        out += (out.empty() ? "" : "; ") + std::string(head) + f.work.describe() + ")";
    }
    return out.empty() ? "none" : out;
}

} // namespace seven::frame_work
