/*
 * Pauses the game behind a tutorial panel until it is confirmed, and remembers the confirmation in
 * a save file. The flag is loaded in awake so that start can choose between removing the panel and
 * stopping time. Confirming restarts time and runs a short sequence that animates, saves and then
 * destroys the panel. A small second component triggers the hero's birth animation.
 */
#include "hub/tutorial_manager.h"

#include "data/save_files.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace seven;

SEVEN_DESCRIBE(TutorialManager) {
    d.field("thisGO", &TutorialManager::thisGO, "The panel to remove; empty: this object.");
    d.field("animator", &TutorialManager::animator, "The panel's, with the bool \"RollUp\".");
    d.field("tutorial", &TutorialManager::tutorial, "The read flag, loaded from the file at creation.");
    d.field("rememberMe", &TutorialManager::rememberMe, "Whether the panel obeys the read flag.");
    d.field("hideOnRollUp", &TutorialManager::hideOnRollUp,
            "Shown parts that cannot roll with the paper (labels, the button).");
    d.op("Approve", &TutorialManager::Approve);
    d.op("UnlockTime", &TutorialManager::UnlockTime);
    d.op("LoadFromJson", &TutorialManager::LoadFromJson);
    d.op("SaveToJson", &TutorialManager::SaveToJson);
}

SEVEN_REGISTER_COMPONENT(TutorialManager);

SEVEN_DESCRIBE(HomeManager) {
    d.field("animator", &HomeManager::animator, "The hero's controller, with the bool \"isHeroBirth\".");
}

SEVEN_REGISTER_COMPONENT(HomeManager);

void TutorialManager::awake() {
    if (!thisGO) thisGO.reset(&gameObject());
    LoadFromJson();
}

void TutorialManager::start() {
    // Without rememberMe the flag is not consulted and time keeps running, but Approve still
    // records the panel as read.
    if (!rememberMe) return;
    if (tutorial.hasBeenRead) {
        // Returns before the time scale is touched, so a panel already read never stops the game.
        world().destroy(thisGO.get());
        return;
    }
    world().time.timeScale = 0.0f;
    pausing_ = true;
}

void TutorialManager::Approve() {
    world().time.timeScale = 1.0f;
    pausing_ = false;
    startSequence(ApproveSeq());
}

void TutorialManager::UnlockTime() {
    world().time.timeScale = 1.0f;
    pausing_ = false;
}

Seq TutorialManager::ApproveSeq() {
    world().time.timeScale = 1.0f;
    if (Animator* a = animator.get()) a->setBool("RollUp", true);
    // A label or a button cannot roll up with the paper.
    for (auto& part : hideOnRollUp)
        if (GameObject* p = part.get()) p->setActive(false);
    tutorial.hasBeenRead = true;
    // Saved before the wait, so leaving the scene during that second does not lose the
    // confirmation.
    SaveToJson();
    co_await wait(1.0f);
    // Comes last because thisGO defaults to the object that runs this sequence.
    world().destroy(thisGO.get());
}

void TutorialManager::LoadFromJson() {
    kTutorialDataSave.loadOrCreate(world().context(), tutorial);
}

void TutorialManager::SaveToJson() {
    kTutorialDataSave.save(world().context(), tutorial);
}

void HomeManager::start() {
    if (Animator* a = animator.get())
        a->setBool("isHeroBirth", true);
    else
        log::warning("HomeManager on '" + gameObject().name + "' has no animator for the hero's birth");
}
