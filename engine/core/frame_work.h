// What a frame did that can make it slow, for finding hitches.
//
// The engine counts costly work where it happens (objects made, pictures loaded, text pictures
// made, fonts opened, saves handed to the writer, flow fields built, clips waited for); the
// application takes the tally once a frame and keeps the slowest frames of play with it, so the
// log can say what ran in them. The counts are process-wide because the platform's caches have
// no engine context; they are a diagnostic only, nothing the game decides reads them.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace seven::frame_work {

enum class Work {
    ObjectsMade,  ///< GameObjects created (scene loads, instances, effects)
    Pictures,     ///< picture files loaded into textures
    TextPictures, ///< text pictures rendered (a text cache miss)
    Fonts,        ///< font faces opened (one per size and weight)
    Saves,        ///< save files handed to the writer
    NavFields,    ///< flow fields built by the path search
    ClipWaits,    ///< sound clips a frame had to wait for (not ready when they sounded)
    Count
};

/// Counts `n` of `work` in the current frame. Any thread.
void add(Work work, int n = 1);

/// The counts of one frame.
struct Tally {
    std::array<int, static_cast<int>(Work::Count)> counts{};
    int of(Work w) const { return counts[static_cast<int>(w)]; }
    /// "objects made 12, text pictures 3" (only the kinds that ran); "nothing counted" otherwise.
    std::string describe() const;
};

/// The counts since the last take (zeroed by it).
Tally take();

/// The slowest frames of play of a run, each with its number, time and tally.
class SlowFrames {
  public:
    struct Frame {
        long long number = 0; ///< 1 for the first frame of the run
        double atSeconds = 0; ///< unscaled time of the run at the frame
        double ms = 0;        ///< the whole frame
        double drawMs = 0;    ///< of which drawing and presenting
        Tally work;
    };
    explicit SlowFrames(std::size_t keep = 5) : keep_(keep) {}
    /// Offers a frame of play; kept when it is among the `keep` slowest so far.
    void offer(const Frame& f);
    /// The kept frames, slowest first.
    const std::vector<Frame>& frames() const { return frames_; }
    /// One line: "frame 812 at 13.5 s: 41.2 ms (draw 30.1 ms; text pictures 3); frame ...".
    std::string describe() const;

  private:
    std::size_t keep_;
    std::vector<Frame> frames_;
};

} // namespace seven::frame_work
