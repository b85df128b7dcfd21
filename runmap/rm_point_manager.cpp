#include "runmap/rm_point_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "presentation/scene_links.h"
#include "runmap/roadmap_manager.h"

using namespace seven;
using namespace roadmap_colors;

SEVEN_REGISTER_COMPONENT(RM_Point_Manager);

void RM_Point_Manager::awake() {
    // Offered points are made clickable by the manager's first frame; until then none is.
    if (auto* b = button.get()) b->interactable = false;
}

void RM_Point_Manager::start() {
    if (!isDotsUpActive)
        for (auto& d : dotsUp)
            if (auto* o = d.get()) o->setActive(false);
    if (!isDotsDownActive)
        for (auto& d : dotsDown)
            if (auto* o = d.get()) o->setActive(false);
}

void RM_Point_Manager::setImage(Color c) {
    if (auto* i = image.get()) i->color = c;
}

void RM_Point_Manager::colorDot(std::vector<Ref<Image>>& icons, std::size_t i, Color c) {
    // A hand-made scene may give fewer pictures than dots; those dots just keep their look.
    if (i >= icons.size()) return;
    if (auto* img = icons[i].get()) img->color = c;
}

void RM_Point_Manager::DeactivatePoint() {
    setImage(kDim);
}

void RM_Point_Manager::SelectPoint() {
    setImage(kGold);
    isPointSelected = true;
}

void RM_Point_Manager::SelectDots(bool isUpRoad) {
    for (std::size_t i = 0; i < dotsUp.size(); ++i) {
        if (isUpRoad && isDotsUpActive) colorDot(dotsUpIcons, i, kGold);
        if (!isUpRoad && isDotsDownActive) colorDot(dotsDownIcons, i, kGold);
    }
}

void RM_Point_Manager::ActivateDots() {
    startSequence(LoadDotsSeq());
}

void RM_Point_Manager::isNextToSelect() {
    if (auto* n = nextStep.get()) n->setActive(true);
    setImage(kLit);
    if (auto* b = button.get()) b->interactable = true;
}

void RM_Point_Manager::isNotNextToSelect() {
    if (auto* n = nextStep.get()) n->setActive(false);
    setImage(kDim);
}

void RM_Point_Manager::SetDotsGolden(bool isUp) {
    if (!isPointSelected) return;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kDots); ++i) {
        colorDot(dotsUpIcons, i, isUp ? kGold : kDim);
        colorDot(dotsDownIcons, i, isUp ? kDim : kGold);
    }
}

Seq RM_Point_Manager::LoadDotsSeq() {
    for (std::size_t i = 0; i < static_cast<std::size_t>(kDots); ++i) {
        co_await wait(0.1f);
        if (isDotsUpActive) colorDot(dotsUpIcons, i, kLit);
        if (isDotsDownActive) colorDot(dotsDownIcons, i, kLit);
    }
}

void RM_Point_Manager::ClickToSelect() {
    auto* b = button.get();
    if (clicked_ || (b && !b->interactable)) return;
    RoadmapManager* manager = roadmapManager.get();
    if (manager && manager->clickTaken()) return;
    if (!sceneIsRegistered(sceneName, "Run map point \"" + gameObject().name + "\"")) return;
    if (manager && !manager->takeClick(*this)) return;
    clicked_ = true;
    startSequence(ClickToSelectSeq());
}

Seq RM_Point_Manager::ClickToSelectSeq() {
    if (auto* n = nextStep.get()) n->setActive(false);
    if (auto* g = glow.get()) g->setActive(true);
    if (auto* f = fire.get()) f->setActive(true);
    SelectPoint();
    co_await wait(1.0f);
    world().loadScene(sceneName);
}

bool RM_Point_Manager::invoke(std::string_view operation, const OpArg& arg) {
    static const OpTable<RM_Point_Manager> table{{"DeactivatePoint", &RM_Point_Manager::DeactivatePoint},
                                                 {"SelectPoint", &RM_Point_Manager::SelectPoint},
                                                 {"SelectDots", &RM_Point_Manager::SelectDots},
                                                 {"ActivateDots", &RM_Point_Manager::ActivateDots},
                                                 {"isNextToSelect", &RM_Point_Manager::isNextToSelect},
                                                 {"isNotNextToSelect", &RM_Point_Manager::isNotNextToSelect},
                                                 {"SetDotsGolden", &RM_Point_Manager::SetDotsGolden},
                                                 {"ClickToSelect", &RM_Point_Manager::ClickToSelect},
                                                 {"LoadDotsSeq", &RM_Point_Manager::LoadDotsSeq},
                                                 {"ClickToSelectSeq", &RM_Point_Manager::ClickToSelectSeq}};
    return table.call(*this, operation, arg);
}
