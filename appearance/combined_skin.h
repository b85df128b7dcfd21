// The hero's look as an ordered list of skin names, merged into the one skin that the
// skeleton on the same object shows. Every feature that changes the look adds names to or
// removes names from this list; later names win where two skins draw the same piece.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/skeleton/skin.h"

namespace seven {
class SkeletonFigure;
}

class CombinedSkin : public seven::Behaviour {
    SEVEN_COMPONENT(CombinedSkin)
  public:
    /// The skin names in merge order; duplicates allowed. Shared: other components may hold
    /// the same list (the inventory avatar shows the hero's) and see changes at their next refresh.
    std::shared_ptr<std::vector<std::string>> skinsToCombine = std::make_shared<std::vector<std::string>>();

    /// Rebuilds the merged skin from the list and shows it in its setup pose with the
    /// current animation applied. Does nothing while the object has no skeleton. Names the
    /// skeleton has no skin for add nothing; each is warned about once, naming the object.
    void RefreshSkeleton();
    /// Appends the name (even if already there), then refreshes.
    void AddSkin(const std::string& skin);
    /// Removes the first entry equal to the name and refreshes; no match changes nothing.
    void RemoveSkin(const std::string& skin);
    /// Removes every entry, then refreshes once: the figure ends with the empty skin.
    void ResetSkinsToCombine();
    void PutOn(const std::string& path) { AddSkin(path); }
    void PutOnWeapon(const std::string& path) { AddSkin(path); }
    void TakeOff(const std::string& path) { RemoveSkin(path); }
    void TakeOffWeapon(const std::string& path) { RemoveSkin(path); }
    void PutOnHelmet() { AddSkin(kHelmet); }
    void TakeOffHelmet() { RemoveSkin(kHelmet); }
    void PutOnSword() { AddSkin(kSword); }
    void TakeOffSword() { RemoveSkin(kSword); }
    void PutOnScythe() { AddSkin(kScythe); }
    void TakeOffScythe() { RemoveSkin(kScythe); }

    /// The merged skin, or nullptr before the first refresh that found a skeleton.
    const seven::Skin* combinedSkin() const { return combinedSkin_.get(); }

    /// First frame: put the helmet on and take it off again (moves a worn helmet to the end).
    void start() override;

    static constexpr const char* kHelmet = "equipment/helmets/helmet_set_1";
    static constexpr const char* kSword = "equipment/weapons/sword";
    static constexpr const char* kScythe = "equipment/weapons/scythe";

  private:
    seven::SkeletonFigure* figure() const;

    std::shared_ptr<seven::Skin> combinedSkin_;
    std::set<std::string> warnedNames_; // skin names already warned about as unknown
};
