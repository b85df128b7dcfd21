// The Talk control of a scene with villagers: shown while the hero may talk, it opens the
// hero's story in the dialogue panel; a key or pad button does the same and moves the talk on.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class PlayerController;
class DialogueManager;

/// Shows `talkButton` while the hero (`player`, found by the tag "Player") can talk and no
/// dialogue is open; hides it otherwise. "Talk" (the button's click) enters the hero's
/// `currentStoryJSON` on the registered DialogueManager and sets the hero's `isTalking`.
/// The talk key (E, or the pad's north button) talks when the hero can, and moves an open
/// dialogue on to its next line (as the panel's continue control does).
///
/// Scene file keys: "talkButton", "player". Operations: "Talk", "Continue".
class TalkControl : public seven::Behaviour {
    SEVEN_COMPONENT(TalkControl)
  public:
    seven::Ref<seven::GameObject> talkButton; ///< Shown while the hero can talk.
    seven::Ref<PlayerController> player;      ///< The hero; empty: the object tagged "Player".

    /// Opens the hero's story (nothing when the hero cannot talk or no manager is alive).
    void Talk();
    /// The open dialogue's next line (its continue control).
    void Continue();

    void update() override;

  private:
    PlayerController* hero();
};
