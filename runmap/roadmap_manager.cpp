/*
 * Keeps the record of a seven-step route and shows it on the points of the map. The record is
 * loaded in awake, so it is in place when start paints from it. RefreshStatus turns it into calls
 * on the points, through small helpers that skip a missing point. A click comes back through
 * takeClick, which finds the point's lane and lets SetCurrentPoint write it, raise the step and
 * save. The map is not repainted after that; the new step shows when the scene is opened again.
 */
#include "runmap/roadmap_manager.h"

#include <algorithm>

#include "data/save_files.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "runmap/rm_point_manager.h"

using namespace seven;

SEVEN_DESCRIBE(RoadmapManager) {
    d.field("RM_points_0", &RoadmapManager::RM_points_0);
    d.field("RM_points_1", &RoadmapManager::RM_points_1);
    d.field("RM_points_2", &RoadmapManager::RM_points_2);
    d.field("RM_points_3", &RoadmapManager::RM_points_3);
    d.field("RM_points_4", &RoadmapManager::RM_points_4);
    d.field("RM_points_5", &RoadmapManager::RM_points_5);
    d.field("RM_points_6", &RoadmapManager::RM_points_6);
    d.field("pointIcons", &RoadmapManager::pointIcons);
    d.field("stepID", &RoadmapManager::stepID);
    d.field("RMnumID", &RoadmapManager::RMnumID);
    d.field("nextStepsToUnlock", &RoadmapManager::nextStepsToUnlock);
    d.field("isNew", &RoadmapManager::isNew);
    d.field("roadmap", &RoadmapManager::roadmap);
    d.field("newRunControl", &RoadmapManager::newRunControl);
    d.field("progressLabel", &RoadmapManager::progressLabel);
    d.op("LoadFromJsonRM", &RoadmapManager::LoadFromJsonRM);
    d.op("SaveToJsonRM", &RoadmapManager::SaveToJsonRM);
    d.op("RefreshStatus", &RoadmapManager::RefreshStatus);
    d.op("SetCurrentPoint", &RoadmapManager::SetCurrentPoint);
    d.op("SetCurrentStep", &RoadmapManager::SetCurrentStep);
    d.op("SetOld", &RoadmapManager::SetOld);
    d.op("ResetRM", &RoadmapManager::ResetRM);
    d.op("SetRMnumID", &RoadmapManager::SetRMnumID);
    d.op("SetStepID", &RoadmapManager::SetStepID);
}
SEVEN_REGISTER_COMPONENT(RoadmapManager);

void RoadmapManager::awake() {
    LoadFromJsonRM();
}

void RoadmapManager::start() {
    RefreshStatus();
    bool complete = roadmap.currentStep >= kSteps;
    if (auto* c = newRunControl.get()) c->setActive(complete);
    // currentStep counts finished steps, so the label adds one: 0 reads "Step 1 of 7" and 6 reads
    // "Step 7 of 7". A negative step from the file is shown as step 1.
    if (auto* l = progressLabel.get())
        l->text = complete ? std::string("The road is walked")
                           : "Step " + std::to_string(std::max(0, roadmap.currentStep) + 1) + " of 7";
}

void RoadmapManager::LoadFromJsonRM() {
    // The record's currentRoad holds exactly seven entries, so a hand-edited file with more is
    // cut and one with fewer keeps 0 (no choice) for the missing steps.
    kRoadmapDataSave.load(world().context(), roadmap);
}

void RoadmapManager::SaveToJsonRM() {
    kRoadmapDataSave.save(world().context(), roadmap);
}

const std::vector<Ref<RM_Point_Manager>>& RoadmapManager::stepPoints(int step) const {
    // Static because the function returns a reference: the empty list has to outlive the call for
    // a step outside 0..6.
    static const std::vector<Ref<RM_Point_Manager>> none;
    switch (step) {
    case 0:
        return RM_points_0;
    case 1:
        return RM_points_1;
    case 2:
        return RM_points_2;
    case 3:
        return RM_points_3;
    case 4:
        return RM_points_4;
    case 5:
        return RM_points_5;
    case 6:
        return RM_points_6;
    default:
        return none;
    }
}

// Any step or entry may be asked for. An unknown step gives the empty list, so the range check on
// entry also covers it, and an unset reference gives nullptr as well.
RM_Point_Manager* RoadmapManager::point(int step, int entry) const {
    const auto& list = stepPoints(step);
    if (entry < 0 || entry >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(entry)].get();
}

// Searches by address, not by name. The point held in RM_points_3[1] gives 2, the same value
// currentRoad stores for the lower lane.
int RoadmapManager::laneOf(const RM_Point_Manager& p) const {
    for (int step = 0; step < kSteps; ++step)
        for (int entry = 0; entry < 2; ++entry)
            if (point(step, entry) == &p) return entry + 1;
    return 0;
}

void RoadmapManager::offer(int step, int entry) const {
    if (auto* p = point(step, entry)) p->isNextToSelect();
}
void RoadmapManager::light(int step, int entry) {
    if (auto* p = point(step, entry)) p->ActivateDots();
}
void RoadmapManager::gild(int step, int entry) const {
    if (auto* p = point(step, entry)) p->SelectPoint();
}
void RoadmapManager::connect(int step, int entry, bool isUpRoad) const {
    if (auto* p = point(step, entry)) p->SelectDots(isUpRoad);
}

// Works from the past to the future: chosen points, the roads between them, then the points on
// offer. It only adds looks and never withdraws an offer, so it relies on a freshly opened scene;
// a second run after a step would leave the earlier points clickable.
void RoadmapManager::RefreshStatus() {
    const auto& road = roadmap.currentRoad;
    auto at = [&](int k) { return road[static_cast<std::size_t>(k)]; };

    // 1. Chosen points, steps 0..5 (a 2 at step 0 names no point; step 6 is never gilded).
    for (int k = 0; k <= 5; ++k) {
        if (at(k) == 1)
            gild(k, 0);
        else if (at(k) == 2 && k > 0)
            gild(k, 1);
    }

    // 2. Chosen connections, in the map's order; pairs the map has no road for get none.
    struct Row {
        int step, choice, nextChoice, entry;
        bool isUpRoad;
    };
    // In each row entry is choice - 1, the point the road leaves from. The highest step is 4, so
    // the look-ahead to step + 1 reads index 5 at most.
    static constexpr Row kRoads[] = {
        {0, 1, 2, 0, false}, {0, 1, 1, 0, true}, {1, 1, 1, 0, true},  {1, 2, 2, 1, true},
        {2, 1, 1, 0, false}, {2, 2, 2, 1, true}, {3, 1, 1, 0, false}, {3, 2, 1, 1, true},
        {3, 2, 2, 1, false}, {4, 1, 1, 0, true}, {4, 1, 2, 0, false}, {4, 2, 2, 1, true},
    };
    // With currentRoad 1, 2, 2, 0, 0, 0, 0 two rows match: step 0 gets its lower dots gilded on
    // entry 0, and step 1 its upper dots on entry 1. Step 2 matches none, because the next choice
    // is still 0.
    for (const Row& r : kRoads)
        if (at(r.step) == r.choice && at(r.step + 1) == r.nextChoice) connect(r.step, r.entry, r.isUpRoad);

    // 3. What comes next.
    switch (roadmap.currentStep) {
    case 0:
        offer(0, 0);
        break;
    case 1:
        light(0, 0);
        offer(1, 0);
        offer(1, 1);
        break;
    // From here on the previous choice decides what is offered. A record with 0 for that step
    // matches neither branch, so no point becomes clickable.
    case 2:
        if (at(1) == 1) {
            light(1, 0);
            offer(2, 0);
        } else if (at(1) == 2) {
            light(1, 1);
            offer(2, 1);
        }
        break;
    case 3:
        if (at(2) == 1) {
            offer(3, 0);
            light(2, 0);
        } else if (at(2) == 2) {
            offer(3, 1);
            light(2, 1);
        }
        break;
    case 4:
        if (at(3) == 1) {
            offer(4, 0);
            light(3, 0);
        } else if (at(3) == 2) {
            offer(4, 0);
            light(3, 0);
            offer(4, 1);
            light(3, 1);
        }
        break;
    case 5:
        if (at(4) == 1) {
            offer(5, 0);
            light(4, 0);
            offer(5, 1);
            light(4, 1);
        } else if (at(4) == 2) {
            offer(5, 1);
            light(4, 1);
        }
        break;
    case 6:
        offer(6, 0);
        if (at(5) == 1)
            light(5, 0);
        else if (at(5) == 2)
            light(5, 1);
        break;
    // Reached with a finished route (7) or a step out of range: nothing is offered.
    default:
        break;
    }
}

void RoadmapManager::SetCurrentPoint(int currentPoint) {
    if (clickTaken_) {
        log::info("Run map: a point was already chosen in this scene; the click is ignored");
        return;
    }
    // currentStep is the index written below, so this check also keeps a bad value from the file
    // or from SetCurrentStep out of the array. It comes before clickTaken_ is set, so a refusal
    // here does not use up the scene's one choice.
    if (roadmap.currentStep < 0 || roadmap.currentStep >= kSteps) return;
    clickTaken_ = true;
    // At step 2 with lane 2 this sets currentRoad[2] to 2, and the step becomes 3 before both are
    // saved together.
    roadmap.currentRoad[static_cast<std::size_t>(roadmap.currentStep)] = currentPoint;
    roadmap.currentStep += 1;
    SaveToJsonRM();
}

bool RoadmapManager::takeClick(const RM_Point_Manager& p) {
    if (clickTaken_) return false;
    // Only the lane comes from the point; the step it is stored under is currentStep. The caller
    // therefore has to let through only points that are on offer, as ClickToSelect does with the
    // button's state.
    int lane = laneOf(p);
    if (lane == 0) {
        log::warning("Run map: point \"" + p.gameObject().name +
                     "\" is not on the map; the click is ignored");
        return false;
    }
    // SetCurrentPoint returns nothing, so a raised step is the sign that the choice was recorded.
    // On a finished route the step stays at 7 and the click is reported as refused.
    int before = roadmap.currentStep;
    SetCurrentPoint(lane);
    return roadmap.currentStep != before;
}

// The value is not checked here. Outside 0..6, RefreshStatus offers nothing and SetCurrentPoint
// refuses.
void RoadmapManager::SetCurrentStep(int theStep) {
    roadmap.currentStep = theStep;
}

void RoadmapManager::SetOld() {
    roadmap.isNew = false;
}

// Changes the record only: clickTaken_ and the painted points stay as they are until the scene is
// loaded again.
void RoadmapManager::ResetRM() {
    roadmap.currentRoad.fill(0);
    roadmap.isNew = true;
    roadmap.currentStep = 0;
    SaveToJsonRM();
}

void RoadmapManager::SetRMnumID(int value) {
    RMnumID = value;
}

void RoadmapManager::SetStepID() {
    stepID += 1;
}
