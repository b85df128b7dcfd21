// The home cutscene on the simulated clock: its timetable, the walks, the frame and the return
// of control, and a scene that lacks its actor or markers.
#include <gtest/gtest.h>

#include <string>

#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "presentation/cutscene_manager.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Plays the cutscene on a simulated clock and compares what it does with the times expected of it.
// build() makes the actor, markers, cameras, interface, frame and label, hands references to them
// to a CutsceneManager and leaves its object inactive. Activating that object starts the script,
// so the tests choose the moment and measure from there. They then step the world by fixed frames
// and read the state of the objects the script acts on. The last test works without the manager
// and drives the frame's bars through their own animator.
constexpr float kDt = 0.02f;

// The pointers are null until build() has run, and world.clear() ends their use, so a test that
// clears the world must build again before it touches them.
struct Cutscene : ::testing::Test {
    test::TestWorld world;
    GameObject *actor = nullptr, *m0 = nullptr, *m1 = nullptr, *ui = nullptr, *camMain = nullptr,
               *camCut = nullptr, *frame = nullptr, *scene = nullptr;
    Animator *actorAnim = nullptr, *frameAnim = nullptr;
    Label* text = nullptr;
    CutsceneManager* cm = nullptr;

    // Every object is made whatever the arguments are; they decide only which references the
    // manager receives. With markers = 1 the list holds Marker0 alone, and Marker1 still stands in
    // the world.
    void build(int markers = 2, bool withActor = true) {
        actor = world.createObject("Actor");
        actor->transform.localScale = {0.1f, 0.1f};
        actorAnim = actor->addComponent<Animator>();
        // A controller that only holds the parameters, so no transition consumes them.
        actorAnim->controllerPath = "../tests/presentation/test_actor_animator.json";
        m0 = world.createObject("Marker0");
        m0->transform.localPosition = {3, 0};
        m1 = world.createObject("Marker1");
        m1->transform.localPosition = {1, 2};
        ui = world.createObject("PlayerUI");
        camMain = world.createObject("MainCam");
        camCut = world.createObject("CutCam");
        // The cutscene camera and the frame start inactive, while the interface and the main
        // camera start active. A later change in either direction can therefore be put down to the
        // script.
        camCut->setActive(false);
        frame = world.createObject("Kaszeta");
        frameAnim = frame->addComponent<Animator>();
        frameAnim->controllerPath = "animators/cinematic_frame.json";
        frame->setActive(false);
        GameObject* textObj = world.createObject("Text");
        text = textObj->addComponent<Label>();
        scene = world.createObject("Cutscene");
        // Inactive before it gets its component and enters the world, so entering does not start
        // the script.
        scene->setActive(false);
        cm = scene->addComponent<CutsceneManager>();
        if (withActor) cm->actors = {Ref<GameObject>(actor)};
        if (markers > 0) cm->markers.push_back(Ref<GameObject>(m0));
        if (markers > 1) cm->markers.push_back(Ref<GameObject>(m1));
        cm->playerUI = Ref<GameObject>(ui);
        cm->textField = Ref<Label>(text);
        cm->cameraMain = Ref<GameObject>(camMain);
        cm->cameraCutscene = Ref<GameObject>(camCut);
        cm->kaszeta = Ref<GameObject>(frame);
        for (GameObject* o : {actor, m0, m1, ui, camMain, camCut, frame, textObj, scene})
            world.enterScene(o);
    }
    // Runs until game time `t`, checking `each` after every frame.
    template <class F> void runUntil(double t, F each) {
        // `t` is an absolute game time, not a duration, which is why callers add their starting
        // time. The tolerance keeps a sum of many 0.02 steps that ends a hair below `t` from
        // costing an extra frame. The loop ends only if game time advances, so tests of a stopped
        // clock count frames instead.
        while (world.time.time < t - 1e-6) {
            world.runFrame(kDt);
            each(world.time.time);
        }
    }
    void runUntil(double t) {
        runUntil(t, [](double) {});
    }
};

} // namespace

TEST_F(Cutscene, PlaysItsTimetable) {
    build();
    world.runFrame(kDt);
    scene->setActive(true); // the trigger shows it; its first frame is the script's 0 s
    // Read before the first active frame, so that frame ends at t0 + 0.02. All the times below are
    // measured from here.
    double t0 = world.time.time;
    world.runFrame(kDt);
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_TRUE(camCut->activeSelf());
    EXPECT_TRUE(frame->activeSelf());

    auto at = [&](double t) { return t0 + t; };
    // Events are checked in pairs, one look before and one after. The trigger must be unset at
    // 1.08 and set at 1.14, a window of three frames, so an event that drifts early or late fails.
    runUntil(at(1.08));
    EXPECT_FALSE(actorAnim->getBool("HealTrigger"));
    runUntil(at(1.14));
    EXPECT_TRUE(actorAnim->getBool("HealTrigger"));
    runUntil(at(2.08));
    EXPECT_EQ(text->text, "");
    runUntil(at(2.14));
    EXPECT_EQ(text->text, " *siorb, siorb * ");
    // The text is absent at 2.08, present from 2.14 to 3.08 and gone at 3.14. It therefore stands
    // for between 0.94 and 1.06 s.
    runUntil(at(3.08));
    EXPECT_EQ(text->text, " *siorb, siorb * ");
    runUntil(at(3.14));
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(cm->isMoving);
    runUntil(at(3.24));
    EXPECT_TRUE(cm->isMoving);
    EXPECT_EQ(cm->ID, 0);
    EXPECT_FLOAT_EQ(actorAnim->getFloat("Speed"), 3.0f);
    // From (0,0) to marker 0 at (3,0) at 3 units a second: there after a second, facing right.
    runUntil(at(4.3));
    EXPECT_FALSE(cm->isMoving);
    EXPECT_NEAR(actor->position().x, 3.0f, 1e-5f) << "within the landing distance";
    EXPECT_EQ(actorAnim->getFloat("Speed"), 0.0f);
    EXPECT_FLOAT_EQ(actor->transform.localScale.x, 0.1f);
    runUntil(at(5.24));
    EXPECT_TRUE(cm->isMoving);
    EXPECT_EQ(cm->ID, 1);
    // The actor goes from x = 3 to x = 1. Only the sign of its horizontal scale turns; the size of
    // 0.1 must survive the turn.
    EXPECT_FLOAT_EQ(actor->transform.localScale.x, -0.1f) << "marker 1 lies to the left";
    runUntil(at(6.98));
    EXPECT_FALSE(actorAnim->getBool("atkTrigger"));
    EXPECT_EQ(text->text, "");
    runUntil(at(7.04));
    EXPECT_TRUE(actorAnim->getBool("atkTrigger"));
    EXPECT_EQ(text->text, " Take that n00b! ");
    // Seen at 7.04 but not at 6.98, and gone at 7.94 but not at 7.88, this text stands for between
    // 0.84 and 0.96 s.
    runUntil(at(7.88));
    EXPECT_EQ(text->text, " Take that n00b! ");
    runUntil(at(7.94));
    EXPECT_EQ(text->text, "");
    // The ending has two steps. The camera goes off and the frame is told to leave at about 10 s,
    // but the interface stays hidden for another 0.74 to 0.86 s.
    runUntil(at(9.98));
    EXPECT_TRUE(camCut->activeSelf());
    EXPECT_FALSE(frameAnim->getBool("OutTrig"));
    runUntil(at(10.04));
    EXPECT_FALSE(camCut->activeSelf());
    EXPECT_TRUE(frameAnim->getBool("OutTrig"));
    EXPECT_FALSE(ui->activeSelf());
    runUntil(at(10.78));
    EXPECT_FALSE(ui->activeSelf());
    runUntil(at(10.84));
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_TRUE(camMain->activeSelf());
}

// At a speed of 3 one frame covers 0.06 units, far more than the 0.001 to the marker. The walk is
// started by hand beside the script's own, whose first walk is still about three seconds away.
TEST_F(Cutscene, AWalkThatArrivesWithinAFrameEndsInThatFrame) {
    build();
    world.runFrame(kDt);
    m0->transform.localPosition = {0.001f, 0};
    scene->setActive(true);
    world.runFrame(kDt);
    cm->startSequence(cm->MoveMe(0.0f, 0, 3.0f, Ref<GameObject>(actor)));
    while (!cm->isMoving)
        world.runFrame(kDt); // a wait of 0 lasts until a later frame
    // A full step would overshoot, so the actor has to end on the marker itself, with its walking
    // speed back at 0 in the same frame.
    world.runFrame(kDt);
    EXPECT_FALSE(cm->isMoving);
    EXPECT_FLOAT_EQ(actor->position().x, 0.001f);
    EXPECT_EQ(actorAnim->getFloat("Speed"), 0.0f);
}

TEST_F(Cutscene, PausedTimeHoldsTheActorAndTheScript) {
    build();
    world.runFrame(kDt);
    scene->setActive(true);
    world.runFrame(kDt);
    // The first walk is under way by 3.24 s and over by 4.3 s, so this stops the clock in the
    // middle of it.
    runUntil(world.time.time + 3.5);
    ASSERT_TRUE(cm->isMoving);
    Vec2 where = actor->position();
    world.time.timeScale = 0.0f;
    // A hundred frames make 2 s of unscaled time, more than the walk has left. An actor moved by
    // unscaled time would have arrived by then.
    for (int i = 0; i < 100; ++i)
        world.runFrame(kDt);
    EXPECT_EQ(actor->position(), where);
    EXPECT_TRUE(cm->isMoving);
    EXPECT_FALSE(actorAnim->getBool("atkTrigger"));
}

TEST_F(Cutscene, WithoutAnActorOrTwoMarkersItLogsAndDoesNothing) {
    struct Case {
        int markers;
        bool actor;
    };
    // Each case breaks one condition: too few markers, no actor, no markers at all. The log
    // capture is made anew in each pass, so its count starts at zero.
    for (Case c : {Case{1, true}, Case{2, false}, Case{0, true}}) {
        test::LogCapture log;
        build(c.markers, c.actor);
        scene->setActive(true);
        // 600 frames make 12 s, longer than the whole timetable of 10.84 s, so a late step of the
        // script would show too.
        for (int i = 0; i < 600; ++i)
            world.runFrame(kDt);
        EXPECT_TRUE(ui->activeSelf());
        EXPECT_FALSE(camCut->activeSelf());
        EXPECT_FALSE(frame->activeSelf());
        EXPECT_EQ(actor->position(), (Vec2{0, 0}));
        // Exactly one line means the complaint is not repeated every frame. The assertion also
        // guards the indexing below.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("needs an actor and two markers"), std::string::npos);
        world.clear();
    }
}

// The frame slides by way of the animator: its state sets how much is shown, and that sets the
// bars' offsets. Fully shown, both offsets are 0. Fully hidden, each bar is moved by its own
// height of 90, the top one to -90 and the bottom one to 90, because y grows downwards.
TEST_F(Cutscene, TheFrameSlidesInAndOut) {
    GameObject* f = world.createObject("Frame");
    auto* anim = f->addComponent<Animator>();
    anim->controllerPath = "animators/cinematic_frame.json";
    auto bar = [&](const char* n) {
        auto* r = world.createObject(n, f)->addComponent<UiRect>();
        r->size = {1280, 90};
        return r;
    };
    UiRect* top = bar("Top");
    UiRect* bottom = bar("Bottom");
    auto* cf = f->addComponent<CinematicFrame>();
    cf->top = Ref<UiRect>(top);
    cf->bottom = Ref<UiRect>(bottom);
    world.enterScene(f);
    world.runFrame(kDt);
    EXPECT_LT(top->offset.y, -80.0f) << "starts off the screen";
    for (int i = 0; i < 30; ++i)
        world.runFrame(kDt);
    EXPECT_EQ(cf->shown(), 1.0f);
    EXPECT_EQ(top->offset.y, 0.0f);
    EXPECT_EQ(bottom->offset.y, 0.0f);
    anim->setBool("OutTrig", true);
    // 41 frames make 0.82 s, after which the bars must be exactly out and not merely close to it.
    for (int i = 0; i < 41; ++i)
        world.runFrame(kDt);
    EXPECT_EQ(cf->shown(), 0.0f);
    EXPECT_EQ(top->offset.y, -90.0f);
    EXPECT_EQ(bottom->offset.y, 90.0f);
}
