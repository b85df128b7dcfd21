// A posed instance of skeleton data: bone poses and world transforms, slot attachments and
// colours, and the skin it shows. One per figure; the data is shared.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace seven {

/// A bone's current pose (local) and its world transform after updateWorldTransform.
struct Bone {
    const BoneData* data = nullptr;
    BonePose pose;
    // World transform: world = (a b; c d) * local + (worldX, worldY).
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float worldX = 0.0f, worldY = 0.0f;

    /// A point in this bone's space to world space.
    Vec2 toWorld(Vec2 local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }
};

/// A slot's current attachment name (empty: nothing drawn) and colour.
struct Slot {
    const SlotData* data = nullptr;
    std::string attachmentName;
    Color color;
};

class Skeleton {
  public:
    /// A skeleton in its setup pose with no skin. `data` may be an empty skeleton (draws nothing).
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    /// Shows `skin` (shared with the caller, who may change it and call setSkin again); nullptr for none.
    void setSkin(std::shared_ptr<const Skin> skin) {
        skin_ = std::move(skin);
        ++skinGeneration_;
    }
    /// Shows the data's skin of that name; an unknown name logs nothing and changes nothing (false).
    bool setSkin(std::string_view skinName);
    const Skin* skin() const { return skin_.get(); }
    /// Counts setSkin calls, so that a mesh built from a skin changed in place is rebuilt.
    unsigned skinGeneration() const { return skinGeneration_; }

    /// Bones and slots back to the setup pose (slots show their setup attachment).
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    /// Computes every bone's world transform. The root bones are placed at `rootPosition`
    /// and scaled by `rootScale` (world units; a negative x mirrors the figure).
    void updateWorldTransform(Vec2 rootPosition = {}, Vec2 rootScale = {1.0f, 1.0f});

    /// The attachment slot `slotIndex` shows now: from the skin, else the default skin; nullptr for none.
    const Attachment* attachmentFor(int slotIndex) const;
    /// Looks an attachment up for a slot by name in the skin, then the default skin.
    const Attachment* findAttachment(int slotIndex, std::string_view name) const;

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    /// Bone by name, or nullptr.
    Bone* findBone(std::string_view name);
    /// Slot by name, or nullptr.
    Slot* findSlot(std::string_view name);

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<const Skin> skin_;
    unsigned skinGeneration_ = 0;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

/// Skeleton data with no bones, slots or skins: what a broken file loads as.
std::shared_ptr<const SkeletonData> emptySkeletonData();

} // namespace seven
