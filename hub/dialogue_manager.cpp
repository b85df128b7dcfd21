/*
 * Plays a story line by line in a panel. EnterDialogueMode loads the story by name, finds out who
 * is speaking and passes both to enterStory, which opens the panel and calls ContinueStory for the
 * first line. Each further ContinueStory shows one more line, and the call after the last one
 * closes the panel. Every way out, a story that fails to load included, goes through
 * ExitDialogueMode, so the flag, the story and the panel are reset together.
 */
#include "hub/dialogue_manager.h"

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/label.h"
#include "hub/npc_controller.h"

using namespace seven;

SEVEN_DESCRIBE(DialogueManager) {
    d.field("dialoguePanel", &DialogueManager::dialoguePanel, "the panel shown while a story plays")
        .required();
    d.field("dialogueText", &DialogueManager::dialogueText, "the label of the current line").required();
    d.field("dialogueIsPlaying", &DialogueManager::dialogueIsPlaying, "a story is open");
    d.field("speakerName", &DialogueManager::speakerName, "optional: the speaking villager's name");
    d.field("portrait", &DialogueManager::portrait, "optional: the speaker's portrait figure");
    d.field("portraitPrefix", &DialogueManager::portraitPrefix, "the portrait skin is this + the story name");
    d.field("continueIcon", &DialogueManager::continueIcon, "optional: the continue control's icon");
    d.field("continueSkin", &DialogueManager::continueSkin, "its skin while more lines follow");
    d.field("closeSkin", &DialogueManager::closeSkin, "its skin on the last line");
    d.op("EnterDialogueMode", &DialogueManager::EnterDialogueMode, "opens the panel on a story (its name)");
    d.op("ContinueStory", &DialogueManager::ContinueStory, "the next line, or closes after the last");
    d.op("ExitDialogueMode", &DialogueManager::ExitDialogueMode, "closes the panel");
    // The story is no plain field, so it is added to the dump by hand: its name and played state,
    // or null when none is open. The plus sign turns the lambda into a plain function pointer.
    d.dumpExtra(+[](const DialogueManager& m, nlohmann::json& out) {
        const auto& s = m.currentStory;
        out["currentStory"] =
            s ? nlohmann::json{{"name", s->name()}, {"played", s->played()}} : nlohmann::json();
    });
}
SEVEN_REGISTER_COMPONENT(DialogueManager);

namespace {
// Shared by the class, as the scenes' controls expect one manager; a weak handle, so a
// destroyed manager is never handed out.
Ref<DialogueManager>& registered() {
    static Ref<DialogueManager> instance;
    return instance;
}
} // namespace

DialogueManager* DialogueManager::GetInstance() {
    return registered().get();
}

void DialogueManager::awake() {
    // A second manager is only warned about. It still takes over the registration below, so
    // GetInstance() returns the one that woke last.
    if (DialogueManager* other = registered().get(); other && other != this)
        log::warning("Found more than one Dialogue Manager in the scene");
    registered().reset(this);
}

void DialogueManager::start() {
    dialogueIsPlaying = false;
    if (GameObject* p = dialoguePanel.get()) p->setActive(false);
}

void DialogueManager::onDestroy() {
    // Checked because a later manager may have taken over; destroying the earlier one must not
    // remove the later one's registration.
    if (registered().get() == this) registered().reset();
}

void DialogueManager::EnterDialogueMode(const std::string& storyRef) {
    if (storyRef.empty()) {
        log::warning("Dialogue: no story to enter; the panel stays closed");
        // A refused story also ends the one that was playing, if any; the same goes for a load
        // failure below.
        ExitDialogueMode();
        return;
    }
    std::vector<dialogue::StoryError> errors;
    std::optional<dialogue::Story> story =
        dialogue::loadStory(world().context().contentDir, storyRef, errors);
    if (!story) {
        std::string why = errors.empty() ? std::string("unknown fault") : errors.front().describe();
        // Only the first error is spelled out: with three errors the message ends in "(and 2
        // more)".
        if (errors.size() > 1) why += " (and " + std::to_string(errors.size() - 1) + " more)";
        log::warning("Dialogue: the story \"" + storyRef + "\" cannot be played: " + why);
        ExitDialogueMode();
        return;
    }
    // The speaker is the villager in range whose story this is.
    std::string speaker;
    // If several villagers match, the last one in the world's list gives the name. With no match
    // the speaker stays empty, which blanks the name label instead of leaving the previous speaker
    // on it.
    for (const auto& o : world().objects())
        if (auto* npc = o->getComponent<NPCController>();
            npc && npc->isPlayerInRange && npc->storyJSON == storyRef && npc->npc)
            speaker = npc->npc->name;
    enterStory(std::move(*story), speaker);
}

void DialogueManager::enterStory(dialogue::Story story, const std::string& speaker) {
    // Copied before the move on the next line, after which `story` can no longer be relied on for
    // its name.
    std::string name = story.name();
    currentStory = std::move(story);
    dialogueIsPlaying = true;
    if (GameObject* p = dialoguePanel.get()) p->setActive(true);
    showSpeaker(name, speaker);
    // Shows the first line. A story without lines closes the panel again right here.
    ContinueStory();
}

void DialogueManager::showSpeaker(const std::string& storyName, const std::string& speaker) {
    if (Label* n = speakerName.get()) n->text = speaker;
    if (SkeletonGraphic* g = portrait.get(); g && !storyName.empty())
        if (Skeleton* s = g->skeleton()) {
            // If the figure has no skin for this story, applyState is skipped and the conversation
            // goes on regardless.
            if (s->setSkin(portraitPrefix + storyName)) g->applyState();
        }
}

void DialogueManager::ContinueStory() {
    // Covers both a call with no story open and the call after the last line.
    if (!currentStory || !currentStory->canContinue()) {
        ExitDialogueMode();
        return;
    }
    std::string line = currentStory->next();
    if (Label* t = dialogueText.get()) t->text = line;
    // Has to follow next(), since the icon depends on what remains after the line now shown. In a
    // story of two lines the first gets continueSkin, the second closeSkin, and a third call
    // exits.
    showContinueIcon();
}

void DialogueManager::showContinueIcon() {
    SkeletonGraphic* g = continueIcon.get();
    Skeleton* s = g ? g->skeleton() : nullptr;
    if (!s || !currentStory) return;
    if (s->setSkin(currentStory->canContinue() ? continueSkin : closeSkin)) g->applyState();
}

// Can be called with no story open, as EnterDialogueMode does for a refused one. The speaker's
// name and portrait are not cleared here; enterStory sets them again through showSpeaker.
void DialogueManager::ExitDialogueMode() {
    dialogueIsPlaying = false;
    currentStory.reset();
    if (GameObject* p = dialoguePanel.get()) p->setActive(false);
    if (Label* t = dialogueText.get()) t->text.clear();
}
