/*
 * Grows one garden bed by the clock and lets the hero harvest it; a second small behaviour hides
 * an object when the hero walks into its area. Each update() works out the hours since `dt`, which
 * awake() must have set first, and from them switches the bed to growing, then to ready. The flags
 * isSeedReady, harvested_ and heroHere_ are shared by the frame update, the harvest and the
 * trigger events, and showHarvestButton() turns them into the button's visibility. Pickup() hands
 * over the reward and leaves the clearing of the bed to a timed sequence.
 */
#include "hub/garden_manager.h"

#include <cmath>
#include <string>

#include "data/tags.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"
#include "presentation/cutscene_manager.h"

using namespace seven;

SEVEN_DESCRIBE(GardenManager) {
    d.field("player", &GardenManager::player, "The hero (carries PlayerController).");
    d.field("rewardID", &GardenManager::rewardID, "Handed to the hero at the harvest.");
    d.field("dt", &GardenManager::dt, "Planting moment: UTC seconds, set at creation.");
    d.field("currentOpeningTime", &GardenManager::currentOpeningTime, "Hours since dt, every frame.");
    d.field("openingTime", &GardenManager::openingTime, "Hours from dt until ready.");
    d.field("timeLeft", &GardenManager::timeLeft, "Hours left until ready, every frame.");
    d.field("growingTime", &GardenManager::growingTime, "Growing starts when fewer hours are left.");
    d.field("isSeedReady", &GardenManager::isSeedReady, "Whether the crop can be harvested.");
    d.field("timerText", &GardenManager::timerText, "The countdown label.");
    d.field("timer", &GardenManager::timer, "The countdown display, hidden when ready.");
    d.field("isGrowing", &GardenManager::isGrowing, "Growing look switched on.");
    d.field("isRdy", &GardenManager::isRdy, "Ready look switched on.");
    d.field("animator", &GardenManager::animator, "The bed's: \"harvestTRG\".");
    d.field("plant", &GardenManager::plant, "Hidden after the harvest.");
    d.field("plantID", &GardenManager::plantID, "Which of plants grows here.");
    d.field("plants", &GardenManager::plants, "Plant looks by plant id.");
    d.field("animators", &GardenManager::animators, "Their controllers: \"growTRG\", \"rdyTRG\", \"test\".");
    d.field("harvestButton", &GardenManager::harvestButton, "Optional: shown while the hero stands here.");
    d.op("Pickup", &GardenManager::Pickup);
    d.op("PlantStatusLoad", &GardenManager::PlantStatusLoad);
    d.op("SeedIsGrowing", &GardenManager::SeedIsGrowing);
}

SEVEN_REGISTER_COMPONENT(GardenManager);

SEVEN_DESCRIBE(SeedTrigger) {
    d.field("Collision", &SeedTrigger::Collision, "The object to hide.");
}

SEVEN_REGISTER_COMPONENT(SeedTrigger);

namespace {
constexpr double kSecondsPerHour = 3600.0;
constexpr double kLastStretch = 0.1; // hours before ready that already read 0
} // namespace

std::string GardenManager::hoursText(double hours) {
    // std::round takes halves away from zero: 2.5 hours read 3h.
    return std::to_string(static_cast<long long>(std::round(hours))) + "h";
}

void GardenManager::awake() {
    // The planting moment lives only in memory: every load of the scene plants afresh.
    dt = world().context().utcNow();
    if (GameObject* h = harvestButton.get()) h->setActive(false);
}

// `animators` is checked on its own, since it may be shorter than `plants`: a bed can then show
// its plant and simply have no controller to switch. Callers must handle null.
Animator* GardenManager::plantAnimator() {
    if (plantID < 0 || plantID >= static_cast<int>(animators.size())) return nullptr;
    return animators[static_cast<std::size_t>(plantID)].get();
}

// Only switches the chosen look on; the other entries of `plants` keep the state the scene gave
// them.
void GardenManager::start() {
    if (plantID >= 0 && plantID < static_cast<int>(plants.size())) {
        if (GameObject* p = plants[static_cast<std::size_t>(plantID)].get()) p->setActive(true);
    } else {
        log::warning("GardenManager on '" + gameObject().name + "': plant " + std::to_string(plantID) +
                     " is not among its " + std::to_string(plants.size()) + " plants; none shows");
    }
    PlantStatusLoad();
}

// Needed for flags that are already true when the scene starts: SeedIsGrowing() returns early when
// isGrowing is set and would not tell the controller itself.
void GardenManager::PlantStatusLoad() {
    Animator* a = plantAnimator();
    if (!a) return;
    a->setBool("growTRG", isGrowing);
    a->setBool("rdyTRG", isRdy);
    a->setBool("test", true);
}

void GardenManager::update() {
    // Taken afresh from the clock, not summed up per frame, so frame rate has no effect: a clock
    // 7200 s past dt gives 2.0 hours.
    double hours = (world().context().utcNow() - dt) / kSecondsPerHour;
    double left = openingTime - hours;
    // Also keeps timeLeft from going negative. With openingTime 2, the label reads 0h at 1.95
    // hours, yet the crop is ready only once the elapsed hours exceed 2.
    timeLeft = left < kLastStretch ? 0.0 : left;
    currentOpeningTime = hours;
    // With openingTime 5 and growingTime 3, growing starts just after 2 hours. A growingTime of 0
    // never starts it, as timeLeft does not drop below 0.
    if (!isGrowing && timeLeft < growingTime) SeedIsGrowing();
    // A run starts on every frame past the moment; the runs after the first change nothing.
    if (hours > openingTime) startSequence(SeedReadyToOpen());
    // Stops the countdown from writing over "Ready".
    if (!isSeedReady)
        if (Label* t = timerText.get()) t->text = hoursText(timeLeft);
    showHarvestButton();
}

void GardenManager::showHarvestButton() {
    GameObject* h = harvestButton.get();
    if (!h) return;
    GameObject* p = plant.get();
    // An unlinked `plant` counts as visible. harvested_ is tested as well because the plant stays
    // active for 1.5 s after the harvest.
    bool show = heroHere_ && isSeedReady && !harvested_ && (!p || p->activeSelf()) &&
                !CutsceneManager::anyPlaying(world());
    if (h->activeSelf() != show) h->setActive(show);
}

void GardenManager::SeedIsGrowing() {
    if (isGrowing) return;
    // The flag below is set even when there is no controller, so the switch is attempted once
    // only.
    if (Animator* a = plantAnimator()) a->setBool("growTRG", true);
    isGrowing = true;
}

Seq GardenManager::SeedReadyToOpen() {
    isSeedReady = true;
    if (Label* t = timerText.get()) t->text = "Ready";
    if (!isRdy) {
        if (Animator* a = plantAnimator()) a->setBool("rdyTRG", true);
        if (GameObject* t = timer.get()) t->setActive(false);
        isRdy = true;
    }
    // Stands outside the guard so that a bed whose isRdy was already true at the start hides its
    // countdown too.
    if (GameObject* t = timer.get()) t->setActive(false);
    co_await wait(1.0f);
}

void GardenManager::Pickup() {
    if (!isSeedReady) return;
    GameObject* p = player.get();
    PlayerController* hero = p ? p->getComponent<PlayerController>() : nullptr;
    if (hero)
        hero->rewardIdToClaim = rewardID;
    else
        log::warning("GardenManager on '" + gameObject().name + "' has no hero to hand reward " +
                     std::to_string(rewardID) + " to");
    if (Animator* a = animator.get()) a->setBool("harvestTRG", true);
    // Set before the button is refreshed, so the button goes at once and not with the plant.
    harvested_ = true;
    showHarvestButton();
    startSequence(DestroyAfterUse());
}

Seq GardenManager::DestroyAfterUse() {
    co_await wait(1.5f);
    if (GameObject* p = plant.get()) p->setActive(false);
    // Switched off instead of emptied, because SeedReadyToOpen() goes on writing "Ready" into the
    // text.
    if (Label* t = timerText.get()) t->enabled = false;
}

void GardenManager::onTriggerEnter(Collider2D& other) {
    if (!PlayerController::entering(other)) return;
    heroHere_ = true;
    showHarvestButton();
}

// Uses the same test as the entry, so another body leaving the area cannot clear heroHere_.
void GardenManager::onTriggerExit(Collider2D& other) {
    if (!PlayerController::entering(other)) return;
    heroHere_ = false;
    showHarvestButton();
}

void SeedTrigger::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != tags::kPlayer) return;
    if (GameObject* c = Collision.get()) c->setActive(false);
}
