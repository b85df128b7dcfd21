// One point of the run map: its picture, its button, the marker shown while it may be chosen,
// the glow and fire of a click, and two rows of dots drawn toward the next step (an "upper"
// and a "lower" route; which point of the next step each row reaches is the scene's layout).
//
// Looks only grow: the scene's look -> offered (lit picture, marker, clickable) -> chosen
// (gold). Dots go from the scene's look to lit (a route open from the current point) or gold
// (a route taken). Everything is rebuilt when the run map scene opens again.
//
// A point starts unclickable; only isNextToSelect makes its button take presses. A click is
// taken once per scene: the point asks its RoadmapManager, which records one choice per scene
// load and refuses every later click, on this point or any other (a double tap would
// otherwise skip a battle).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class RoadmapManager;

/// Colours of the run map (bytes / 255).
namespace roadmap_colors {
inline constexpr seven::Color kGold{245.0f / 255.0f, 220.0f / 255.0f, 90.0f / 255.0f, 1.0f};
inline constexpr seven::Color kLit{1.0f, 1.0f, 225.0f / 255.0f, 1.0f};
inline constexpr seven::Color kDim{1.0f, 1.0f, 225.0f / 255.0f, 120.0f / 255.0f};
} // namespace roadmap_colors

class RM_Point_Manager : public seven::Behaviour {
    SEVEN_COMPONENT(RM_Point_Manager)
  public:
    /// Dots per route that the dot sequence and SetDotsGolden address.
    static constexpr int kDots = 5;

    std::vector<seven::Ref<seven::GameObject>> dotsUp;   ///< Dots of the upper route.
    std::vector<seven::Ref<seven::GameObject>> dotsDown; ///< Dots of the lower route.
    bool isDotsUpActive = false;                         ///< This point has an upper route.
    bool isDotsDownActive = false;                       ///< This point has a lower route.
    seven::Ref<seven::Image> image;                      ///< The picture whose colour shows the state.
    bool isPointSelected = false;                        ///< Set once shown as chosen.
    std::vector<seven::Ref<seven::Image>> dotsUpIcons;   ///< Pictures of the upper dots, as dotsUp.
    std::vector<seven::Ref<seven::Image>> dotsDownIcons; ///< Pictures of the lower dots, as dotsDown.
    seven::Ref<RoadmapManager> roadmapManager; ///< Records the click; without one a click only plays.
    seven::Ref<seven::GameObject> glow;        ///< Shown on a click.
    seven::Ref<seven::GameObject> fire;        ///< Shown on a click.
    seven::Ref<seven::GameObject> nextStep;    ///< Marker shown while the point may be chosen.
    std::string sceneName = "LoadingScreen";   ///< Loaded 1 s after a click.
    bool isSelected = false;                   ///< Carried.
    seven::Ref<seven::Button> button;          ///< The point's button (its click calls ClickToSelect).

    void DeactivatePoint();         ///< The picture turns dim.
    void SelectPoint();             ///< The picture turns gold and the point counts as chosen.
    void SelectDots(bool isUpRoad); ///< Gilds the dots of the upper or the lower route, if it is active.
    void ActivateDots();            ///< Starts LoadDotsSeq.
    void isNextToSelect();          ///< Offered: marker shown, picture lit, button clickable.
    void isNotNextToSelect();       ///< Marker hidden, picture dim; the button keeps its state.
    void SetDotsGolden(bool isUp);  ///< On a chosen point only: one route's dots gold, the other's dim.
    /// The point's click: taken only while the point is offered and no click was taken in this
    /// scene, and only when `sceneName` is a registered scene (else one line is logged and
    /// nothing is recorded). It records the choice with the manager, then plays ClickToSelectSeq.
    void ClickToSelect();

    seven::Seq LoadDotsSeq();      ///< Every 0.1 s one more dot of each active route turns lit.
    seven::Seq ClickToSelectSeq(); ///< Glow, fire and gold at once; 1 s later, sceneName loads.

  protected:
    void awake() override;
    void start() override;

  private:
    /// Colours dot i of a route, when the route has a picture for it.
    static void colorDot(std::vector<seven::Ref<seven::Image>>& icons, std::size_t i, seven::Color c);
    void setImage(seven::Color c);

    bool clicked_ = false; // this point's own click, for a point without a manager
};
