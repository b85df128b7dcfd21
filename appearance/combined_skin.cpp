/*
 * Keeps a list of skin names and rebuilds from it the one merged skin that the object's skeleton
 * wears. The put-on and take-off calls come down to AddSkin and RemoveSkin, which edit the list
 * and then call RefreshSkeleton. The rebuild goes through the whole list from the start, so
 * nothing of an earlier look survives it. Code that edits the list directly must call
 * RefreshSkeleton itself before the change shows.
 */
#include "appearance/combined_skin.h"

#include "engine/core/describe.h"
#include "engine/core/log.h"

#include <algorithm>

#include "engine/skeleton/skeleton_animation.h"

using namespace seven;

SEVEN_DESCRIBE(CombinedSkin) {
    // The list sits behind a shared_ptr, so it is reached through a function; that pointer must
    // not be null, here or in the methods below.
    d.fieldAt<std::vector<std::string>>(
        "skinsToCombine", [](CombinedSkin& s) -> std::vector<std::string>& { return *s.skinsToCombine; },
        "skin names merged in order; shared with the figures that show the same look");
    d.op("RefreshSkeleton", &CombinedSkin::RefreshSkeleton);
    d.op("AddSkin", &CombinedSkin::AddSkin);
    d.op("RemoveSkin", &CombinedSkin::RemoveSkin);
    d.op("ResetSkinsToCombine", &CombinedSkin::ResetSkinsToCombine);
    d.op("PutOn", &CombinedSkin::PutOn);
    d.op("PutOnWeapon", &CombinedSkin::PutOnWeapon);
    d.op("TakeOff", &CombinedSkin::TakeOff);
    d.op("TakeOffWeapon", &CombinedSkin::TakeOffWeapon);
    d.op("PutOnHelmet", &CombinedSkin::PutOnHelmet);
    d.op("TakeOffHelmet", &CombinedSkin::TakeOffHelmet);
    d.op("PutOnSword", &CombinedSkin::PutOnSword);
    d.op("TakeOffSword", &CombinedSkin::TakeOffSword);
    d.op("PutOnScythe", &CombinedSkin::PutOnScythe);
    d.op("TakeOffScythe", &CombinedSkin::TakeOffScythe);
}

SEVEN_REGISTER_COMPONENT(CombinedSkin);

SkeletonFigure* CombinedSkin::figure() const {
    return gameObject().getComponent<SkeletonFigure>();
}

void CombinedSkin::RefreshSkeleton() {
    SkeletonFigure* fig = figure();
    Skeleton* skeleton = fig ? fig->skeleton() : nullptr;
    if (!skeleton) return;
    if (!combinedSkin_) combinedSkin_ = std::make_shared<Skin>("combined");
    // The same Skin object is emptied and refilled, so a pointer got from combinedSkin() stays
    // good across refreshes.
    combinedSkin_->clear();
    const SkeletonData& data = skeleton->data();
    // Names the data does not hold stay in the list; they simply add nothing.
    std::vector<std::string> unknown;
    for (const std::string& name : *skinsToCombine) {
        if (auto skin = data.findSkin(name))
            combinedSkin_->addSkin(*skin);
        else if (warnedNames_.insert(name).second)
            unknown.push_back(name);
    }
    if (!unknown.empty()) {
        std::string shown;
        // At most five names are written out: seven new unknown names give five and then "and 2
        // more".
        for (std::size_t i = 0; i < unknown.size() && i < 5; ++i)
            shown += (i ? ", \"" : "\"") + unknown[i] + "\"";
        if (unknown.size() > 5) shown += " and " + std::to_string(unknown.size() - 5) + " more";
        log::warning("The look of \"" + gameObject().name +
                     "\" names skins its figure does not have: " + shown);
    }
    skeleton->setSkin(combinedSkin_);
    skeleton->setToSetupPose();
    fig->applyState();
}

void CombinedSkin::AddSkin(const std::string& skin) {
    skinsToCombine->push_back(skin);
    RefreshSkeleton();
}

void CombinedSkin::RemoveSkin(const std::string& skin) {
    auto& list = *skinsToCombine;
    auto it = std::find(list.begin(), list.end(), skin);
    if (it == list.end()) return;
    list.erase(it);
    RefreshSkeleton();
}

void CombinedSkin::ResetSkinsToCombine() {
    // One refresh at the end shows the same empty skin that a refresh per removal would end
    // with, without redrawing once per name (a long list in a save froze the game here).
    skinsToCombine->clear();
    RefreshSkeleton();
}

void CombinedSkin::start() {
    // With helmet, sword in the list, the add gives helmet, sword, helmet and the removal takes
    // the first match, leaving sword, helmet. A list without the helmet ends as it began.
    PutOnHelmet();
    TakeOffHelmet();
}
