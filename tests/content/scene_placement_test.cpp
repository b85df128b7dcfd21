// Where the scenes hold the smaller behaviours: each one is where a player or a developer can
// reach it, so a scene that loses one (a renamed template, a dropped object) fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appearance/skin_randomizer_video.h"
#include "combat/luck.h"
#include "engine/core/find_component.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/render/tile_map_renderer.h"
#include "engine/ui/button.h"
#include "presentation/cutscene_manager.h"
#include "presentation/devtools_manager.h"
#include "presentation/drag.h"
#include "presentation/scene_dressing.h"
#include "runmap/biome_screens.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Loads whole scenes and searches them for the components and button bindings that make them
// playable. Each build() makes a separate world on one shared context, so the content is loaded
// once per test while scenes cannot affect each other's objects. Worlds stay alive until the test
// ends, which lets a test hold names and pointers from one scene while it builds the next, as the
// world map test does. Shared helpers count components by type and collect the text arguments of
// button bindings.
class ScenePlacement : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(context.loadGameContent(), 0); }

    // Builds `scene` in a world of its own and runs one frame.
    World& build(const std::string& scene) {
        worlds.push_back(std::make_unique<World>(context));
        // The vector owns pointers, not worlds, so this reference stays valid when a later build()
        // makes the vector grow.
        World& w = *worlds.back();
        // An EXPECT is needed here because a GoogleTest ASSERT returns without a value and would
        // not compile in a function that returns a reference.
        EXPECT_TRUE(w.loadSceneNow(scene)) << scene;
        w.runFrame(1.0f / 60.0f);
        return w;
    }
    template <class T> int count(World& w) {
        int n = 0;
        for (const auto& o : w.objects())
            for (const auto& c : o->components())
                n += dynamic_cast<T*>(c.get()) ? 1 : 0;
        return n;
    }
    // Scenes a button of `w` loads by name, whatever operation it calls to do so.
    std::vector<std::string> sceneArgs(World& w) {
        std::vector<std::string> out;
        for (const auto& o : w.objects())
            if (auto* b = o->getComponent<Button>())
                for (const auto& binding : b->onClick)
                    if (binding.arg.kind == OpArg::Kind::Text) out.push_back(binding.arg.text);
        return out;
    }

    test::LogCapture log;
    test::TestContext context;
    // Declared last so that it is destroyed first: the worlds refer to the context and must be
    // gone before it is.
    std::vector<std::unique_ptr<World>> worlds;
};

} // namespace

TEST_F(ScenePlacement, EveryBattleAndTheSandboxCarryTheDeveloperPanel) {
    for (const char* scene :
         {"Battle", "Series", "Series_Meadow", "Series_Frost", "Sandbox", "Arena", "Trials"}) {
        World& w = build(scene);
        auto* dev = findComponent<DevtoolsManager>(w);
        ASSERT_NE(dev, nullptr) << scene;
        EXPECT_NE(dev->devTools.get(), nullptr) << scene;
        EXPECT_NE(dev->hpSlider.get(), nullptr) << scene << ": the panel reaches the hero's bars";
        // Checked on the loaded component, so a scene that overrides the flag to true fails here.
        EXPECT_FALSE(dev->isReleaseBuild) << scene << ": closed unless a developer asks";
    }
}

TEST_F(ScenePlacement, TheSandboxHoldsTheLuckPanelAndAShownCollisionLayer) {
    World& w = build("Sandbox");
    auto* panel = findComponent<LuckTest>(w);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->luck.get(), nullptr);
    EXPECT_NE(panel->btnSimulate.get(), nullptr);
    auto* layer = findComponent<TileMapRenderer>(w);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->enabled);
    EXPECT_GT(count<GrassManager>(w), 10);
}

TEST_F(ScenePlacement, TheWorldMapLeadsToBiomeScreensThatSetOutOnTheirSeries) {
    World& map = build("Worldmap");
    std::vector<std::string> biomes;
    for (const auto& o : map.objects())
        if (auto* e = o->getComponent<WorldmapManager>()) biomes.push_back(e->biomName);
    ASSERT_GE(biomes.size(), 3u);
    for (const std::string& b : biomes) {
        SCOPED_TRACE(b);
        World& w = build(b);
        auto* bm = findComponent<BiomManager>(w);
        ASSERT_NE(bm, nullptr);
        ASSERT_EQ(bm->player.size(), 2u);
        // Only one of the two heroes is shown, and it is the one the game knows as the hero.
        EXPECT_TRUE(bm->player[0]->activeSelf());
        EXPECT_FALSE(bm->player[1]->activeSelf());
        EXPECT_NE(bm->player[0]->tag, "Player");
        EXPECT_EQ(bm->player[1]->tag, "Player");
        EXPECT_EQ(bm->trapTAB.size(), 3u);
        EXPECT_EQ(bm->propTAB.size(), 3u);
        EXPECT_GE(count<CardManager>(w), 3);
        bool setsOut = false;
        for (const std::string& s : sceneArgs(w))
            if (s.rfind("Series_", 0) == 0) {
                setsOut = true;
                // A binding holds only text, so a misspelt scene would otherwise show up when the
                // button is pressed.
                EXPECT_TRUE(context.scenes().has(s)) << s;
            }
        EXPECT_TRUE(setsOut) << "a biome screen starts its own level series";
    }
}

TEST_F(ScenePlacement, TheShowcaseAndTheLevelsAreDressed) {
    World& show = build("Showcase");
    auto* sv = findComponent<SkinRandomizerVideo>(show);
    ASSERT_NE(sv, nullptr);
    EXPECT_NE(sv->hero.get(), nullptr);
    EXPECT_GE(sv->hair.size(), 4u);
    World& props = build("Props");
    // A loose lower bound, so props can be added or removed without touching the test while an
    // emptied scene still fails.
    EXPECT_GT(count<Draggable>(props), 10);
}

TEST_F(ScenePlacement, TheHubReachesTheWorldMapTheTitleTheShowcaseAndHomeHasItsCutscene) {
    World& menu = build("Menu");
    auto* mm = menu.find("MenuManager");
    ASSERT_NE(mm, nullptr);
    bool toWorld = false;
    for (const auto& o : menu.objects())
        if (auto* b = o->getComponent<Button>())
            for (const auto& binding : b->onClick)
                if (binding.operation == "LoadScene" && binding.arg.kind == OpArg::Kind::Number)
                    toWorld = toWorld || binding.arg.number == 4;
    EXPECT_TRUE(toWorld) << "a hub control loads the fifth scene of its list";
    World& title = build("MainMenu");
    std::vector<std::string> args = sceneArgs(title);
    EXPECT_NE(std::find(args.begin(), args.end(), "Showcase"), args.end());
    World& home = build("Home");
    auto* trigger = findComponent<TriggerCutscene>(home);
    ASSERT_NE(trigger, nullptr);
    // The link must be asserted before the next lines go through it; the cutscene object is
    // reached this way because it starts inactive.
    ASSERT_NE(trigger->cutsceneGO.get(), nullptr);
    EXPECT_FALSE(trigger->cutsceneGO->activeSelf()) << "hidden until the hero walks in";
    auto* cm = trigger->cutsceneGO->getComponent<CutsceneManager>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->markers.size(), 2u);
    EXPECT_NE(cm->playerUI.get(), nullptr) << "the hero's interface it hides";
    EXPECT_GT(count<GrassManager>(home), 10);
}
