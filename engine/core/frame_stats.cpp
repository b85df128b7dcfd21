#include "engine/core/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace seven {

void FrameStats::add(double ms, bool loadedScene) {
    ++frames_;
    totalMs_ += ms;
    worstMs_ = std::max(worstMs_, ms);
    if (!loadedScene) play_.push_back(ms);
}

double FrameStats::worstPlayMs() const {
    return play_.empty() ? 0.0 : *std::max_element(play_.begin(), play_.end());
}

double FrameStats::percentileMs(double p) const {
    if (play_.empty()) return 0.0;
    std::vector<double> sorted = play_;
    // Nearest rank: the smallest value with at least p% of the frames at or below it.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const std::size_t k = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
    return sorted[k];
}

} // namespace seven
