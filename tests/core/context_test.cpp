// Engine contexts are independent: what one registers, loads, presses, saves or draws is not
// seen by another, and a fresh context knows only what it is given.
#include <gtest/gtest.h>

#include <memory>

#include "data/content_records.h"
#include "data/save_defaults.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "tests/core/test_world.h"

using namespace seven;
using seven::test::TestContext;

namespace {

// Makes a record holding just what the registry looks records up by, its number and its path. The
// caller gets sole ownership and hands it on to content().add.
std::unique_ptr<Item> item(int id, const std::string& path) {
    auto i = std::make_unique<Item>();
    i->instanceID = id;
    i->assetPath = path;
    return i;
}

// GoogleTest builds a new fixture object for each test, so both contexts start out fresh every
// time and nothing one test registers reaches the next.
class EngineContexts : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    TestContext a, b;
};

} // namespace

TEST_F(EngineContexts, WhatOneRegistersTheOtherDoesNotSee) {
    a.templates().add("test/only_in_a", nlohmann::json{{"name", "OnlyInA"}});
    // The nested braces spell {"objects": [{"template": "test/only_in_a"}]}: the innermost pair
    // makes an object, and the braces around it the one-element array.
    a.scenes().addJson("OnlyInA", nlohmann::json{{"objects", {{{"template", "test/only_in_a"}}}}});
    a.content().add(item(991001, "items/only_in_a"));

    EXPECT_TRUE(a.templates().has("test/only_in_a"));
    EXPECT_FALSE(b.templates().has("test/only_in_a"));
    EXPECT_TRUE(b.templates().paths().empty());
    EXPECT_FALSE(b.scenes().has("OnlyInA"));
    EXPECT_EQ(b.content().find(991001), nullptr);
    EXPECT_EQ(b.content().findPath("items/only_in_a"), nullptr);

    // Worlds build from their own context: the scene and the template exist only in a's worlds.
    World inA(a), inB(b);
    ASSERT_TRUE(inA.loadSceneNow("OnlyInA"));
    // The scene entry gives no name, so finding the object under "OnlyInA" also shows that the
    // template was applied, since the name comes from there.
    EXPECT_NE(inA.find("OnlyInA"), nullptr);
    EXPECT_NE(inA.instantiate("test/only_in_a"), nullptr);
    EXPECT_FALSE(inB.loadSceneNow("OnlyInA"));
    // An unknown template gives a null pointer, and the find below checks that no half-made object
    // was left behind in the world.
    EXPECT_EQ(inB.instantiate("test/only_in_a"), nullptr);
    EXPECT_EQ(inB.find("OnlyInA"), nullptr);

    // The same number may name a different record in each context.
    b.content().add(item(991001, "items/only_in_b"));
    // The same number was added to b after a, so a shared table would show here as a's record
    // being replaced or b's being refused.
    EXPECT_EQ(a.content().find(991001)->assetPath, "items/only_in_a");
    EXPECT_EQ(b.content().find(991001)->assetPath, "items/only_in_b");
}

TEST_F(EngineContexts, TwoWorldsOfOneContextShareItsRegistries) {
    // Both worlds exist before the template is added. They can build from it only because they
    // look it up in the context when asked, not in a copy taken at construction.
    World first(a), second(a);
    a.templates().add("test/shared", nlohmann::json{{"name", "Shared"}});
    EXPECT_NE(first.instantiate("test/shared"), nullptr);
    EXPECT_NE(second.instantiate("test/shared"), nullptr);
    EXPECT_EQ(&first.context(), &second.context());
    EXPECT_EQ(second.find("Shared")->name, "Shared");
    // Two objects were made from the context's template, one in each world, so a count of 2 here
    // would mean that the worlds share their objects.
    EXPECT_EQ(first.objects().size(), 1u) << "objects stay in their own world";
}

TEST_F(EngineContexts, InputDataFolderAndTouchConversionArePerContext) {
    a.input().press("<Keyboard>/space");
    // Both contexts begin a frame after the press, so b's answer of "not pressed" cannot come
    // merely from its frame not having started.
    a.input().beginFrame();
    b.input().beginFrame();
    EXPECT_TRUE(a.input().isPressed("<Keyboard>/space"));
    EXPECT_FALSE(b.input().isPressed("<Keyboard>/space"));
    // Setting a control by its path is enough to make the device known. No touchscreen was added
    // beforehand, and no new frame is begun before the lookup.
    a.input().setControlValue("<Touchscreen>/touch0/press", 1.0f);
    EXPECT_NE(a.input().firstDevice(input::DeviceKind::Touchscreen), nullptr);
    EXPECT_EQ(b.input().firstDevice(input::DeviceKind::Touchscreen), nullptr);

    EXPECT_NE(a.dataFolder().path(), b.dataFolder().path());
    EXPECT_EQ(a.dataFolder().path("/HeroData.json"), a.dataDir() + "/HeroData.json");

    a.touchToScreen = [](Vec2) { return Vec2{1, 2}; };
    // A conversion that was not set tests as false, so b's can be checked without calling it.
    EXPECT_FALSE(b.touchToScreen);
}

TEST_F(EngineContexts, EqualSeedsGiveEqualDrawsWhateverTheOtherContextDraws) {
    a.seedRandom(7);
    b.seedRandom(7);
    for (int i = 0; i < 5; ++i)
        b.random().range(0, 100); // b's draws do not move a's generator
    // The sequence is compared with a separate generator of the same seed rather than with b,
    // which is already five draws ahead.
    Random expected(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.random().range(0, 1000000), expected.range(0, 1000000)) << "draw " << i;
    // Generators forked per draw follow their parent's seed.
    a.seedRandom(11);
    // Both are seeded again because a now stands twenty draws in and b five. Forks taken from
    // there would differ even with the generators working properly.
    b.seedRandom(11);
    EXPECT_EQ(a.random().fork().range(0, 1 << 30), b.random().fork().range(0, 1 << 30));
}

TEST_F(EngineContexts, AFreshContextSeesTheGameContentOnlyOnceItLoadsIt) {
    EXPECT_TRUE(a.templates().paths().empty());
    EXPECT_FALSE(a.scenes().has("Battle"));
    EXPECT_EQ(a.content().get<Item>(kStartingWeaponId), nullptr);

    ASSERT_EQ(a.loadGameContent(), 0);
    EXPECT_TRUE(a.templates().has("enemies/wolf"));
    EXPECT_TRUE(a.scenes().has("Battle"));
    // An ASSERT and not an EXPECT, because the next line reads through the pointer.
    ASSERT_NE(a.content().get<Item>(kStartingWeaponId), nullptr);
    EXPECT_EQ(a.content().get<Item>(kStartingWeaponId)->assetPath, "items/stick");

    // Loading into one context leaves another, and a new one, as empty as before.
    TestContext fresh;
    // b was made before the load and fresh after it. Checking both catches content that leaks into
    // existing contexts as well as content that new ones pick up from a shared place.
    for (const TestContext* c : {&b, &fresh}) {
        EXPECT_FALSE(c->templates().has("enemies/wolf"));
        EXPECT_FALSE(c->scenes().has("Battle"));
        EXPECT_EQ(c->content().get<Item>(kStartingWeaponId), nullptr);
    }
}
