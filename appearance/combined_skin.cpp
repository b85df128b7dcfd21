#include "appearance/combined_skin.h"

#include "engine/core/describe.h"

#include <algorithm>

#include "engine/skeleton/skeleton_animation.h"

using namespace seven;

SEVEN_DESCRIBE(CombinedSkin) {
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
    combinedSkin_->clear();
    const SkeletonData& data = skeleton->data();
    // Names the data does not hold stay in the list; they simply add nothing.
    for (const std::string& name : *skinsToCombine)
        if (auto skin = data.findSkin(name)) combinedSkin_->addSkin(*skin);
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
    auto& list = *skinsToCombine;
    // An already empty list may still be showing an older look (it was emptied without a
    // refresh); one refresh makes the skeleton end with the empty skin all the same.
    if (list.empty()) RefreshSkeleton();
    while (!list.empty()) {
        list.erase(list.begin());
        RefreshSkeleton();
    }
}

void CombinedSkin::start() {
    PutOnHelmet();
    TakeOffHelmet();
}
