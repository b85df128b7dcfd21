// Real frame durations of a run, for the summary line: the mean, the worst frame of play and
// percentiles. Frames that loaded a scene are counted in the mean but kept out of the worst
// frame of play and the percentiles, since a load is allowed to take long (behind the mask).
#pragma once

#include <vector>

namespace seven {

class FrameStats {
  public:
    /// Notes one frame of `ms` milliseconds; `loadedScene` when a scene load ran in it.
    void add(double ms, bool loadedScene);
    /// Every frame noted.
    long long frames() const { return frames_; }
    /// Mean of every frame, loads included (0 without frames).
    double meanMs() const { return frames_ ? totalMs_ / frames_ : 0.0; }
    /// Longest frame of any kind.
    double worstMs() const { return worstMs_; }
    /// Longest frame of play (loads excluded); 0 without one.
    double worstPlayMs() const;
    /// The `p`-th percentile (0..100) of the frames of play, nearest rank; 0 without one.
    double percentileMs(double p) const;

  private:
    long long frames_ = 0;
    double totalMs_ = 0.0, worstMs_ = 0.0;
    std::vector<double> play_;
};

} // namespace seven
