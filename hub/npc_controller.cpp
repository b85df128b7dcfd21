/*
 * Passes a villager's story to the hero by writing straight into the PlayerController's talk
 * fields. Entering the trigger area sets them, so with overlapping areas the villager entered last
 * wins, and leaving clears them only while they still hold this villager's story. No dialogue is
 * opened here; the fields just make one possible.
 */
#include "hub/npc_controller.h"

#include "appearance/combined_skin.h"
#include "engine/core/describe.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"

using namespace seven;

SEVEN_DESCRIBE(NPCController) {
    d.field("npc", &NPCController::npc, "the villager's record; its name heads the dialogue panel");
    d.field("combinedSkin", &NPCController::combinedSkin, "the villager's look; carried");
    d.field("dialogMarker", &NPCController::dialogMarker, "the marker shown while the hero is in range");
    d.field("isPlayerInRange", &NPCController::isPlayerInRange, "the hero stands in the trigger area");
    d.field("storyJSON", &NPCController::storyJSON, "the story, \"dialogue/home.txt#kuzma\"");
}
SEVEN_REGISTER_COMPONENT(NPCController);

void NPCController::start() {
    isPlayerInRange = false;
}

void NPCController::onTriggerEnter(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    if (GameObject* m = dialogMarker.get()) m->setActive(true);
    isPlayerInRange = true;
    hero->canTalk = true;
    hero->currentStoryJSON = storyJSON;
}

void NPCController::onTriggerExit(Collider2D& other) {
    PlayerController* hero = PlayerController::entering(other);
    if (!hero) return;
    // The marker and the range flag belong to this villager, so they are reset before the early
    // return below; after it, they would stay on whenever a second villager had taken over the
    // talk fields.
    if (GameObject* m = dialogMarker.get()) m->setActive(false);
    isPlayerInRange = false;
    // When the hero has stepped into another villager's area before leaving this one, the
    // talk fields are that villager's now and stay.
    if (hero->canTalk && hero->currentStoryJSON != storyJSON) return;
    hero->isTalking = false;
    hero->canTalk = false;
    hero->currentStoryJSON.clear();
}
