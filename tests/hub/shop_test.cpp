// Marfa's stall: the panel follows the hero in and out of the trigger area, and the purchase
// rules for honey jars and tokens.
#include "hub/shop_manager.h"

#include "data/save_files.h"
#include "data/save_io.h"
#include "tests/battle/level_fixture.h"

using namespace level_test;

namespace {

class Shop : public LevelFixture {
  protected:
    // The base set-up comes first, since the stall is made in its world. The stall enters after
    // its wares and labels are in place, and the lines logged until then are dropped, so the
    // counts in a test start from zero.
    void SetUp() override {
        LevelFixture::SetUp();
        stall = area("Stall", {0.0f, 0.0f}, 1.0f);
        panel = world.createObject("ShopPanel", stall);
        shop = stall->addComponent<ShopManager>();
        shop->shopUI = panel;
        // Each ware gives its name, a text left empty here, the kind of goods, the amount and the
        // price. Gift has a negative price and Sand a kind the stall does not sell; they are there
        // to be refused.
        shop->wares = {{"Jar", "", "honey", 1, 15.0f},
                       {"Crock", "", "honey", 3, 40.0f},
                       {"Tokens", "", "tokens", 100, 10.0f},
                       {"Gift", "", "honey", 1, -5.0f},
                       {"Sand", "", "sand", 1, 1.0f}};
        shop->goldText = world.createObject("Gold", panel)->addComponent<Label>();
        shop->jarsText = world.createObject("Jars", panel)->addComponent<Label>();
        shop->messageText = world.createObject("Message", panel)->addComponent<Label>();
        enter(stall);
        messages.clear();
    }
    // Sets the hero's purse and jars and hands the hero to the stall directly, so a purchase can
    // be tried without walking into the area.
    ShopManager::Purchase buy(int ware, float gold, int jars) {
        pc->heroStats.numOfGold = gold;
        pc->statsROD.honeyJarStatus = jars;
        shop->hero = pc;
        return shop->buy(ware);
    }

    GameObject* stall = nullptr;
    GameObject* panel = nullptr;
    ShopManager* shop = nullptr;
};

} // namespace

// The calf goes first: a solid body that is not the hero reaches the stall's centre and must leave
// the panel shut with nothing logged. Its gravity is off so that it stays where it is put.
TEST_F(Shop, ThePanelShowsWhileTheHeroStandsInTheStallsArea) {
    EXPECT_FALSE(panel->activeSelf());
    GameObject* calf = area("Calf", kAway, 0.3f);
    calf->getComponent<CircleCollider2D>()->isTrigger = false;
    calf->addComponent<Rigidbody2D>()->gravityScale = 0.0f;
    enter(calf);
    calf->setPosition({0.0f, 0.0f});
    run(0.1f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(count("Shop opened"), 0);

    // The purse is filled before the step, because the gold label is compared right after the
    // panel opens.
    pc->heroStats.numOfGold = 42.0f;
    stepTo({0.3f, 0.0f});
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(count("Shop opened"), 1);
    EXPECT_EQ(shop->goldText->text, "42");
    stepAway();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(count("Shop closed"), 1);
}

// Each row gives the state before a purchase and the whole state after it, so a refusal must also
// leave gold, jars and tokens as they were. Three jars are the limit: a crock of three bought with
// one jar in hand ends at 3, not 4, and still costs the full 40.
TEST_F(Shop, APurchaseNeedsTheWholePriceAndRoomForTheGoods) {
    using P = ShopManager::Purchase;
    struct Case {
        const char* name;
        int ware;
        float gold;
        int jars;
        P result;
        float goldAfter;
        int jarsAfter;
        float tokensAfter;
    };
    const Case cases[] = {
        {"a jar", 0, 20.0f, 2, P::Bought, 5.0f, 3, 10000.0f},
        {"the exact price", 0, 15.0f, 0, P::Bought, 0.0f, 1, 10000.0f},
        {"short of gold", 0, 14.5f, 0, P::NotEnoughGold, 14.5f, 0, 10000.0f},
        {"jars full", 0, 100.0f, 3, P::JarsFull, 100.0f, 3, 10000.0f},
        {"a crock fills up to three", 1, 40.0f, 1, P::Bought, 0.0f, 3, 10000.0f},
        {"tokens", 2, 10.0f, 3, P::Bought, 0.0f, 3, 10100.0f},
        {"no such ware", 9, 100.0f, 0, P::NoSuchWare, 100.0f, 0, 10000.0f},
        {"a price that gives gold", 3, 0.0f, 0, P::UnknownGoods, 0.0f, 0, 10000.0f},
        {"unknown goods", 4, 100.0f, 0, P::UnknownGoods, 100.0f, 0, 10000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one hero. Gold and jars are set again by buy, tokens are not, so the 100
        // bought in one row would otherwise show up in the next.
        pc->heroStats.numOfToken = 10000.0f;
        EXPECT_EQ(buy(c.ware, c.gold, c.jars), c.result);
        EXPECT_EQ(pc->heroStats.numOfGold, c.goldAfter);
        EXPECT_EQ(pc->statsROD.honeyJarStatus, c.jarsAfter);
        EXPECT_EQ(pc->heroStats.numOfToken, c.tokensAfter);
    }
}

TEST_F(Shop, APurchaseIsSavedWithItsGoodsAndRefreshesThePanel) {
    // 30 gold less the price of 15 leaves 15, and one jar becomes two. The records are read back
    // from disk to show that both the profile and the run were written.
    EXPECT_EQ(buy(0, 30.0f, 1), ShopManager::Purchase::Bought);
    HeroStats profile;
    StatsROD run;
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroDataFile, profile));
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroStatsRodFile, run));
    EXPECT_EQ(profile.numOfGold, 15.0f);
    EXPECT_EQ(run.honeyJarStatus, 2);
    EXPECT_EQ(shop->goldText->text, "15");
    EXPECT_EQ(shop->jarsText->text, "2 / 3");
    EXPECT_EQ(shop->messageText->text, "Bought Jar");
    // A refusal writes nothing.
    EXPECT_EQ(buy(0, 3.0f, 2), ShopManager::Purchase::NotEnoughGold);
    // The hero now holds 3 gold in memory, so 15 in the file shows that the refused purchase did
    // not save.
    ASSERT_TRUE(loadSaveRecord(world.context(), kHeroDataFile, profile));
    EXPECT_EQ(profile.numOfGold, 15.0f);
}
