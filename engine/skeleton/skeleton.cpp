/*
 * Holds the mutable pose of one figure over shared, constant data. Local bone poses and slot
 * states are reset or written first, then one pass over the bones turns them into world
 * transforms, which stay stale until that pass runs again. Attachments are looked up by name on
 * demand, so a skin change shows without touching the slots.
 */
#include "engine/skeleton/skeleton.h"

#include <cassert>
#include <cmath>

namespace seven {

std::shared_ptr<const SkeletonData> emptySkeletonData() {
    static const auto empty = [] {
        auto d = std::make_shared<SkeletonData>();
        d->name = "empty";
        d->index();
        return d;
    }();
    return empty;
}

// Reads data_ from here on, since the parameter has been moved from. The bones and slots point
// into the data, which data_ keeps alive, and share its indices.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : emptySkeletonData()) {
    bones_.resize(data_->bones.size());
    for (std::size_t i = 0; i < bones_.size(); ++i)
        bones_[i].data = &data_->bones[i];
    slots_.resize(data_->slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i)
        slots_[i].data = &data_->slots[i];
    setToSetupPose();
    updateWorldTransform();
}

bool Skeleton::setSkin(std::string_view skinName) {
    auto s = data_->findSkin(skinName);
    if (!s) return false;
    skin_ = std::move(s);
    ++skinGeneration_;
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_)
        b.pose = b.data->setup;
}

void Skeleton::setSlotsToSetupPose() {
    for (auto& s : slots_) {
        s.attachmentName = s.data->attachment;
        s.color = s.data->color;
    }
}

// One pass is enough because parents are stored before their children. A rotation of 90 with
// scaleX 2 gives la = 0 and lc = 2, so the bone's x axis points up at double length.
void Skeleton::updateWorldTransform(Vec2 rootPosition, Vec2 rootScale) {
    constexpr float kDeg = 3.14159265358979f / 180.0f;
    for (auto& bone : bones_) {
        const BonePose& p = bone.pose;
        float cr = std::cos(p.rotation * kDeg), sr = std::sin(p.rotation * kDeg);
        // Local matrix: rotation times scale.
        float la = cr * p.scaleX, lb = -sr * p.scaleY, lc = sr * p.scaleX, ld = cr * p.scaleY;
        int parent = bone.data->parent;
        if (parent < 0) {
            // The root scale acts after the rotation, so it mirrors the whole figure: scale x -1,
            // root x 10 and bone x 3 give worldX 7.
            bone.a = rootScale.x * la;
            bone.b = rootScale.x * lb;
            bone.c = rootScale.y * lc;
            bone.d = rootScale.y * ld;
            bone.worldX = rootPosition.x + rootScale.x * p.x;
            bone.worldY = rootPosition.y + rootScale.y * p.y;
            continue;
        }
        assert(parent < static_cast<int>(&bone - bones_.data()) && "bone parents must come before children");
        const Bone& pb = bones_[static_cast<std::size_t>(parent)];
        bone.a = pb.a * la + pb.b * lc;
        bone.b = pb.a * lb + pb.b * ld;
        bone.c = pb.c * la + pb.d * lc;
        bone.d = pb.c * lb + pb.d * ld;
        // The offset passes through the parent's matrix: an unrotated parent scaled by 2 at x 5
        // puts a child at x 3 on 11.
        bone.worldX = pb.a * p.x + pb.b * p.y + pb.worldX;
        bone.worldY = pb.c * p.x + pb.d * p.y + pb.worldY;
    }
}

// The fallback works per attachment, so a skin may hold just the pieces it replaces.
const Attachment* Skeleton::findAttachment(int slotIndex, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const Attachment* a = skin_->attachment(slotIndex, name)) return a;
    if (data_->defaultSkin) return data_->defaultSkin->attachment(slotIndex, name);
    return nullptr;
}

const Attachment* Skeleton::attachmentFor(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots_.size())) return nullptr;
    return findAttachment(slotIndex, slots_[static_cast<std::size_t>(slotIndex)].attachmentName);
}

Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

} // namespace seven
