// The scene's dialogue: one panel that plays a villager's story line by line.
#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/dialogue/story.h"

namespace seven {
class Label;
class SkeletonGraphic;
} // namespace seven

/// Opens `dialoguePanel`, shows the story's lines one at a time in `dialogueText`, and closes
/// the panel after the last. Controls of the scene call it: the Talk control enters the story
/// the hero may tell (EnterDialogueMode), the panel's continue control calls ContinueStory.
///
/// One manager is registered for all scenes (GetInstance): each new one registers itself on
/// creation, warning "Found more than one Dialogue Manager in the scene" when another is still
/// alive; a destroyed manager is unregistered, so GetInstance() is nullptr once the scene that
/// held it is gone.
///
/// Faults (each closes the panel, so no half-open dialogue is left): entering with no story
/// named, or with one that cannot be read or parsed (logged with its line number);
/// continuing with no story entered.
///
/// Extras of ours: `speakerName` shows the name of the villager whose story it is (the NPC in
/// range with that story) and `portrait` wears `portraitPrefix` + the story name
/// ("avatar/kuzma"), when they are linked; `continueIcon` wears `closeSkin` on the last line
/// (the next press closes) and `continueSkin` before it.
///
/// Scene file keys: "dialoguePanel", "dialogueText", "dialogueIsPlaying", "speakerName",
/// "portrait", "portraitPrefix", "continueIcon", "continueSkin", "closeSkin". Operations: "EnterDialogueMode"
/// (story), "ContinueStory", "ExitDialogueMode".
class DialogueManager : public seven::Behaviour {
    SEVEN_COMPONENT(DialogueManager)
  public:
    seven::Ref<seven::GameObject> dialoguePanel;
    seven::Ref<seven::Label> dialogueText;
    std::optional<seven::dialogue::Story> currentStory; ///< The running story; none while closed.
    bool dialogueIsPlaying = false;
    seven::Ref<seven::Label> speakerName;
    seven::Ref<seven::SkeletonGraphic> portrait;
    std::string portraitPrefix = "avatar/";
    seven::Ref<seven::SkeletonGraphic> continueIcon;
    std::string continueSkin = "ui/continue";
    std::string closeSkin = "ui/close";

    /// The registered manager; nullptr when none is alive.
    static DialogueManager* GetInstance();

    /// Makes a new story from `storyRef` ("dialogue/home.txt#kuzma", read from the content
    /// folder), shows the panel and its first line. Replaces a story already running.
    void EnterDialogueMode(const std::string& storyRef);
    /// Shows the next line, or closes the panel when there is none (or no story).
    void ContinueStory();
    /// Closes: hides the panel, empties the text, drops the story.
    void ExitDialogueMode();

    /// Plays a story already made (tests, code that builds stories itself).
    void enterStory(seven::dialogue::Story story, const std::string& speaker = {});

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    void showContinueIcon();
    void showSpeaker(const std::string& storyName, const std::string& speaker);
};
