// Garden plots of the home village. A plot grows one plant by the real clock: its label counts
// down the hours until the crop is ready, the plant's controller switches to growing and then
// to ready, and once ready the plot's harvest control hands the plot's reward id to the hero
// and clears the bed. Nothing is saved: a plot starts over each time its scene loads.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/label.h"

class PlayerController;

/// One garden bed. Time since planting is read from the engine context's UTC clock
/// (EngineContext::utcNow), so a daylight-saving change does not jump the countdown, while
/// moving the device's clock still moves the growth.
///
/// First frame: shows plants[plantID] and hands `isGrowing`/`isRdy` to its controller.
/// Every frame: hours since `dt`; `timeLeft` (0 in the last 0.1 h); growing once fewer than
/// `growingTime` hours are left; ready once more than `openingTime` hours have passed; the
/// label reads timeLeft as whole hours ("2h") until ready, then "Ready".
/// Pickup(): when ready, the hero's rewardIdToClaim = rewardID, the bed plays its harvest,
/// and 1.5 s later the plant is hidden and the label switched off. Before ready: nothing.
/// A plantID outside `plants` or `animators` is ignored with one log line.
class GardenManager : public seven::Behaviour {
    SEVEN_COMPONENT(GardenManager)
  public:
    seven::Ref<seven::GameObject> player;               ///< The hero (carries PlayerController).
    int rewardID = 0;                                   ///< Handed to the hero at the harvest.
    double dt = 0.0;                                    ///< Planting moment: UTC seconds, set at creation.
    double currentOpeningTime = 0.0;                    ///< Hours since `dt`, every frame.
    double openingTime = 0.0;                           ///< Hours from `dt` until ready.
    double timeLeft = 0.0;                              ///< Hours left until ready, every frame.
    double growingTime = 0.0;                           ///< Growing starts when fewer hours are left.
    bool isSeedReady = false;                           ///< Whether the crop can be harvested.
    seven::Ref<seven::Label> timerText;                 ///< The countdown label.
    seven::Ref<seven::GameObject> timer;                ///< The countdown display, hidden when ready.
    bool isGrowing = false;                             ///< Growing look switched on.
    bool isRdy = false;                                 ///< Ready look switched on.
    seven::Ref<seven::Animator> animator;               ///< The bed's: "harvestTRG".
    seven::Ref<seven::GameObject> plant;                ///< Hidden after the harvest.
    int plantID = 0;                                    ///< Which of `plants` grows here.
    std::vector<seven::Ref<seven::GameObject>> plants;  ///< Plant looks by plant id.
    std::vector<seven::Ref<seven::Animator>> animators; ///< Their controllers: "growTRG", "rdyTRG", "test".
    seven::Ref<seven::GameObject>
        harvestButton; ///< Optional: shown while the hero stands at the ripe, unharvested bed.

    // Scene keys: the field names above ("dt" is overwritten at creation).

    /// The harvest (bound to the plot's control). Only when isSeedReady.
    void Pickup();
    /// Hands isGrowing and isRdy to the plant's controller, and sets its "test".
    void PlantStatusLoad();
    /// Switches the growing look on, once.
    void SeedIsGrowing();

    /// The countdown text for `hours` left: whole hours, halves away from zero, then "h".
    static std::string hoursText(double hours);

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;

  private:
    seven::Seq SeedReadyToOpen();
    seven::Seq DestroyAfterUse();
    seven::Animator* plantAnimator(); // animators[plantID], or null when out of range
    void showHarvestButton();

    bool heroHere_ = false; // the hero stands in the bed's trigger area
    bool harvested_ = false;
};

/// Hides `Collision` when the hero (a body tagged "Player") walks into its trigger area.
/// Other bodies are ignored; leaving does nothing.
class SeedTrigger : public seven::Behaviour {
    SEVEN_COMPONENT(SeedTrigger)
  public:
    seven::Ref<seven::GameObject> Collision; ///< The object to hide.

    // Scene keys: "Collision".

  protected:
    void onTriggerEnter(seven::Collider2D& other) override;
};
