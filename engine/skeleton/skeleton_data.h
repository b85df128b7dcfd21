// Skeleton data: the shared, read-only description of a figure (bones with their setup
// pose, slots in draw order, named skins, clips). Loaded once per file and shared by every
// figure that shows it (see skeleton_json.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/skeleton/animation.h"
#include "engine/skeleton/skin.h"

namespace seven {

struct BoneData {
    std::string name;
    int parent = -1;     ///< Index of the parent bone, -1 for a root. Parents come before children.
    BonePose setup;      ///< Setup pose: position, rotation (degrees) and scale relative to the parent.
    float length = 0.0f; ///< For tools and debugging; drawing does not use it.
};

struct SlotData {
    std::string name;
    int bone = 0;           ///< Index of the bone it follows.
    Color color;            ///< Setup colour (multiplies every attachment).
    std::string attachment; ///< Setup attachment name; empty for none.
};

class SkeletonData {
  public:
    std::string name; ///< Where it came from ("skeletons/hero"), for messages.
    std::vector<BoneData> bones;
    std::vector<SlotData> slots; ///< Draw order: first drawn first (back to front).
    std::vector<std::shared_ptr<Skin>> skins;
    std::shared_ptr<Skin> defaultSkin; ///< Attachments shown whatever the skin; may be null.
    std::vector<Animation> animations;

    /// Bone index by name, -1 if missing.
    int findBone(std::string_view bone) const;
    /// Slot index by name, -1 if missing.
    int findSlot(std::string_view slot) const;
    /// Skin by name (the default skin is found as "default"), or nullptr.
    std::shared_ptr<Skin> findSkin(std::string_view skin) const;
    /// Clip by name, or nullptr.
    const Animation* findAnimation(std::string_view animation) const;
    /// Rebuilds the name indexes (call after filling the lists by hand).
    void index();
    /// True when there is nothing to draw or pose.
    bool empty() const { return bones.empty(); }

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
    Index boneIndex_, slotIndex_, skinIndex_, animIndex_;
};

} // namespace seven
