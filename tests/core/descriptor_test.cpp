// Component descriptors: what a type lists, how a scene entry is read through it, and how its
// links are filled and checked once the tree exists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// The simplest component to link to and to call: lit counts the calls, so a test sees not just
// that Light ran but how often.
class Beacon : public Behaviour {
    SEVEN_COMPONENT(Beacon)
  public:
    int lit = 0;
    void Light() { ++lit; }
};
SEVEN_DESCRIBE(Beacon) {
    d.op("Light", &Beacon::Light, "lights the beacon once");
}
SEVEN_REGISTER_COMPONENT(Beacon);

// Scene files may give a gait by name, and the list passed to names() below is matched by
// position. The enumerators therefore have to stay at 0, 1, 2 in the same order as that list.
enum class Gait { Walk, Trot, Gallop };

// Carries one field for each way a value or link is read: number, enum, link found by type,
// required link, plain link and scene name. heardLast is left out of the description, so scene
// files cannot set it and it does not count among the listed fields.
class Rider : public Behaviour {
    SEVEN_COMPONENT(Rider)
  public:
    float speed = 2.5f;
    Gait gait = Gait::Walk;
    Ref<Beacon> beacon; // found by type when not named
    Ref<Beacon> signal; // must be named
    Ref<GameObject> mount;
    std::string heardLast;
    std::string home; // a scene name
    void Hear(const std::string& s) { heardLast = s; }
    void Spur(float by) { speed += by; }
};
SEVEN_DESCRIBE(Rider) {
    d.field("speed", &Rider::speed, "units per second");
    d.field("gait", &Rider::gait).names({"Walk", "Trot", "Gallop"});
    // When the scene entry leaves this link out, it is filled with a component of the right type
    // found in the scene.
    d.field("beacon", &Rider::beacon, "the beacon to ride to").byType();
    // A required link that is still empty after linking is reported, but the object is built all
    // the same.
    d.field("signal", &Rider::signal, "the beacon that calls the rider").required();
    d.field("mount", &Rider::mount);
    d.field("home", &Rider::home).sceneName();
    // No argument kind is stated here; it follows from the method's parameter. A string gives
    // Text, the float of Spur gives Number, and the empty list of Light gives None.
    d.op("Hear", &Rider::Hear);
    d.op("Spur", &Rider::Spur);
}
SEVEN_REGISTER_COMPONENT(Rider);

// Collects the warnings logged while a scene is built, so that tests can check both their wording
// and their number.
class Descriptors : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        // The capture holds this fixture's address, so TearDown has to remove it before the
        // fixture goes. Members are destroyed in reverse order, warnings before world, and
        // anything the world logged while going would otherwise land in a dead vector. Each
        // message is copied into a string, as a view need not outlive the call.
        log::setCapture([this](std::string_view m, bool warn) {
            if (warn) warnings.emplace_back(m);
        });
    }
    void TearDown() override { log::setCapture(nullptr); }
    bool warned(const std::string& part) const {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
    // The last argument names the source of the description and comes back as the "scenes/Test: "
    // prefix of each warning.
    void build(const char* scene) { buildSceneObjects(world, nlohmann::json::parse(scene), "scenes/Test"); }
    test::TestWorld world;
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(Descriptors, ListTheFieldsWithTypesDefaultsAndDocsAndTheOperationsWithTheirArguments) {
    const ComponentDescriptor* d = ComponentRegistry::find("Rider");
    ASSERT_NE(d, nullptr);
    // The six are speed, gait, beacon, signal, mount and home.
    ASSERT_EQ(d->fields.size(), 6u);
    EXPECT_TRUE(d->field("home")->sceneName);
    const FieldDesc* speed = d->field("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->type, "float");
    // The default is the member's own initializer, 2.5f, written out as text.
    EXPECT_EQ(speed->defaultValue, "2.5");
    EXPECT_EQ(speed->doc, "units per second");
    EXPECT_EQ(d->field("gait")->enumNames, (std::vector<std::string>{"Walk", "Trot", "Gallop"}));
    EXPECT_EQ(d->field("beacon")->type, "Ref<Beacon>");
    EXPECT_EQ(d->field("beacon")->linkTarget, "Beacon");
    EXPECT_TRUE(d->field("signal")->required);
    EXPECT_EQ(d->field("mount")->linkTarget, "GameObject");
    EXPECT_EQ(d->op("Hear")->arg, ArgType::Text);
    EXPECT_EQ(d->op("Spur")->arg, ArgType::Number);
    EXPECT_EQ(ComponentRegistry::find("Beacon")->op("Light")->arg, ArgType::None);
}

// Walks the whole registry, not just the two components above, so any component linked into this
// test program that describes an enum field without calling names() fails here with its type and
// field in the message.
TEST_F(Descriptors, EveryRegisteredEnumFieldNamesItsValues) {
    for (const auto& name : ComponentRegistry::names()) {
        const ComponentDescriptor* d = ComponentRegistry::find(name);
        for (const auto& f : d->fields)
            if (f.type == "enum") {
                EXPECT_FALSE(f.enumNames.empty()) << name << "." << f.name;
            }
    }
}

TEST_F(Descriptors, OperationsAreCalledThroughTheDescriptor) {
    GameObject* o = world.createObject("Post");
    auto* rider = o->addComponent<Rider>();
    auto* beacon = o->addComponent<Beacon>();
    // The caller names only the operation. The object carries both components, and the call
    // reaches whichever of them describes that name, here the Beacon and in the next two lines the
    // Rider.
    EXPECT_TRUE(invokeOnObject(*o, "Light", OpArg::none()));
    EXPECT_TRUE(invokeOnObject(*o, "Hear", OpArg::str("horn")));
    EXPECT_TRUE(invokeOnObject(*o, "Spur", OpArg::num(1.5)));
    EXPECT_FALSE(invokeOnObject(*o, "Dance", OpArg::none()));
    EXPECT_EQ(beacon->lit, 1);
    EXPECT_EQ(rider->heardLast, "horn");
    // The default 2.5 plus the 1.5 passed to Spur.
    EXPECT_FLOAT_EQ(rider->speed, 4.0f);
}

TEST_F(Descriptors, SceneEntriesAreReadWithEveryFaultNamed) {
    // Tower is the only object with a Beacon, so it is the one a link by type can find. Knight
    // carries four faults' worth of warnings and Squire three, and the scene is still built in
    // full.
    build(R"({"objects": [
        {"name": "Tower", "components": [{"type": "Beacon"}]},
        {"name": "Stone"},
        {"name": "Knight", "components": [{"type": "Rider", "sped": 4, "gait": "Gallop", "signal": "Stone",
                                           "mount": "Nowhere"}]},
        {"name": "Squire", "components": [{"type": "Rider", "gait": 7, "signal": "Tower", "speed": "fast",
                                           "home": "Camelot"}]}
    ]})");
    auto* knight = world.find("Knight")->getComponent<Rider>();
    auto* squire = world.find("Squire")->getComponent<Rider>();
    Beacon* tower = world.find("Tower")->getComponent<Beacon>();
    EXPECT_EQ(knight->gait, Gait::Gallop);
    EXPECT_EQ(knight->beacon.get(), tower) << "an empty link found by type";
    EXPECT_EQ(squire->signal.get(), tower);
    EXPECT_FLOAT_EQ(squire->speed, 2.5f) << "a wrong type keeps the default";

    EXPECT_TRUE(warned("scenes/Test: 'Knight' Rider.sped: unknown field (did you mean \"speed\"?)"));
    EXPECT_TRUE(warned("scenes/Test: 'Knight' Rider.signal: \"Stone\" has no Beacon component"));
    // One wrong name gives two warnings: "Stone" exists but has no Beacon, so the link stays
    // empty, and then the check for required links finds it empty.
    EXPECT_TRUE(warned("scenes/Test: 'Knight' Rider.signal: the required link to a Beacon is empty"));
    EXPECT_TRUE(warned("scenes/Test: 'Knight' Rider.mount: no object named \"Nowhere\""));
    EXPECT_TRUE(
        warned("scenes/Test: 'Squire' Rider.gait: value 7 is out of range (0..2: Walk, Trot, Gallop)"));
    EXPECT_TRUE(warned("scenes/Test: 'Squire' Rider.speed: expected a number, found string"));
    EXPECT_TRUE(
        warned("scenes/Test: 'Squire' Rider.home: names the scene \"Camelot\", which is not registered"));
    // The exact count shows that nothing else is reported: Squire's missing mount and Knight's
    // missing home are optional and pass in silence.
    EXPECT_EQ(warnings.size(), 7u);
}

TEST_F(Descriptors, ButtonOperationsAreCheckedAgainstTheTargetWhenTheSceneIsBuilt) {
    // Tower's Rider names its own object as signal, which meets the required link and keeps that
    // warning out of the count. The first three clicks are faulty and the last two are right;
    // SetActive is accepted although neither Beacon nor Rider describes it.
    build(R"({"objects": [
        {"name": "Tower", "components": [{"type": "Beacon"}, {"type": "Rider", "signal": "Tower"}]},
        {"name": "Panel", "components": [{"type": "Button", "onClick": [
            {"target": "Tower", "operation": "Ligth"},
            {"target": "Tower", "operation": "Hear"},
            {"target": "Tower", "operation": "Spur", "arg": "hard"},
            {"target": "Tower", "operation": "Light"},
            {"target": "Tower", "operation": "SetActive", "arg": false}
        ]}]}
    ]})");
    // No button is pressed in this test, so the warnings come from building the scene alone. The
    // number in brackets is the entry's place in onClick, counted from 0.
    EXPECT_TRUE(
        warned("scenes/Test: 'Panel' Button.onClick[0]: 'Tower' has no operation \"Ligth\" (did you mean "
               "\"Light\"?)"));
    EXPECT_TRUE(warned("'Panel' Button.onClick[1]: \"Hear\" takes a text \"arg\""));
    EXPECT_TRUE(warned("'Panel' Button.onClick[2]: \"Spur\" takes a number or bool \"arg\""));
    EXPECT_EQ(warnings.size(), 3u);
}
