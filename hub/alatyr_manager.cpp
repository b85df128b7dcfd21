/*
 * Runs a dig spot from the hero's arrival to its removal. Entering the trigger offers the spot to
 * the hero through digSpot and swaps the buttons; leaving undoes both. Dig() reveals splinters
 * from the highest index down and, after index 0, marks the spot dug out, withdraws the offer and
 * destroys the object. A second, smaller trigger component only switches a hidden object on when
 * the hero walks in.
 */
#include "hub/alatyr_manager.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(AlatyrManager) {
    d.field("item", &AlatyrManager::item, "Carried.");
    d.field("itemTemp", &AlatyrManager::itemTemp, "Carried.");
    d.field("canDig", &AlatyrManager::canDig, "Whether the hero stands on the spot.");
    d.field("digButton", &AlatyrManager::digButton, "The dig picture, shown while the hero is on the spot.");
    d.field("wpnButton", &AlatyrManager::wpnButton, "The swing picture, hidden meanwhile.");
    d.field("alatyrSplinter", &AlatyrManager::alatyrSplinter, "Revealed one per dig, last first; three.");
    d.field("digLeft", &AlatyrManager::digLeft, "Index of the next splinter; 2 at every load.");
    d.field("target", &AlatyrManager::target, "The hero's object, set when it enters.");
    d.field("animator", &AlatyrManager::animator,
            "Optional: gets int \"digLeft\" and bool \"isDigging\" at every dig.");
    d.op("Dig", &AlatyrManager::Dig);
}

SEVEN_REGISTER_COMPONENT(AlatyrManager);

SEVEN_DESCRIBE(tempAlatyrTRG) {
    d.field("alatyr", &tempAlatyrTRG::alatyr, "The object to reveal.");
}

SEVEN_REGISTER_COMPONENT(tempAlatyrTRG);

void AlatyrManager::swapButtons(bool digging) {
    if (GameObject* w = wpnButton.get()) w->setActive(!digging);
    if (GameObject* d = digButton.get()) d->setActive(digging);
}

void AlatyrManager::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    // A spot already dug out takes no hero, so digSpot is not pointed at an object that is about
    // to go.
    if (!hero || dugOut_) return;
    hero_.reset(hero);
    target.reset(&hero->gameObject());
    canDig = true;
    swapButtons(true);
    hero->digSpot.reset(&gameObject());
}

void AlatyrManager::onTriggerExit(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    canDig = false;
    swapButtons(false);
    // Cleared only if it still points here: where two spots overlap, the hero may have entered the
    // other before leaving this one, and that offer must stay.
    if (hero->digSpot.get() == &gameObject()) hero->digSpot.reset();
    hero_.reset();
}

void AlatyrManager::Dig() {
    if (dugOut_ || digLeft < 0) return;
    // Keeps the index from before the countdown, since the removal below is decided on it.
    // Starting from 2, the digs show 2, 1 and 0 and leave digLeft at 1, 0 and -1.
    int shown = digLeft;
    if (shown < static_cast<int>(alatyrSplinter.size())) {
        if (GameObject* s = alatyrSplinter[static_cast<std::size_t>(shown)].get()) {
            // A splinter is an alatyr pickup of its own: out from under the spot, it stays
            // in the level when the spot goes.
            s->setParent(gameObject().parent(), true);
            s->setActive(true);
        }
    } else {
        log::info("AlatyrManager on '" + gameObject().name + "' has no splinter " + std::to_string(shown));
    }
    digLeft -= 1;
    if (Animator* a = animator.get()) {
        // The last dig leaves digLeft at -1; the animator is given 0 for it.
        a->setInteger("digLeft", std::max(digLeft, 0));
        a->setBool("isDigging", true);
    }
    if (shown > 0) return;
    dugOut_ = true;
    // Removing the spot sends no leave; it does what the hero's leave would.
    if (canDig) swapButtons(false);
    canDig = false;
    // Empty if the hero has already left, and then there is no offer to withdraw.
    if (PlayerController* hero = hero_.get()) hero->ForgetOffer(gameObject());
    world().destroy(&gameObject());
}

void tempAlatyrTRG::onTriggerEnter(Collider2D& other) {
    if (!PlayerController::entering(other)) return;
    if (GameObject* a = alatyr.get()) a->setActive(true);
}
