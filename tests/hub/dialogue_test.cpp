// Villagers and the dialogue panel: a story played line by line, the registered manager,
// the hero walking in and out of a villager's area, the Talk control, and the faults that
// close the panel instead of leaving it half open.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "hub/dialogue_manager.h"
#include "hub/npc_controller.h"
#include "hub/talk_control.h"
#include "tests/battle/level_fixture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// A fixed step makes each frame the same length on any machine.
constexpr float kDt = 1.0f / 60.0f;

/// A manager with its panel and text label, in a world whose content folder is a temporary
/// one the test writes stories into.
class Dialogue : public ::testing::Test {
  protected:
    void SetUp() override {
        // Keeps warnings and drops other messages. The callback holds this, so it has to be
        // removed before the fixture goes away.
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
        world.context().contentDir = dir.path();
        // std::ofstream does not create folders, so write() would fail without this one.
        std::filesystem::create_directories(dir.path() + "/dialogue");
    }
    void TearDown() override {
        // The world is cleared while the capture is still in place, so a warning logged during the
        // clearing still goes to the list.
        world.clear();
        log::setCapture(nullptr);
    }
    // Binary mode writes the bytes exactly as given, which the invalid-byte story needs. The
    // stream is a temporary, closed at the end of the statement, so the file is complete before a
    // manager reads it.
    void write(const std::string& file, const std::string& text) {
        std::ofstream(dir.path() + "/" + file, std::ios::binary) << text;
    }
    // The name is a prefix for the objects, so a test can build two managers side by side. The
    // references are set before the object enters the scene, and the one frame run here lets the
    // manager close its panel.
    DialogueManager* makeManager(const std::string& name = "Dialogue") {
        GameObject* o = world.createObject(name);
        GameObject* panel = world.createObject(name + "Panel", o);
        GameObject* text = world.createObject(name + "Text", panel);
        auto* label = text->addComponent<Label>();
        // Starting with some text means that an empty label later on proves it was cleared.
        label->text = "placeholder";
        auto* m = o->addComponent<DialogueManager>();
        m->dialoguePanel.reset(panel);
        m->dialogueText.reset(label);
        world.enterScene(o);
        world.runFrame(kDt);
        return m;
    }
    bool panelShown(DialogueManager* m) { return m->dialoguePanel->activeSelf(); }
    std::string shownText(DialogueManager* m) { return m->dialogueText->text; }

    TempDir dir;
    test::TestWorld world;
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(Dialogue, AThreeLineStoryShowsEachLineAndTheFourthPressCloses) {
    // The wanted story is second in the file, so taking the first one instead of looking up the
    // name would fail.
    write("dialogue/t.txt", "== other\nNot this one.\n== three\nFirst.\nSecond.\nThird.\n");
    DialogueManager* m = makeManager();
    EXPECT_FALSE(panelShown(m)) << "closed on the first frame";
    EXPECT_FALSE(m->dialogueIsPlaying);

    m->EnterDialogueMode("dialogue/t.txt#three");
    EXPECT_TRUE(panelShown(m));
    EXPECT_TRUE(m->dialogueIsPlaying);
    EXPECT_EQ(shownText(m), "First.");
    m->ContinueStory();
    EXPECT_EQ(shownText(m), "Second.");
    m->ContinueStory();
    EXPECT_EQ(shownText(m), "Third.");
    EXPECT_TRUE(panelShown(m));
    m->ContinueStory();
    EXPECT_FALSE(panelShown(m));
    EXPECT_FALSE(m->dialogueIsPlaying);
    EXPECT_EQ(shownText(m), "");
    EXPECT_FALSE(m->currentStory);

    // Entering while open starts the new story from its first line.
    m->EnterDialogueMode("dialogue/t.txt#three");
    // Moves off the first line before the switch, so a position carried over from the old story
    // would show.
    m->ContinueStory();
    m->EnterDialogueMode("dialogue/t.txt#other");
    EXPECT_EQ(shownText(m), "Not this one.");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Dialogue, TheNewestManagerIsRegisteredAndADestroyedOneIsNone) {
    DialogueManager* first = makeManager("First");
    EXPECT_EQ(DialogueManager::GetInstance(), first);
    EXPECT_TRUE(warnings.empty());
    DialogueManager* second = makeManager("Second");
    EXPECT_EQ(DialogueManager::GetInstance(), second);
    // The whole list is compared, so a second warning or a different one fails too. The newcomer
    // takes over in spite of the warning.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Found more than one Dialogue Manager in the scene"}));
    world.destroy(&second->gameObject());
    world.runFrame(kDt);
    // The first manager still exists here, yet the lookup does not fall back to it: removing the
    // registered one leaves none.
    EXPECT_EQ(DialogueManager::GetInstance(), nullptr) << "never a removed manager";
    // The next scene's manager registers without a warning: the old one is gone.
    world.clear();
    makeManager("Next");
    EXPECT_NE(DialogueManager::GetInstance(), nullptr);
    // Still the single warning from the second manager, so registering after a clear adds none.
    EXPECT_EQ(warnings.size(), 1u);
    world.clear();
    EXPECT_EQ(DialogueManager::GetInstance(), nullptr);
}

TEST_F(Dialogue, StoriesThatCannotBePlayedLogAndClose) {
    write("dialogue/bad.txt", "== a\nFine.\nStray \xff byte\n");
    write("dialogue/good.txt", "== a\nOne.\nTwo.\n");
    // The four ways to fail are an empty reference, text that is not UTF-8, a name absent from the
    // file and a file that does not exist. Each has its own message, and all must end in the same
    // closed state.
    struct Case {
        std::string ref;
        std::string warning;
    } cases[] = {
        {"", "Dialogue: no story to enter; the panel stays closed"},
        {"dialogue/bad.txt#a",
         "Dialogue: the story \"dialogue/bad.txt#a\" cannot be played: line 3: the text is not UTF-8"},
        {"dialogue/good.txt#b",
         "Dialogue: the story \"dialogue/good.txt#b\" cannot be played: no story named \"b\""},
        {"dialogue/none.txt#a",
         "Dialogue: the story \"dialogue/none.txt#a\" cannot be played: cannot read dialogue/none.txt"},
    };
    DialogueManager* m = makeManager();
    for (const auto& c : cases) {
        // Open on a good story first: a failed entry must not leave the old one half shown.
        m->EnterDialogueMode("dialogue/good.txt#a");
        ASSERT_TRUE(panelShown(m));
        // Drops anything logged before the bad entry, so the comparison below demands exactly one
        // warning from that entry.
        warnings.clear();
        m->EnterDialogueMode(c.ref);
        EXPECT_EQ(warnings, (std::vector<std::string>{c.warning}));
        EXPECT_FALSE(panelShown(m)) << c.ref;
        EXPECT_FALSE(m->dialogueIsPlaying);
        EXPECT_EQ(shownText(m), "");
        EXPECT_FALSE(m->currentStory);
    }
}

TEST_F(Dialogue, ContinuingWithNoStoryCloses) {
    DialogueManager* m = makeManager();
    m->dialoguePanel->setActive(true); // a control pressed outside the flow
    // Set by hand, as no story was entered; this gives a manager that claims to be playing while
    // it has nothing to play.
    m->dialogueIsPlaying = true;
    m->ContinueStory();
    EXPECT_FALSE(panelShown(m));
    EXPECT_FALSE(m->dialogueIsPlaying);
    EXPECT_EQ(shownText(m), "");
}

TEST_F(Dialogue, AStoryWithNoLineClosesAtOnce) {
    DialogueManager* m = makeManager();
    // Hands over a story object directly, so no file is needed. Entering already looks for the
    // first line, so with none there the panel closes without a press.
    m->enterStory(dialogue::Story("empty", {}));
    EXPECT_FALSE(panelShown(m));
    EXPECT_FALSE(m->dialogueIsPlaying);
}

// ---------------------------------------------------------------- villagers and the hero

namespace {

// Two villagers, one dialogue manager and a Talk control around the fixture's hero. Walking into
// an area sets the hero's talk fields, the control reads them to open the manager, and the tests
// look at both ends. The manager and control enter the scene before the villagers do.
class Villagers : public level_test::LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        GameObject* d = world.createObject("Dialogue");
        GameObject* panel = world.createObject("Panel", d);
        auto* text = world.createObject("Text", panel)->addComponent<Label>();
        auto* name = world.createObject("Name", panel)->addComponent<Label>();
        manager = d->addComponent<DialogueManager>();
        manager->dialoguePanel.reset(panel);
        manager->dialogueText.reset(text);
        manager->speakerName.reset(name);
        talkButton = world.createObject("TalkButton", d);
        talk = d->addComponent<TalkControl>();
        talk->talkButton.reset(talkButton);
        talk->player.reset(pc);
        enter(d);
        // The centres are 2 apart and each circle has a radius of 1.4, so the areas overlap
        // between x = 0.6 and x = 1.4. The last argument is the record that supplies the speaker's
        // name.
        kuzma = villager("Kuzma", {0.0f, 0.0f}, "dialogue/home.txt#kuzma", 42000);
        marfa = villager("Marfa", {2.0f, 0.0f}, "dialogue/home.txt#marfa", 42001);
    }
    /// A villager with a trigger circle of 1.4 and a hidden marker.
    NPCController* villager(const std::string& name, Vec2 at, const std::string& story, int record) {
        GameObject* o = area(name, at, 1.4f);
        GameObject* marker = world.createObject(name + "Marker", o);
        marker->setActive(false);
        auto* npc = o->addComponent<NPCController>();
        npc->dialogMarker.reset(marker);
        npc->storyJSON = story;
        npc->npc = world.context().content().get<NPC>(record);
        // Entered last, once the marker, story and record are in place for the villager's
        // start-up.
        enter(o);
        return npc;
    }
    bool markerShown(NPCController* n) { return n->dialogMarker->activeSelf(); }
    bool panelShown() { return manager->dialoguePanel->activeSelf(); }

    DialogueManager* manager = nullptr;
    TalkControl* talk = nullptr;
    GameObject* talkButton = nullptr;
    NPCController* kuzma = nullptr;
    NPCController* marfa = nullptr;
};

} // namespace

TEST_F(Villagers, WalkingInShowsTheMarkerAndTellsTheHeroWhichStoryIsTheirs) {
    EXPECT_FALSE(talkButton->activeSelf()) << "nobody near: no Talk control";
    // At 0.5 from Kuzma's centre and 2.5 from Marfa's, so just one area holds the hero.
    stepTo({-0.5f, 0.0f});
    EXPECT_TRUE(kuzma->isPlayerInRange);
    EXPECT_TRUE(markerShown(kuzma));
    EXPECT_FALSE(markerShown(marfa));
    EXPECT_TRUE(pc->canTalk);
    EXPECT_EQ(pc->currentStoryJSON, "dialogue/home.txt#kuzma");
    EXPECT_TRUE(talkButton->activeSelf());

    // Talking end to end: the story from the content, the speaker's name from the record.
    talk->Talk();
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(pc->isTalking);
    EXPECT_EQ(manager->speakerName->text, "Kuzma the Smith");
    EXPECT_EQ(manager->dialogueText->text, "Ho there! Mind the sparks, they bite worse than a boar.");
    // The button is checked after a frame, as Talk() was called directly and not from within one.
    frame();
    EXPECT_FALSE(talkButton->activeSelf()) << "hidden while the panel is open";

    // Walking away clears the hero's talk fields but leaves the dialogue open.
    stepAway();
    EXPECT_FALSE(kuzma->isPlayerInRange);
    EXPECT_FALSE(markerShown(kuzma));
    EXPECT_FALSE(pc->canTalk);
    EXPECT_FALSE(pc->isTalking);
    EXPECT_EQ(pc->currentStoryJSON, "");
    EXPECT_TRUE(panelShown());
    // Starts at 1 because Talk() has already shown the first line. Four presses bring up lines two
    // to five, and the fifth closes the panel, leaving the count at 6. The limit of 50 stops the
    // loop if the dialogue never ends.
    int lines = 1;
    while (manager->dialogueIsPlaying && lines < 50) {
        talk->Continue();
        ++lines;
    }
    EXPECT_EQ(lines, 6) << "five lines, then the press that closes";
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(talkButton->activeSelf());
}

TEST_F(Villagers, TheTalkKeyOpensAndMovesTheTalkOn) {
    stepTo({2.5f, 0.0f});
    ASSERT_EQ(pc->currentStoryJSON, "dialogue/home.txt#marfa");
    tap("<Keyboard>/e");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(manager->speakerName->text, "Marfa the Beekeeper");
    // Compared with what was shown before rather than with fixed words, so rewording Marfa's story
    // does not break the test.
    std::string first = manager->dialogueText->text;
    tap("<Keyboard>/e");
    EXPECT_NE(manager->dialogueText->text, first);
    EXPECT_TRUE(panelShown());
}

TEST_F(Villagers, LeavingOneOfTwoOverlappingAreasKeepsTheOtherVillagersStory) {
    // Both areas (1.4 round the origin and round x = 2) hold x = 1.
    stepTo({-0.5f, 0.0f});
    stepTo({1.0f, 0.0f});
    EXPECT_TRUE(kuzma->isPlayerInRange);
    EXPECT_TRUE(marfa->isPlayerInRange);
    // 2.8 from Kuzma's centre and 0.8 from Marfa's. Kuzma's exit comes after Marfa's entry, so an
    // exit that cleared the hero's fields without checking whose story they hold would wipe hers.
    stepTo({2.8f, 0.0f}); // out of Kuzma's area, still in Marfa's
    EXPECT_FALSE(markerShown(kuzma));
    EXPECT_TRUE(markerShown(marfa));
    EXPECT_TRUE(pc->canTalk);
    EXPECT_EQ(pc->currentStoryJSON, "dialogue/home.txt#marfa");
}
