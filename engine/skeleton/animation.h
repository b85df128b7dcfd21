// Animation clips of a skeletal figure: keyed bone rotation, translation and scale with
// easing, slot attachment and colour changes, and named events at times in the clip.
//
// Bone keys are relative to the setup pose: rotation is added (degrees), translation is
// added (world units), scale multiplies. A clip sampled before its first key holds the
// first key's value, after its last key the last key's value.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace seven {

/// How a key moves to the next key.
enum class Ease { Linear, Stepped, EaseIn, EaseOut, EaseInOut };

/// Eased fraction for t in 0..1.
float applyEase(Ease ease, float t);
/// Ease by its content name ("linear", "stepped", "easeIn", "easeOut", "easeInOut"); false if unknown.
bool easeFromName(const std::string& name, Ease& out);

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
    Ease ease = Ease::Linear;
};
struct Vec2Key {
    float time = 0.0f;
    Vec2 value;
    Ease ease = Ease::Linear;
};
struct ColorKey {
    float time = 0.0f;
    Color value;
    Ease ease = Ease::Linear;
};
/// Shows an attachment by name from `time` on; an empty name hides the slot.
struct AttachmentKey {
    float time = 0.0f;
    std::string name;
};

struct BoneTimeline {
    int bone = -1;
    std::vector<FloatKey> rotate;
    std::vector<Vec2Key> translate;
    std::vector<Vec2Key> scale;
};

struct SlotTimeline {
    int slot = -1;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

/// A named event at a time of a clip, with optional values handed to the listener.
struct EventKey {
    float time = 0.0f;
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

/// Pose of one bone relative to its parent.
struct BonePose {
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
};
/// Pose of one slot; `attachment` points at a name held by the skeleton data (nullptr: none).
struct SlotPose {
    const std::string* attachment = nullptr;
    Color color;
};

class SkeletonData;

struct Animation {
    std::string name;
    float duration = 0.0f; ///< Seconds; the time of the last key unless the file gives more.
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events; ///< Sorted by time.

    /// Writes the clip's keyed values at `time` (seconds, already wrapped or clamped) over
    /// `bones`/`slots`, whose entries start as the pose below (the setup pose for track 0).
    void sample(const SkeletonData& data, float time, std::vector<BonePose>& bonesOut,
                std::vector<SlotPose>& slotsOut) const;
    /// Sorts keys and events by time and sets `duration` to at least the last key's time.
    void finish();
};

/// Samples a key list at `time`. Empty lists return `fallback`.
float sampleKeys(const std::vector<FloatKey>& keys, float time, float fallback);
Vec2 sampleKeys(const std::vector<Vec2Key>& keys, float time, Vec2 fallback);
Color sampleKeys(const std::vector<ColorKey>& keys, float time, Color fallback);

} // namespace seven
