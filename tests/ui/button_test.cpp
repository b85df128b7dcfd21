// Buttons run their scene bindings and code listeners in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Global because probes created from scene JSON have no link to the fixture. SetUp empties it, so
// one test doesn't see the calls of another.
std::vector<std::string> g_calls;

// Writes down each operation a button calls on it, prefixed with its id, so one list shows both
// the order and the receiver. The three operations take nothing, a number and a text, the argument
// forms a binding is tested with.
class ClickProbe : public Behaviour {
    SEVEN_COMPONENT(ClickProbe)
  public:
    std::string id = "probe";
    void Ping() { g_calls.push_back(id + ".Ping"); }
    // The cast drops the decimals, so 3 is stored as "Add 3" and not "Add 3.000000".
    void Add(float n) { g_calls.push_back(id + ".Add " + std::to_string(static_cast<int>(n))); }
    void Go(const std::string& scene) { g_calls.push_back(id + ".Go " + scene); }
};
SEVEN_DESCRIBE(ClickProbe) {
    // As a described field, id can be set from the scene JSON.
    d.field("id", &ClickProbe::id);
    d.op("Ping", &ClickProbe::Ping);
    d.op("Add", &ClickProbe::Add);
    d.op("Go", &ClickProbe::Go);
}
// Scene JSON creates components by type name, so the probe must be registered under "ClickProbe".
SEVEN_REGISTER_COMPONENT(ClickProbe);

class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool) { logged.emplace_back(m); });
    }
    // The callback writes into logged, which is destroyed before world. Removing it here keeps
    // later messages from reaching a dead vector.
    void TearDown() override { log::setCapture(nullptr); }
    test::TestWorld world;
    std::vector<std::string> logged;
};

} // namespace

TEST_F(Buttons, SceneBindingsRunInOrderThenListeners) {
    world.context().scenes().addJson("ButtonTestScene", nlohmann::json::parse(R"({"objects": [
        {"name": "Menu", "components": [{"type": "ClickProbe", "id": "menu"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "ClickProbe", "id": "hidden"}]},
        {"name": "Play", "components": [{"type": "ClickProbe", "id": "self"}, {"type": "Button", "onClick": [
            {"target": "Menu", "operation": "Go", "arg": "Roadmap"},
            {"target": "Hidden", "operation": "Add", "arg": 3},
            {"operation": "Ping"},
            {"target": "Menu", "operation": "Ping"},
            {"target": "Hidden", "operation": "SetActive", "arg": true}
        ]}]}
    ]})"));
    ASSERT_TRUE(world.loadSceneNow("ButtonTestScene"));
    auto* button = world.find("Play")->getComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->addListener([] { g_calls.push_back("listener"); });
    button->click();
    // A binding without a target goes to the button's own object, hence "self.Ping". The inactive
    // Hidden object still receives its Add. SetActive is no operation of the probe, so it leaves
    // no entry in this list.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"menu.Go Roadmap", "hidden.Add 3", "self.Ping", "menu.Ping",
                                                 "listener"}));
    EXPECT_NE(world.find("Hidden"), nullptr);

    nlohmann::json dump;
    button->dumpFields(dump);
    EXPECT_EQ(dump["onClick"][0]["target"], "Menu");
    // The dump keeps the type of each argument: 3 stays a number and "Roadmap" a string.
    EXPECT_EQ(dump["onClick"][1]["arg"], 3.0);
    EXPECT_EQ(dump["onClick"][0]["arg"], "Roadmap");
}

TEST_F(Buttons, NotInteractableDoesNothing) {
    GameObject* o = world.createObject("B");
    o->addComponent<ClickProbe>();
    auto* b = o->addComponent<Button>();
    world.enterScene(o);
    // An empty target means the button's own object.
    b->addBinding("", "Ping");
    b->addListener([] { g_calls.push_back("listener"); });
    b->interactable = false;
    // While the button isn't interactable, a click runs neither the binding nor the listener.
    b->click();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(b->tint(), b->disabledColor);
    b->interactable = true;
    b->click();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe.Ping", "listener"}));
}

TEST_F(Buttons, MissingTargetsAndOperationsAreLoggedAndSkipped) {
    GameObject* target = world.createObject("Target");
    target->addComponent<ClickProbe>()->id = "t";
    GameObject* o = world.createObject("B");
    auto* b = o->addComponent<Button>();
    world.enterScene(target);
    world.enterScene(o);
    b->addBinding("Nobody", "Ping");
    b->addBinding("Target", "Fly");
    b->addBinding("Target", "Ping");
    // The two faulty bindings come first, so the Ping after them shows that a fault doesn't end
    // the click. Two clicks give two Pings but just one log line for each fault.
    b->click();
    b->click();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"t.Ping", "t.Ping"}));
    ASSERT_EQ(logged.size(), 2u) << "each fault is told once, not at every click";
    EXPECT_NE(logged[0].find("Nobody"), std::string::npos);
    EXPECT_NE(logged[1].find("Fly"), std::string::npos);
}

TEST_F(Buttons, ARemovedTargetIsSkipped) {
    world.context().scenes().addJson("ButtonRemovedTarget", nlohmann::json::parse(R"({"objects": [
        {"name": "Gone", "components": [{"type": "ClickProbe", "id": "gone"}]},
        {"name": "B", "components": [{"type": "Button", "onClick": [{"target": "Gone", "operation": "Ping"}]}]}
    ]})"));
    ASSERT_TRUE(world.loadSceneNow("ButtonRemovedTarget"));
    // The target existed when the scene was loaded and is destroyed afterwards. No frame runs
    // before the click, so the button must already treat it as gone, and log that once.
    world.destroy(world.find("Gone"));
    world.find("B")->getComponent<Button>()->click();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(Buttons, ListenerThatAddsAListenerDoesNotRunItThisClick) {
    GameObject* o = world.createObject("B");
    auto* b = o->addComponent<Button>();
    world.enterScene(o);
    // Adding from inside a listener changes the list while the click is going through it. The
    // click must keep to the listeners it started with, so "added" isn't run here.
    b->addListener([b] {
        g_calls.push_back("first");
        b->addListener([] { g_calls.push_back("added"); });
    });
    b->click();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first"}));
}
