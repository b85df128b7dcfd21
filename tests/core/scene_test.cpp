// Scenes and templates built from descriptions, with references resolved per instance.
#include <gtest/gtest.h>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {
// Builds objects from JSON templates and scenes, then checks field values, references and the
// handling of bad input. The component here has one field of each sort a description can fill: a
// number, a list, references to objects and one to another component. The fixture puts a template
// using it into the world's own context, the tests instantiate that directly or through a scene,
// and the captured log shows what was reported.
class Linker : public Behaviour {
    SEVEN_COMPONENT(Linker)
  public:
    int power = 1;
    std::vector<float> numbers;
    Ref<GameObject> self, hand, far;
    Ref<Linker> other;
};
SEVEN_DESCRIBE(Linker) {
    d.field("power", &Linker::power);
    d.field("numbers", &Linker::numbers);
    d.field("self", &Linker::self);
    d.field("hand", &Linker::hand);
    d.field("far", &Linker::far);
    d.field("other", &Linker::other);
}
SEVEN_REGISTER_COMPONENT(Linker);

// Each test gets its own world and message list. The shared template names its references in three
// ways: "." for the object itself, "Arm/Hand" for a path below it, and "Beacon" for an object that
// it doesn't contain.
struct SceneFiles : ::testing::Test {
    void SetUp() override {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool) { messages.emplace_back(m); });
        world.context().templates().add("test/creature", nlohmann::json::parse(R"({
            "name": "Creature", "tag": "Enemy",
            "components": [{"type": "Linker", "power": 3, "self": ".", "hand": "Arm/Hand", "far": "Beacon"}],
            "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]
        })"));
    }
    // The capture writes into a member of this fixture, so it has to be detached before the
    // fixture is destroyed.
    void TearDown() override { log::setCapture(nullptr); }
    std::vector<std::string> messages;
    test::TestWorld world;
};
} // namespace

TEST_F(SceneFiles, EachInstanceResolvesNamesInsideItself) {
    auto* beacon = world.createObject("Beacon");
    // The beacon is in the world before the creatures are made, so their "far" reference has
    // something to find outside the template.
    world.enterScene(beacon);
    auto* a = world.instantiate("test/creature", {1, 2});
    auto* b = world.instantiate("test/creature", {5, 0}, 0, beacon);
    ASSERT_TRUE(a && b);
    auto* la = a->getComponent<Linker>();
    auto* lb = b->getComponent<Linker>();
    EXPECT_EQ(la->power, 3);
    EXPECT_EQ(la->self.get(), a);
    EXPECT_EQ(la->hand.get(), a->findChild("Arm/Hand"));
    EXPECT_EQ(lb->hand.get(), b->findChild("Arm/Hand"));
    EXPECT_EQ(la->far.get(), beacon);
    EXPECT_EQ(a->position(), (Vec2{1, 2}));
    EXPECT_EQ(b->parent(), beacon);
    EXPECT_EQ(b->position(), (Vec2{5, 0}));
}

TEST_F(SceneFiles, SceneInstancesOverrideTemplateFields) {
    // Boss refers to Minion and Beacon, which are both listed after it, so references can be
    // resolved only once the objects of the scene exist.
    world.context().scenes().addJson("TestScene", nlohmann::json::parse(R"({"objects": [
        {"template": "test/creature", "name": "Boss", "position": [3, 4],
         "components": [{"type": "Linker", "power": 9, "other": "Minion", "numbers": [1, 2.5]}]},
        {"template": "test/creature", "name": "Minion"},
        {"name": "Beacon"}
    ]})"));
    ASSERT_TRUE(world.loadSceneNow("TestScene"));
    auto* boss = world.find("Boss");
    ASSERT_TRUE(boss);
    auto* l = boss->getComponent<Linker>();
    EXPECT_EQ(l->power, 9);
    EXPECT_EQ(l->numbers, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(l->other.get(), world.find("Minion")->getComponent<Linker>());
    EXPECT_EQ(l->far.get(), world.find("Beacon"));
    int linkers = 0;
    for (auto& c : boss->components())
        linkers += dynamic_cast<Linker*>(c.get()) ? 1 : 0;
    // The scene's Linker entry changes the one from the template (power 3 becomes 9, "far" is
    // kept) and doesn't add a second.
    EXPECT_EQ(linkers, 1);
}

TEST_F(SceneFiles, BrokenDescriptionsAreReportedNotFatal) {
    EXPECT_EQ(world.instantiate("no/such/template"), nullptr);
    world.context().templates().add("test/broken", nlohmann::json::parse(R"({
        "name": "Odd", "components": [{"type": "NoSuchComponent"}, {"type": "Linker", "power": "strong", "far": "Nowhere"}]
    })"));
    auto* o = world.instantiate("test/broken");
    ASSERT_TRUE(o);
    // A value of the wrong type leaves the field at its default of 1, and the unknown component
    // before it doesn't keep the Linker from being added.
    EXPECT_EQ(o->getComponent<Linker>()->power, 1);
    EXPECT_FALSE(o->getComponent<Linker>()->far);
    auto has = [&](const std::string& part) {
        for (auto& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("no/such/template"));
    EXPECT_TRUE(has("NoSuchComponent"));
    EXPECT_TRUE(has("power"));
    EXPECT_TRUE(has("Nowhere"));
}

TEST_F(SceneFiles, TemplateLoopsStopAtADepthLimit) {
    // The template has itself as a child, so building it without a limit would never return. The
    // test asks only for an object back, not for a certain depth.
    world.context().templates().add(
        "test/loop", nlohmann::json::parse(R"({"name": "L", "children": [{"template": "test/loop"}]})"));
    auto* o = world.instantiate("test/loop");
    EXPECT_NE(o, nullptr);
}

TEST_F(SceneFiles, UnknownSceneNameKeepsTheCurrentScene) {
    world.context().scenes().addJson("Here", nlohmann::json::parse(R"({"objects": [{"name": "Stay"}]})"));
    ASSERT_TRUE(world.loadSceneNow("Here"));
    world.loadScene("NoSuchScene");
    // loadScene() is followed by a frame here, unlike loadSceneNow(), so that a requested change
    // has had its chance to happen before the checks.
    world.runFrame(1.0f / 60.0f);
    EXPECT_EQ(world.sceneName(), "Here");
    EXPECT_NE(world.find("Stay"), nullptr);
    world.loadScene("Here");
    world.runFrame(1.0f / 60.0f);
    EXPECT_NE(world.find("Stay"), nullptr); // reloaded: a fresh object of the same name
}
