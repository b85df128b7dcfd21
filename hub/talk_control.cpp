/*
 * Turns a button or a key press into calls on the DialogueManager and keeps the hero's isTalking
 * in step with it. Each frame handles input first and then decides whether the button shows, using
 * the dialogue's state after that input. Talk and Continue both read dialogueIsPlaying again after
 * their call, since the manager decides whether a story runs.
 */
#include "hub/talk_control.h"

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "hero/player_controller.h"
#include "hub/dialogue_manager.h"
#include "presentation/cutscene_manager.h"

using namespace seven;

SEVEN_DESCRIBE(TalkControl) {
    d.field("talkButton", &TalkControl::talkButton, "the control shown while the hero can talk").required();
    d.field("player", &TalkControl::player, "the hero").fromTag("Player");
    d.op("Talk", &TalkControl::Talk, "opens the story of the villager in range");
    d.op("Continue", &TalkControl::Continue, "the next line of the open dialogue");
}
SEVEN_REGISTER_COMPONENT(TalkControl);

PlayerController* TalkControl::hero() {
    if (PlayerController* p = player.get()) return p;
    // The hero may be made after this control (a birth on arrival).
    if (GameObject* o = world().findWithTag("Player")) player.reset(o->getComponent<PlayerController>());
    return player.get();
}

void TalkControl::Talk() {
    PlayerController* p = hero();
    DialogueManager* m = DialogueManager::GetInstance();
    if (!p || !p->canTalk || !m) return;
    p->isTalking = true;
    m->EnterDialogueMode(p->currentStoryJSON);
    // If the manager did not start the story, the flag set above is taken back.
    if (!m->dialogueIsPlaying) p->isTalking = false;
}

void TalkControl::Continue() {
    DialogueManager* m = DialogueManager::GetInstance();
    if (!m || !m->dialogueIsPlaying) return;
    m->ContinueStory();
    if (!m->dialogueIsPlaying)
        if (PlayerController* p = hero()) p->isTalking = false;
}

void TalkControl::update() {
    DialogueManager* m = DialogueManager::GetInstance();
    bool open = m && m->dialogueIsPlaying;
    PlayerController* p = hero();
    auto& in = world().context().input();
    // One press does one thing: open was read before the input, so the press that ends a dialogue
    // cannot also start it again.
    if (in.wasPressedThisFrame("<Keyboard>/e") || in.wasPressedThisFrame("<Gamepad>/buttonNorth")) {
        if (open)
            Continue();
        else
            Talk();
        open = m && m->dialogueIsPlaying;
    }
    bool show = p && p->canTalk && !open && !CutsceneManager::anyPlaying(world());
    if (GameObject* b = talkButton.get(); b && b->activeSelf() != show) b->setActive(show);
}
