/*
 * Paints one stop of a route map and turns a press on it into a scene change. RoadmapManager calls
 * the painting methods, deciding from its saved record which points turn gold, light their dots or
 * become clickable. A press runs the other way: ClickToSelect checks it, has the manager record it
 * through takeClick, and only then starts the sequence that shows the effects and loads sceneName.
 * Unset references are skipped, so a point may lack a picture, marker or button.
 */
#include "runmap/rm_point_manager.h"

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "presentation/scene_links.h"
#include "runmap/roadmap_manager.h"

using namespace seven;
using namespace roadmap_colors;

SEVEN_DESCRIBE(RM_Point_Manager) {
    d.field("dotsUp", &RM_Point_Manager::dotsUp);
    d.field("dotsDown", &RM_Point_Manager::dotsDown);
    d.field("isDotsUpActive", &RM_Point_Manager::isDotsUpActive);
    d.field("isDotsDownActive", &RM_Point_Manager::isDotsDownActive);
    d.field("image", &RM_Point_Manager::image);
    d.field("isPointSelected", &RM_Point_Manager::isPointSelected);
    d.field("dotsUpIcons", &RM_Point_Manager::dotsUpIcons);
    d.field("dotsDownIcons", &RM_Point_Manager::dotsDownIcons);
    d.field("roadmapManager", &RM_Point_Manager::roadmapManager);
    d.field("glow", &RM_Point_Manager::glow);
    d.field("fire", &RM_Point_Manager::fire);
    d.field("nextStep", &RM_Point_Manager::nextStep);
    d.field("sceneName", &RM_Point_Manager::sceneName).sceneName();
    d.field("isSelected", &RM_Point_Manager::isSelected);
    d.field("button", &RM_Point_Manager::button);
    d.op("DeactivatePoint", &RM_Point_Manager::DeactivatePoint);
    d.op("SelectPoint", &RM_Point_Manager::SelectPoint);
    d.op("SelectDots", &RM_Point_Manager::SelectDots);
    d.op("ActivateDots", &RM_Point_Manager::ActivateDots);
    d.op("isNextToSelect", &RM_Point_Manager::isNextToSelect);
    d.op("isNotNextToSelect", &RM_Point_Manager::isNotNextToSelect);
    d.op("SetDotsGolden", &RM_Point_Manager::SetDotsGolden);
    d.op("ClickToSelect", &RM_Point_Manager::ClickToSelect);
    d.op("LoadDotsSeq", &RM_Point_Manager::LoadDotsSeq);
    d.op("ClickToSelectSeq", &RM_Point_Manager::ClickToSelectSeq);
}
SEVEN_REGISTER_COMPONENT(RM_Point_Manager);

void RM_Point_Manager::awake() {
    // Offered points are made clickable by the manager's first frame; until then none is.
    if (auto* b = button.get()) b->interactable = false;
}

// Hides the dots of routes this point lacks. Dots of an active route keep the state the scene gave
// them, since nothing here turns a dot object on.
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
    // Unlocks SetDotsGolden. DeactivatePoint changes only the colour and leaves this flag set.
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
    // Both rows are repainted on each call, so calling again with the other value swaps gold and
    // dim instead of leaving two gold rows.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kDots); ++i) {
        colorDot(dotsUpIcons, i, isUp ? kGold : kDim);
        colorDot(dotsDownIcons, i, isUp ? kDim : kGold);
    }
}

Seq RM_Point_Manager::LoadDotsSeq() {
    for (std::size_t i = 0; i < static_cast<std::size_t>(kDots); ++i) {
        // The wait comes before the colouring: dot 0 turns lit after 0.1 s and dot 4 after 0.5 s.
        // Both routes share the wait, so their rows advance together.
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
    // This must come before takeClick, which saves the choice: otherwise a bad scene name would
    // use up the step without leading anywhere.
    if (!sceneIsRegistered(world(), sceneName, "Run map point \"" + gameObject().name + "\"")) return;
    if (manager && !manager->takeClick(*this)) return;
    // Set only once the manager has accepted, so a refused press does not mark this point as
    // clicked.
    clicked_ = true;
    startSequence(ClickToSelectSeq());
}

Seq RM_Point_Manager::ClickToSelectSeq() {
    if (auto* n = nextStep.get()) n->setActive(false);
    if (auto* g = glow.get()) g->setActive(true);
    if (auto* f = fire.get()) f->setActive(true);
    SelectPoint();
    // The choice is already saved when this wait begins; the second only lets the effects be seen.
    co_await wait(1.0f);
    world().loadScene(sceneName);
}
