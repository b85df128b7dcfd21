// The hub's blacksmith and shop as the game's content builds them: every scene's hero carries
// the same unlocked armours, the menu's blacksmith makes one row per armour from its controls,
// the stall's panel is wired to its wares, and every panel closes with Cancel.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_navigation.h"
#include "engine/ui/ui_rect.h"
#include "hero/player_controller.h"
#include "hub/armor_manager.h"
#include "hub/bs_item_manager.h"
#include "hub/menu_manager.h"
#include "hub/shop_manager.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

class HubContent : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        ASSERT_EQ(context.loadGameContent(), 0);
    }
    void click(World& w, const std::string& name) {
        GameObject* o = w.find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(o->getComponent<Button>(), nullptr) << name;
        o->getComponent<Button>()->click();
        w.runFrame(1.0f / 60.0f);
    }
    test::TestContext context;
};

} // namespace

TEST_F(HubContent, EverySceneHeroCarriesTheSameUnlockedArmours) {
    std::vector<int> expected;
    int heroes = 0;
    for (const auto& name : context.scenes().names()) {
        World w(context);
        ASSERT_TRUE(w.loadSceneNow(name));
        for (const auto& o : w.objects()) {
            auto* pc = o->getComponent<PlayerController>();
            if (!pc) continue;
            ++heroes;
            if (expected.empty()) expected = pc->heroCrafting.unlockedArmors;
            EXPECT_EQ(pc->heroCrafting.unlockedArmors, expected) << name;
        }
    }
    EXPECT_GT(heroes, 3);
    EXPECT_FALSE(expected.empty());
}

TEST_F(HubContent, TheMenusForgeShowsARowPerArmourAndTakesPayments) {
    World w(context);
    ASSERT_TRUE(w.loadSceneNow("Menu"));
    w.runFrame(1.0f / 60.0f);
    auto* menu = w.find("MenuManager")->getComponent<MenuManager>();
    ASSERT_NE(menu, nullptr);
    // Every armour template is an armour whose number is its place in the list.
    for (std::size_t i = 0; i < menu->bsArmors.size(); ++i) {
        GameObject* a = w.instantiate(menu->bsArmors[i].path);
        ASSERT_NE(a, nullptr) << menu->bsArmors[i].path;
        ASSERT_NE(a->getComponent<ArmorManager>(), nullptr);
        EXPECT_EQ(a->getComponent<ArmorManager>()->armorID, static_cast<int>(i));
        w.destroy(a);
    }
    click(w, "BlacksmithButton");
    EXPECT_TRUE(menu->blacksmith->activeInHierarchy());
    ASSERT_EQ(menu->bsSlots.size(), menu->hero->heroCrafting.unlockedArmors.size());
    for (auto& slot : menu->bsSlots)
        EXPECT_FALSE(slot->getComponent<BSitemManager>()->name->text.empty());
    click(w, "BSItem1");
    click(w, "PayButton");
    click(w, "Pay100Button");
    EXPECT_EQ(menu->bsSlots[1]->getComponent<BSitemManager>()->tokenCurrent, 101);
    EXPECT_EQ(menu->token->text, "9899");
    EXPECT_EQ(menu->bsName->text, menu->bsSlots[1]->getComponent<BSitemManager>()->name->text);
    click(w, "BlacksmithCloseButton");
    click(w, "BlacksmithButton");
    EXPECT_EQ(menu->bsSlots.size(), menu->hero->heroCrafting.unlockedArmors.size());
}

TEST_F(HubContent, MarfasStallInHomeSellsItsWaresThroughThePanel) {
    World w(context);
    ASSERT_TRUE(w.loadSceneNow("Home"));
    w.runFrame(1.0f / 60.0f);
    GameObject* stall = w.find("MarfaShop");
    ASSERT_NE(stall, nullptr);
    auto* shop = stall->getComponent<ShopManager>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->wares.size(), 3u);
    EXPECT_FALSE(shop->shopUI->activeSelf());
    shop->ShopOpen();
    for (std::size_t i = 0; i < shop->wares.size(); ++i)
        EXPECT_EQ(shop->wareNames[i]->text, shop->wares[i].name);
    PlayerController* hero = shop->hero.get();
    ASSERT_NE(hero, nullptr);
    hero->heroStats.numOfGold = 100.0f;
    hero->statsROD.honeyJarStatus = 0;
    const float tokens = hero->heroStats.numOfToken;
    click(w, "Buy0");
    click(w, "Buy2");
    EXPECT_EQ(hero->statsROD.honeyJarStatus, 1);
    EXPECT_EQ(hero->heroStats.numOfToken, tokens + 100.0f);
    EXPECT_EQ(hero->heroStats.numOfGold, 100.0f - shop->wares[0].price - shop->wares[2].price);
    click(w, "ShopCloseButton");
    EXPECT_FALSE(shop->shopUI->activeSelf());
}

namespace {
// A panel of the hub and how a player opens it: the controls clicked, or an operation the
// scene's trigger would run (the stall when the hero stands at it, the villager's Talk).
struct PopupCase {
    const char* scene;
    std::vector<const char*> openers; // controls clicked in order
    const char* opTarget;             // or an operation on this object ...
    const char* op;
    const char* arg;
    const char* panel; // the object that shows while open
};

bool isInside(const GameObject& obj, const GameObject& ancestor) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

void runFrames(World& w, int n) {
    for (int i = 0; i < n; ++i)
        w.runFrame(1.0f / 60.0f);
}
} // namespace

// Pad and keyboard players close every hub panel with Cancel (Escape, the pad's B or Back), as
// the Close control does with a pointer: the panel's close control carries the cancel mark and
// is the one the navigator finds uncovered while the panel shows.
TEST_F(HubContent, CancelClosesEveryHubPanel) {
    const PopupCase cases[] = {
        {"Menu", {"InventoryButton"}, nullptr, nullptr, nullptr, "Inventory"},
        {"Menu", {"CustomiseButton"}, nullptr, nullptr, nullptr, "CustomizationPopup"},
        {"Menu", {"LootboxButton"}, nullptr, nullptr, nullptr, "LootboxPopup"},
        {"Menu", {"BlacksmithButton"}, nullptr, nullptr, nullptr, "Blacksmith"},
        {"Home", {"ApproveButton", "InventoryButton"}, nullptr, nullptr, nullptr, "Inventory"},
        {"Home", {"ApproveButton"}, "MarfaShop", "ShopOpen", nullptr, "ShopPanel"},
        {"Home",
         {"ApproveButton"},
         "Dialogue",
         "EnterDialogueMode",
         "dialogue/home.txt#kuzma",
         "DialoguePanel"},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.panel);
        World w(context);
        ASSERT_TRUE(w.loadSceneNow(c.scene));
        runFrames(w, 90); // the screen mask opens
        for (const char* name : c.openers) {
            // The tutorial shows on the first visit of this data folder only.
            if (std::string(name) == "ApproveButton" && !w.find(name)) continue;
            click(w, name);
            runFrames(w, 60);
        }
        if (c.op) {
            GameObject* target = w.find(c.opTarget);
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(invokeOnObject(*target, c.op, c.arg ? OpArg::str(c.arg) : OpArg::none()));
            runFrames(w, 30);
        }
        GameObject* panel = w.find(c.panel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->activeInHierarchy());
        UiNavigator nav;
        NavInput cancel;
        cancel.cancel = true;
        ASSERT_TRUE(nav.frame(w, cancel)) << "no uncovered control answers Cancel";
        ASSERT_NE(nav.focused(), nullptr);
        EXPECT_TRUE(isInside(nav.focused()->gameObject(), *panel))
            << nav.focused()->gameObject().name << " answered, not the panel's own";
        runFrames(w, 30);
        EXPECT_FALSE(panel->activeInHierarchy());
    }
}

// In a battle the inventory holds the fight; Cancel closes it and the fight goes on.
TEST_F(HubContent, CancelClosesTheBattlesInventoryAndTheFightGoesOn) {
    World w(context);
    ASSERT_TRUE(w.loadSceneNow("Battle"));
    runFrames(w, 150); // past the incoming logo
    click(w, "InfoButton");
    GameObject* panel = w.find("PlayerInfo");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(w.time.timeScale, 0.0f);
    const double held = w.time.time;
    runFrames(w, 60);
    EXPECT_EQ(w.time.time, held);
    UiNavigator nav;
    NavInput cancel;
    cancel.cancel = true;
    GameObject* close = panel->findChild("Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    GameObject* top = UiInput::hitTest(w, UiRect::rectOf(*close).center());
    ASSERT_TRUE(nav.frame(w, cancel)) << "over the close control lies " << (top ? top->name : "nothing");
    runFrames(w, 2);
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_GT(w.time.time, held);
    EXPECT_GT(w.time.timeScale, 0.0f);
}

// Marfa stands by her stall: a hero talking to her stands at the stall too. The stall's panel
// steps aside while the dialogue shows and comes back after it.
TEST_F(HubContent, MarfasStallStepsAsideWhileSheTalks) {
    World w(context);
    ASSERT_TRUE(w.loadSceneNow("Home"));
    runFrames(w, 90);
    if (w.find("ApproveButton")) click(w, "ApproveButton");
    runFrames(w, 60);
    GameObject* heroObj = w.find("Hero");
    GameObject* marfa = w.find("Marfa");
    ASSERT_NE(heroObj, nullptr);
    ASSERT_NE(marfa, nullptr);
    // Where a player stands to talk to her: beside her, towards the stall.
    heroObj->setPosition(marfa->position() + Vec2{1.0f, -0.2f});
    runFrames(w, 10);
    auto* shop = w.find("MarfaShop")->getComponent<ShopManager>();
    ASSERT_TRUE(shop->shopUI->activeSelf())
        << "the talk spot is no longer at the stall; the test needs another";
    GameObject* talk = w.find("TalkButton");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(talk->activeInHierarchy());
    click(w, "TalkButton");
    runFrames(w, 2);
    EXPECT_TRUE(w.find("DialoguePanel")->activeInHierarchy());
    EXPECT_FALSE(shop->shopUI->activeSelf());
    ASSERT_TRUE(invokeOnObject(*w.find("Dialogue"), "ExitDialogueMode", OpArg::none()));
    runFrames(w, 2);
    EXPECT_TRUE(shop->shopUI->activeSelf());
}
