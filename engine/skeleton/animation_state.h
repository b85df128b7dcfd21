// Plays clips on a skeleton: tracks with a current clip, looping or held at the end, and a
// crossfade from the previous clip over a mix duration. update(dt) moves time and fires the
// current clips' events; apply(skeleton) writes the pose.
//
// Pose rule: track 0 starts from the setup pose; each track's clips overwrite the values they
// key, so a higher track overrides the tracks below only where it has keys. While a track
// crossfades, each value is blended from the old clip's value to the new one's by
// mixTime / mixDuration (where a clip has no key, the pose below counts as its value);
// attachments switch at half the mix.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeleton.h"

namespace seven {

/// A clip playing on a track.
struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float time = 0.0f;        ///< Seconds since the clip started (not wrapped).
    float timeScale = 1.0f;   ///< Speed of this clip (1 = as authored).
    float mixTime = 0.0f;     ///< Seconds into the crossfade.
    float mixDuration = 0.0f; ///< Crossfade length in seconds; 0 = cut.
    bool hasFrom = false;     ///< A previous clip is fading out.
    const Animation* fromAnimation = nullptr;
    bool fromLoop = false;
    float fromTime = 0.0f;
    float fromTimeScale = 1.0f;

    /// Time within the clip: wrapped when looping, clamped at the end otherwise.
    float clipTime() const;
    /// Progress through the clip: 0 at the start, 1 at the end of each loop (or more once
    /// it has looped: 2.5 is half-way through the third play).
    float normalizedTime() const;
    /// True once a non-looping clip has reached its end (or a looping one has played once).
    bool complete() const { return normalizedTime() >= 1.0f; }
    /// Weight of the new clip in the crossfade, 0..1 (1 when not mixing).
    float mixWeight() const;
};

/// An event fired by a clip; valid only during the callback.
struct FiredEvent {
    int track = 0;
    const EventKey* event = nullptr;
    const Animation* animation = nullptr;
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Starts a clip by name on a track, crossfading from the clip playing there over
    /// `mixDuration` seconds (negative: `defaultMix`). Unknown name: logs once, changes nothing,
    /// returns nullptr. The entry is valid until the track changes.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop, float mixDuration = -1.0f);
    /// Same with a clip of this state's data.
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop, float mixDuration = -1.0f);
    /// Stops a track (its pose is no longer applied).
    void clearTrack(int track);
    void clearTracks();
    /// The entry playing on a track, or nullptr.
    TrackEntry* current(int track);
    const TrackEntry* current(int track) const;

    /// Advances every track by `dt` seconds times `timeScale`, firing the events whose time is
    /// passed (once each, also when one step jumps over several, and again on every loop).
    void update(float dt);
    /// Writes the pose of all tracks into the skeleton's bones and slots (not its world transform).
    void apply(Skeleton& skeleton);

    /// Called for every fired event, in time order.
    std::function<void(const FiredEvent&)> onEvent;
    float timeScale = 1.0f;  ///< Speed of every track.
    float defaultMix = 0.0f; ///< Crossfade used when setAnimation gets a negative mix.

    const SkeletonData& data() const { return *data_; }

  private:
    void fireEvents(int track, const TrackEntry& e, float before, float after);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    // Scratch poses reused by apply() so a frame allocates nothing.
    std::vector<BonePose> bones_, fromBones_, toBones_;
    std::vector<SlotPose> slots_, fromSlots_, toSlots_;
};

} // namespace seven
