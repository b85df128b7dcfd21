// The villagers of Home as the content wires them: each one's area, marker, story and record
// reach the dialogue panel through the scene's Talk and continue controls, end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/save_files.h"
#include "engine/core/log.h"
#include "engine/dialogue/story.h"
#include "engine/serial/files.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"
#include "hub/dialogue_manager.h"
#include "hub/npc_controller.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// All waits in this file are counted in frames of this length, so run(0.2f) steps the world 12
// times.
constexpr float kDt = 1.0f / 60.0f;

class HomeVillagers : public ::testing::Test {
  protected:
    // Capture is installed before the content loads, so warnings raised by loading are collected
    // along with those from play. Plain messages are dropped.
    void SetUp() override {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
        ASSERT_EQ(world.testContext().loadGameContent(), 0);
    }
    // The capture lambda holds this fixture's pointer, so it must be removed before the fixture
    // dies. The world is cleared first, while warnings can still be received.
    void TearDown() override {
        world.clear();
        log::setCapture(nullptr);
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it, a quotient a hair under 12 would be
        // cut to 11.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i)
            world.runFrame(kDt);
    }
    // Reads the story straight from the content directory, apart from the panel, to give an
    // independent line count. A story that fails to load counts as 0, which the test's minimum of
    // 3 then rejects.
    std::size_t storyLines(const std::string& ref) {
        std::vector<dialogue::StoryError> errors;
        auto s = dialogue::loadStory(world.context().contentDir, ref, errors);
        return s ? s->lines().size() : 0;
    }

    test::TestWorld world;
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(HomeVillagers, EachVillagerTellsTheirWholeStoryThroughTheControls) {
    // The tutorial has been read: an unread one holds the village paused until its confirm.
    ASSERT_TRUE(files::writeAllText(kTutorialDataSave.path(world.context()), R"({"hasBeenRead":true})"));
    ASSERT_TRUE(world.loadSceneNow("Home"));
    run(0.2f);
    // The streamed part runs only when the expectation fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    GameObject* heroObj = world.findWithTag("Player");
    ASSERT_NE(heroObj, nullptr);
    auto* hero = heroObj->getComponent<PlayerController>();
    ASSERT_NE(hero, nullptr);
    DialogueManager* manager = DialogueManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    GameObject* panel = manager->dialoguePanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());

    struct Villager {
        const char* object;
        const char* name;
        const char* story;
    } villagers[] = {
        {"Kuzma", "Kuzma the Smith", "dialogue/home.txt#kuzma"},
        {"Marfa", "Marfa the Beekeeper", "dialogue/home.txt#marfa"},
        {"Dunya", "Baba Dunya", "dialogue/home.txt#dunya"},
        {"Boyan", "Boyan the Guslar", "dialogue/home.txt#boyan"},
    };
    for (const auto& v : villagers) {
        SCOPED_TRACE(v.object);
        GameObject* npcObj = world.find(v.object);
        ASSERT_NE(npcObj, nullptr);
        auto* npc = npcObj->getComponent<NPCController>();
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->storyJSON, v.story);
        // Far from everyone, then beside this villager.
        heroObj->setPosition({0.0f, 40.0f});
        run(0.2f);
        EXPECT_FALSE(hero->canTalk);
        EXPECT_EQ(world.find("TalkButton"), nullptr) << "no Talk control while nobody is near";
        heroObj->setPosition(npcObj->position() + Vec2{0.6f, 0.0f});
        run(0.2f);
        EXPECT_TRUE(npc->isPlayerInRange);
        EXPECT_TRUE(npc->dialogMarker->activeSelf());
        GameObject* talk = world.find("TalkButton");
        ASSERT_NE(talk, nullptr);
        talk->getComponent<Button>()->click();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(manager->speakerName->text, v.name);
        std::size_t lines = storyLines(v.story);
        EXPECT_GE(lines, 3u);
        // The Talk press already shows the first line, hence 1. With 4 lines, three presses show
        // the rest and a fourth closes the panel, leaving shown at 5, which is lines + 1.
        std::size_t shown = 1;
        Button* next = world.find("ContinueButton")->getComponent<Button>();
        // The cap of 50 ends the loop if the panel never closes; the count check below then
        // reports it.
        while (panel->activeSelf() && shown < 50) {
            EXPECT_FALSE(manager->dialogueText->text.empty());
            next->click();
            ++shown;
        }
        EXPECT_EQ(shown, lines + 1) << "every line, then the press that closes";
        EXPECT_FALSE(hero->isTalking);
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}
