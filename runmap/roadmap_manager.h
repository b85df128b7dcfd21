// The run map: the route of this run across seven steps, kept in "/RoadmapData.json", painted
// when the scene opens, and grown by one step per click.
//
// Steps 0 and 6 have one point each, steps 1..5 an upper (entry 0) and a lower (entry 1) point.
// `currentStep` is the number of steps chosen so far (7 once the route is complete) and
// `currentRoad[k]` the choice at step k: 0 none, 1 upper (or the only point), 2 lower.
//
// Lifecycle: on creation LoadFromJsonRM; on the first frame RefreshStatus, once. Nothing runs
// per frame. SetCurrentPoint and ResetRM save at once; SetCurrentStep and SetOld only change
// the record in memory.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "data/save_records.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/operations.h"
#include "engine/ui/label.h"

class RM_Point_Manager;

class RoadmapManager : public seven::Behaviour {
    SEVEN_COMPONENT(RoadmapManager)
  public:
    static constexpr int kSteps = 7;

    // The points of steps 0..6 (entry 0 upper, entry 1 lower; steps 0 and 6 have one).
    std::vector<seven::Ref<RM_Point_Manager>> RM_points_0, RM_points_1, RM_points_2, RM_points_3, RM_points_4,
        RM_points_5, RM_points_6;
    std::vector<std::string> pointIcons; ///< Carried.
    int stepID = 0;                      ///< Raised by SetStepID; read by nothing.
    int RMnumID = 0;                     ///< Stored by SetRMnumID; read by nothing.
    float nextStepsToUnlock = 0.0f;      ///< Carried.
    bool isNew = true;                   ///< Carried (not the record's isNew).
    Roadmap roadmap;                     ///< The route; replaced by the file's on creation.
    /// Shown on the first frame once the whole route is chosen (step 7 or more): the control
    /// that starts a new run. Hidden otherwise. Optional.
    seven::Ref<seven::GameObject> newRunControl;
    /// Says how far the route has come ("Step 3 of 7", "The road is walked"). Optional.
    seven::Ref<seven::Label> progressLabel;

    /// Reads "/RoadmapData.json" into `roadmap`: "Json roadmapData is loaded", or "No Json to
    /// load" and the record stays. A `currentRoad` of another length is cut or padded with 0
    /// to seven entries.
    void LoadFromJsonRM();
    /// Writes `roadmap` over "/RoadmapData.json" (crash-safe; a failure logs one line).
    void SaveToJsonRM();
    /// Paints the map from the record: chosen points, chosen connections, what comes next.
    void RefreshStatus();
    /// Records the choice of the current step (1 upper, 2 lower), raises the step and saves.
    /// Refused, with nothing written, when the step is outside 0..6 or a choice was already
    /// taken since this scene loaded.
    void SetCurrentPoint(int currentPoint);
    void SetCurrentStep(int theStep); ///< Sets currentStep; does not save.
    void SetOld();                    ///< Clears the record's isNew; does not save.
    /// Starts the route afresh (step 0, seven zeros, isNew; currentLevel kept) and saves.
    void ResetRM();
    void SetRMnumID(int value);
    void SetStepID();

    /// The point of step `step` on `entry` (0 upper, 1 lower), or nullptr.
    RM_Point_Manager* point(int step, int entry) const;
    /// The lane value of a point of this map (1 for entry 0, 2 for entry 1), 0 for a stranger.
    int laneOf(const RM_Point_Manager& p) const;
    /// True once a choice was taken since this scene loaded.
    bool clickTaken() const { return clickTaken_; }
    /// A point's click: records the point's lane with SetCurrentPoint. False, with nothing
    /// recorded, when a click was already taken or the point is not on this map.
    bool takeClick(const RM_Point_Manager& p);

  protected:
    void awake() override;
    void start() override;

  private:
    const std::vector<seven::Ref<RM_Point_Manager>>& stepPoints(int step) const;
    void offer(int step, int entry) const;
    void light(int step, int entry);
    void gild(int step, int entry) const;
    void connect(int step, int entry, bool isUpRoad) const;

    bool clickTaken_ = false;
};
