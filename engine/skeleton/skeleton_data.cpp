/*
 * Name lookups go through hash maps from a name to its position in the matching list, which
 * index() rebuilds from scratch. An entry added to a list cannot be found until index() runs
 * again.
 */
#include "engine/skeleton/skeleton_data.h"

namespace seven {
namespace {
template <class Index> int lookup(const Index& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}
} // namespace

int SkeletonData::findBone(std::string_view bone) const {
    return lookup(boneIndex_, bone);
}
int SkeletonData::findSlot(std::string_view slot) const {
    return lookup(slotIndex_, slot);
}

std::shared_ptr<Skin> SkeletonData::findSkin(std::string_view skin) const {
    int i = lookup(skinIndex_, skin);
    // A listed skin that is itself named "default" comes before defaultSkin.
    if (i >= 0) return skins[static_cast<std::size_t>(i)];
    if (skin == "default") return defaultSkin;
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view animation) const {
    int i = lookup(animIndex_, animation);
    // The pointer leads into the animations vector, so adding clips later can leave it dangling.
    return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

void SkeletonData::index() {
    boneIndex_.clear();
    slotIndex_.clear();
    skinIndex_.clear();
    animIndex_.clear();
    // The first of two equal names wins, as a file read top to bottom would suggest.
    for (std::size_t i = 0; i < bones.size(); ++i)
        boneIndex_.emplace(bones[i].name, static_cast<int>(i));
    for (std::size_t i = 0; i < slots.size(); ++i)
        slotIndex_.emplace(slots[i].name, static_cast<int>(i));
    // Null skins get no name, but they still count, so the stored positions match the list.
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (skins[i]) skinIndex_.emplace(skins[i]->name(), static_cast<int>(i));
    for (std::size_t i = 0; i < animations.size(); ++i)
        animIndex_.emplace(animations[i].name, static_cast<int>(i));
}

} // namespace seven
