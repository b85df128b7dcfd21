// The frame order, the lifecycle callbacks, removal and references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {
// Records lifecycle callbacks as strings in one shared list and compares that list with the
// expected order, then checks removal, references, lookups and transforms. The recording component
// adds "<id>.<callback>" from each callback, and from a sequence that it starts in every update.
// Tests clear the list between phases, so each comparison covers one step only. The transform test
// at the end needs no callbacks and makes its own world.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
  public:
    const char* typeName() const override { return "Recorder"; }
    std::string id = "r";
    void awake() override { g_calls.push_back(id + ".awake"); }
    void onEnable() override { g_calls.push_back(id + ".enable"); }
    void start() override { g_calls.push_back(id + ".start"); }
    void fixedUpdate() override { g_calls.push_back(id + ".fixed"); }
    void update() override {
        g_calls.push_back(id + ".update");
        // The sequence waits one frame, so its mark turns up in the frame after the update that
        // started it. The first frame therefore has no ".seq" entry.
        startSequence(Marker());
    }
    void lateUpdate() override { g_calls.push_back(id + ".late"); }
    void onDisable() override { g_calls.push_back(id + ".disable"); }
    void onDestroy() override { g_calls.push_back(id + ".destroy"); }
    Seq Marker() {
        co_await nextFrame();
        g_calls.push_back(id + ".seq");
    }
};

class FrameOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list is global and would otherwise still hold the calls of the test before.
        g_calls.clear();
        log::setQuiet(true);
    }
    test::TestWorld world;
};
} // namespace

TEST_F(FrameOrder, CallbacksFollowTheDocumentedOrder) {
    auto* o = world.createObject("A");
    auto* r = o->addComponent<Recorder>();
    world.enterScene(o);
    // Entering the scene calls awake and onEnable at once; start waits for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.enable"}));
    g_calls.clear();

    // 0.02 s frame: exactly one physics step.
    world.runFrame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
    g_calls.clear();
    world.runFrame(0.02f);
    // The sequence started last frame resumes after this frame's update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.fixed", "r.update", "r.seq", "r.late"}));
    g_calls.clear();

    world.destroy(o);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.disable", "r.destroy"}));
    // The component can still be asked after destroy(), because its memory is not freed until a
    // later frame.
    EXPECT_FALSE(r->alive());
}

TEST_F(FrameOrder, NoPhysicsStepInAShortFrameAndCatchUpIsCapped) {
    auto* o = world.createObject("A");
    o->addComponent<Recorder>();
    world.enterScene(o);
    world.runFrame(0.01f);
    auto fixedCount = [] { return std::count(g_calls.begin(), g_calls.end(), "r.fixed"); };
    EXPECT_EQ(fixedCount(), 0);
    // The first 0.01 s is carried over, and together with this frame makes up one physics step of
    // 0.02 s.
    world.runFrame(0.01f);
    EXPECT_EQ(fixedCount(), 1);
    g_calls.clear();
    world.runFrame(5.0f); // a stall
    // 5 s would call for 250 steps of 0.02 s; the cap lets 8 run, so a stall can't cause a long
    // burst of physics.
    EXPECT_EQ(fixedCount(), 8);
}

TEST_F(FrameOrder, InactiveObjectsAwakeOnFirstActivation) {
    auto* parent = world.createObject("P");
    auto* child = world.createObject("C", parent);
    auto* r = child->addComponent<Recorder>();
    r->id = "c";
    parent->setActive(false);
    world.enterScene(parent);
    EXPECT_TRUE(g_calls.empty());
    // The child's own flag stays on; it is inactive only through its parent, and that alone holds
    // back its awake.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.enable"}));
    parent->setActive(false);
    EXPECT_EQ(g_calls.back(), "c.disable");
}

TEST_F(FrameOrder, RefsGoEmptyWhenTheTargetIsRemoved) {
    auto* parent = world.createObject("P");
    auto* child = world.createObject("C", parent);
    auto* r = child->addComponent<Recorder>();
    world.enterScene(parent);
    Ref<GameObject> refParent(parent), refChild(child);
    Ref<Recorder> refComp(r);
    // Removing the parent also removes the child and its component, so all three references go
    // empty before another frame runs.
    world.destroy(parent);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(world.find("C"), nullptr);
    world.runFrame(0.02f); // memory freed here; refs must stay empty, not dangle
    EXPECT_EQ(refComp.get(), nullptr);
}

TEST_F(FrameOrder, DelayedRemovalHappensOnGameTime) {
    auto* o = world.createObject("A");
    world.enterScene(o);
    Ref<GameObject> ref(o);
    world.destroy(o, 1.0f);
    // 59 frames make about 0.983 s, just short of the delay; the 60th brings it to 1 s.
    for (int i = 0; i < 59; ++i)
        world.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(ref);
    world.runFrame(1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

TEST_F(FrameOrder, FindByTagAndNameSeesOnlyActiveObjects) {
    auto* a = world.createObject("Hero");
    a->tag = "Player";
    auto* b = world.createObject("Wolf");
    b->tag = "Enemy";
    auto* c = world.createObject("Wolf2");
    c->tag = "Enemy";
    world.enterScene(a);
    world.enterScene(b);
    world.enterScene(c);
    EXPECT_EQ(world.findWithTag("Player"), a);
    EXPECT_EQ(world.findAllWithTag("Enemy").size(), 2u);
    c->setActive(false);
    EXPECT_EQ(world.findAllWithTag("Enemy").size(), 1u);
    // find() skips the hidden object, which stays in the world and can be had through
    // findIncludingInactive().
    EXPECT_EQ(world.find("Wolf2"), nullptr);
    EXPECT_EQ(world.findIncludingInactive("Wolf2"), c);
}

TEST(Transform, ChildFollowsParentScaleAndPosition) {
    test::TestWorld world;
    auto* p = world.createObject("P");
    p->transform.localPosition = {2, 3};
    p->transform.localScale = {-1, 1};
    auto* c = world.createObject("C", p);
    c->transform.localPosition = {1, 0};
    // The parent's scale mirrors x: 2 + (-1 * 1) = 1, while y stays 3 + 0 = 3.
    EXPECT_EQ(c->position(), (Vec2{1, 3}));
    // Sets the world position, so the parent's offset and mirroring have to be undone: the local
    // position that lands on the origin is {2, -3}.
    c->setPosition({0, 0});
    EXPECT_EQ(c->position(), (Vec2{0, 0}));
    EXPECT_EQ(c->lossyScale(), (Vec2{-1, 1}));
}
