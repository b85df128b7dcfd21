// A villager the hero can talk to: its trigger area tells the hero which story is theirs
// and shows the speech-bubble marker while the hero stands in it.
#pragma once

#include <string>

#include "data/content_records.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

class CombinedSkin;

/// On the villager's root, next to its trigger collider. When the hero ("Player") comes into
/// the area: `dialogMarker` shows, `isPlayerInRange` is set, and the hero's `canTalk` and
/// `currentStoryJSON` (= `storyJSON`) are written. When it leaves, all of that is taken back,
/// and the hero's `isTalking` is cleared; a dialogue already open stays open. Other bodies are
/// ignored. When the hero has meanwhile stepped into a second villager's area (the areas
/// overlap), leaving the first keeps the second's talk fields.
///
/// `storyJSON` names the story: "dialogue/home.txt#kuzma" (see engine/dialogue/story.h).
///
/// Scene file keys: the field names below.
class NPCController : public seven::Behaviour {
    SEVEN_COMPONENT(NPCController)
  public:
    seven::ContentRef<NPC> npc;                 ///< The villager's record: the dialogue panel shows its name.
    seven::Ref<CombinedSkin> combinedSkin;      ///< The villager's look; carried.
    seven::Ref<seven::GameObject> dialogMarker; ///< Shown while the hero is in range.
    bool isPlayerInRange = false;
    std::string storyJSON; ///< This villager's story.

    void start() override;
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;
};
