// The player's touch layout: placements laid over the scene's places, kept on the screen at
// every size, and the editor that drags, sizes, resets and saves them.
#include <gtest/gtest.h>

#include <optional>

#include "data/settings.h"
#include "engine/core/context.h"
#include "engine/input/input_system.h"
#include "engine/ui/on_screen_button.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "presentation/touch_layout.h"
#include "presentation/touch_layout_editor.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {
// The heads-up display's controls as the scene puts them: the stick bottom left, the attack
// and dash buttons bottom right; and an editor over them.
struct Hud {
    // Declared before the world so that it is destroyed after it and still catches what the world
    // logs while closing down.
    test::LogCapture log;
    test::TestWorld world;
    GameObject* holder = nullptr;
    TouchLayout* layout = nullptr;
    UiRect *stick = nullptr, *fire = nullptr, *dash = nullptr;
    GameObject* editorObj = nullptr;
    TouchLayoutEditor* editor = nullptr;

    explicit Hud(Vec2 screen = {1280, 720}) {
        // The active settings are shared by the whole process. Without this reset, a placement
        // left by an earlier test would move the controls here.
        activeSettings() = Settings{};
        world.context().screen.size = screen;
        holder = world.createObject("TouchControls");
        auto* all = holder->addComponent<UiRect>();
        all->anchor = all->pivot = {0, 0};
        all->size = {0, 0};
        all->stretch = true;
        layout = holder->addComponent<TouchLayout>();
        // Anchor and pivot are the same corner and y grows downwards, so the offset is the gap to
        // that corner: the stick sits 48 in from the left and 40 up from the bottom. On a 1280 by
        // 720 screen it covers x 48 to 268 and y 460 to 680.
        stick = control("Joystick", {0, 1}, {48, -40}, {220, 220});
        stick->gameObject().addComponent<OnScreenStick>();
        fire = control("FireButton", {1, 1}, {-48, -40}, {184, 184});
        fire->gameObject().addComponent<OnScreenButton>();
        dash = control("DashButton", {1, 1}, {-250, -46}, {124, 124});
        dash->gameObject().addComponent<OnScreenButton>();
        world.enterScene(holder);
        editorObj = world.createObject("LayoutPanel");
        auto* pr = editorObj->addComponent<UiRect>();
        pr->stretch = true;
        pr->size = {0, 0};
        pr->fullScreen = true;
        editor = editorObj->addComponent<TouchLayoutEditor>();
        // The editor enters the scene closed. Tests open it with setActive(true), which is the
        // moment it takes over the controls.
        editorObj->setActive(false);
        world.enterScene(editorObj);
        // One frame settles the layout before a test reads a rectangle.
        frame();
    }
    UiRect* control(const char* name, Vec2 corner, Vec2 offset, Vec2 size) {
        auto* r = world.createObject(name, holder)->addComponent<UiRect>();
        r->anchor = r->pivot = corner;
        r->offset = offset;
        r->size = size;
        // Applies on portrait screens only; a landscape test sees the plain size.
        r->portraitScale = 1.35f;
        return r;
    }
    void frame() { world.runFrame(1.0f / 60.0f); }
    // Reads the file again and leaves the active settings alone, so a test can tell a change that
    // is merely live from one that has been saved.
    Settings saved() { return loadSettings(world.context()); }
    // Handles are children of the editor named after their control. The result is null when the
    // editor has no such handle.
    GameObject* handle(const char* control) { return editorObj->findChild(std::string("Handle") + control); }
    Rect safe() { return UiRect::safeScreen(world); }
};

// Allows a hundredth of a pixel, since controls pushed against an edge may miss it by float
// rounding.
bool inside(const Rect& r, const Rect& area) {
    return r.min.x >= area.min.x - 0.01f && r.min.y >= area.min.y - 0.01f &&
           r.max().x <= area.max().x + 0.01f && r.max().y <= area.max().y + 0.01f;
}
} // namespace

TEST(TouchLayoutPlacement, APlacementPutsTheControlByItsEdgeAndResetPutsItBack) {
    Hud hud;
    Rect authored = hud.fire->screenRect();
    // Measured from the bottom-left corner of the safe area, one and a half times the size.
    activeSettings().touchLayout["FireButton"] = {{0, 1}, {200, -150}, 1.5f};
    // The settings were changed behind the layout's back, so it has to be told to read them.
    hud.layout->Apply();
    Rect r = hud.fire->screenRect();
    // A placement's offset leads to the control's centre, unlike the scene's offset, which leads
    // to its corner. From the bottom-left corner (0, 720) the offset (200, -150) gives (200, 570),
    // and 184 times 1.5 gives a width of 276.
    EXPECT_NEAR(r.center().x, 200.0f, 0.01f);
    EXPECT_NEAR(r.center().y, 570.0f, 0.01f);
    EXPECT_NEAR(r.size.x, 276.0f, 0.01f);
    Rect dash = hud.dash->screenRect();
    EXPECT_EQ(dash.min, (Vec2{1280 - 250 - 124, 720 - 46 - 124})) << "no placement: as the scene put it";
    hud.editorObj->setActive(true);
    hud.editor->ResetLayout();
    EXPECT_EQ(hud.fire->screenRect().min, authored.min);
    EXPECT_EQ(hud.fire->screenRect().size, authored.size);
    EXPECT_TRUE(hud.saved().touchLayout.empty()) << "the reset is saved";
}

TEST(TouchLayoutPlacement, PlacementsAreMeasuredFromTheNearestEdges) {
    struct Case {
        Vec2 centre, anchor;
    };
    // A safe area that does not start at zero, so an anchor measured from the screen instead would
    // be caught. It runs from x 80 to 1520 and y 0 to 680, with its middle at (800, 340).
    Rect area{{80, 0}, {1440, 680}};
    for (Case c : {Case{{200, 600}, {0, 1}}, Case{{1400, 100}, {1, 0}}, Case{{800, 340}, {0.5f, 0.5f}},
                   Case{{1300, 650}, {1, 1}}}) {
        TouchPlacement p = TouchLayout::placementAt(area, c.centre, 1.0f, 1.2f);
        EXPECT_EQ(p.anchor, c.anchor) << c.centre.x << "," << c.centre.y;
        // Works the centre back from the anchor. For (1400, 100) the anchor is the top right
        // corner at (1520, 0), so the offset must be (-120, 100).
        Vec2 at{area.min.x + area.size.x * p.anchor.x, area.min.y + area.size.y * p.anchor.y};
        EXPECT_EQ(at + p.offset, c.centre);
        EXPECT_EQ(p.scale, 1.2f);
    }
}

TEST(TouchLayoutPlacement, ALayoutMadeOnAWideScreenStaysOnNarrowAndPortraitScreens) {
    // Made at 20:9 with notch margins: the attack button dragged far left of the middle, the
    // dash button to the top right corner, both large.
    Hud hud({1600, 720});
    // The margins are left, top, right and bottom. On this screen they leave x 80 to 1520 and y 0
    // to 680.
    hud.world.context().screen.safeArea = {80, 0, 80, 40};
    hud.frame();
    hud.editorObj->setActive(true);
    hud.frame();
    ASSERT_TRUE(hud.editor->moveTo("FireButton", {520, 560}));
    // At its plain size of 124 the button reaches x 1512 and y 18 here, barely inside the area.
    // Growing it about this centre would push it over the edge, so the steps below also test that
    // it is kept in.
    ASSERT_TRUE(hud.editor->moveTo("DashButton", {1450, 80}));
    hud.editor->choose("DashButton");
    for (int i = 0; i < 6; ++i)
        hud.editor->Bigger();
    hud.editor->save();
    // Kept as the reference: after all the screen changes below, the file must still equal it.
    Settings made = hud.saved();
    EXPECT_EQ(made.touchLayout.at("DashButton").anchor, (Vec2{1, 0})) << "kept by the top right corner";

    struct Size {
        Vec2 screen;
        Insets safe;
    };
    // A 16:9 screen, a 4:3 one, a tall portrait one with margins at top and bottom, and finally
    // the screen the layout was made on.
    for (Size s : {Size{{1280, 720}, {}}, Size{{960, 720}, {}}, Size{{960, 2133}, {0, 80, 0, 40}},
                   Size{{1600, 720}, {80, 0, 80, 40}}}) {
        SCOPED_TRACE(std::to_string(int(s.screen.x)) + "x" + std::to_string(int(s.screen.y)));
        hud.world.context().screen.size = s.screen;
        hud.world.context().screen.safeArea = s.safe;
        hud.frame(); // the layout sees the new screen by itself
        Rect area = hud.safe();
        for (UiRect* r : {hud.stick, hud.fire, hud.dash})
            EXPECT_TRUE(inside(r->screenRect(), area)) << r->gameObject().name;
        Rect dash = hud.dash->screenRect();
        // Being inside the area is not enough. A control measured from the left would also be
        // inside after being pushed in, so its distance to its own corner is checked as well.
        EXPECT_LT(area.max().x - dash.max().x, 120.0f) << "still by the right edge";
        EXPECT_LT(dash.min.y - area.min.y, 120.0f) << "still by the top";
    }
    EXPECT_EQ(hud.saved(), made) << "keeping controls on a small screen does not change the file";
}

TEST(TouchLayoutPlacement, AnOffScreenPlacementIsPulledBackWhenTheScreenShrinks) {
    Hud hud({1680, 720});
    // A placement from a wide screen, measured from the left edge, past a 4:3 screen's width.
    activeSettings().touchLayout["FireButton"] = {{0, 1}, {1500, -100}, 1.0f};
    hud.layout->Apply();
    EXPECT_NEAR(hud.fire->screenRect().center().x, 1500.0f, 0.01f);
    hud.world.context().screen.size = {960, 720};
    hud.frame();
    Rect r = hud.fire->screenRect();
    // The button is 184 wide, so its centre is held at 868 instead of 1500. The height needs no
    // correction and stays at 720 - 100 = 620.
    EXPECT_NEAR(r.max().x, 960.0f, 0.01f) << "pushed in to the right edge";
    EXPECT_NEAR(r.center().y, 620.0f, 0.01f);
    hud.world.context().screen.size = {1680, 720};
    hud.frame();
    // Pushing in affects what is shown, not the stored placement. If the corrected position were
    // written back, the control would stay at 868 on the wide screen.
    EXPECT_NEAR(hud.fire->screenRect().center().x, 1500.0f, 0.01f) << "back where it was placed";
}

TEST(TouchLayoutEditor, DraggingAControlMovesItAndSavesWhereItWasDropped) {
    Hud hud;
    hud.editorObj->setActive(true);
    hud.frame();
    ASSERT_NE(hud.handle("FireButton"), nullptr);
    EXPECT_TRUE(hud.fire->gameObject().getComponent<OnScreenButton>()->shown())
        << "shown to be placed even without touch input";
    UiInput ui;
    // The button's centre is (1140, 588), so the grab is at (1160, 598). That offset of (20, 10)
    // has to be kept for the whole drag: dropping the pointer at (700, 330) puts the centre at
    // (680, 320).
    Vec2 from = hud.fire->screenRect().center() + Vec2{20, 10}; // grabbed off its middle
    ASSERT_TRUE(ui.pointerDown(hud.world, from));
    // A first short move starts the drag, and the next one carries the control to its place.
    ui.pointerMove(hud.world, from + Vec2{-30, -20});
    ui.pointerMove(hud.world, {700, 330});
    EXPECT_TRUE(hud.saved().touchLayout.empty()) << "saved when dropped, not on every move";
    ui.pointerUp(hud.world, {700, 330});
    hud.frame();
    Rect r = hud.fire->screenRect();
    EXPECT_NEAR(r.center().x, 680.0f, 0.01f) << "the grabbed point stays under the pointer";
    EXPECT_NEAR(r.center().y, 320.0f, 0.01f);
    EXPECT_EQ(hud.editor->chosen(), "FireButton");
    Settings s = hud.saved();
    ASSERT_EQ(s.touchLayout.count("FireButton"), 1u);
    // Dropped near the middle of the screen, the control is now measured from the centre and no
    // longer from the bottom right corner it came from.
    EXPECT_EQ(s.touchLayout.at("FireButton").anchor, (Vec2{0.5f, 0.5f}));
    Rect handle = UiRect::rectOf(*hud.handle("FireButton"));
    EXPECT_EQ(handle.min, r.min) << "the handle follows its control";

    // Dropped past the edge of the screen: it stays on it, and the file says where it shows.
    Vec2 at = hud.fire->screenRect().center();
    ASSERT_TRUE(ui.pointerDown(hud.world, at));
    ui.pointerMove(hud.world, at + Vec2{40, 0});
    ui.pointerMove(hud.world, {1400, 900});
    ui.pointerUp(hud.world, {1400, 900});
    EXPECT_TRUE(inside(hud.fire->screenRect(), hud.safe()));
    // Replaces the live settings with what was saved, so the rectangle below comes from the file
    // and not from what the drag left in memory.
    activeSettings() = hud.saved();
    hud.layout->Apply();
    // The drop at (1400, 900) lies past both edges, so the control ends flush with the bottom
    // right corner.
    EXPECT_EQ(hud.fire->screenRect().max(), (Vec2{1280, 720}));
}

TEST(TouchLayoutEditor, SizeStaysBetweenTheSmallestAndLargestAndFitsTheScreen) {
    Hud hud;
    hud.editorObj->setActive(true);
    hud.frame();
    hud.editor->choose("DashButton");
    // More steps than the range needs, so the loop ends against the limit and the extra presses
    // must change nothing.
    for (int i = 0; i < 30; ++i)
        hud.editor->Bigger();
    EXPECT_FLOAT_EQ(hud.layout->scaleOf("DashButton"), kTouchScaleMax);
    EXPECT_TRUE(inside(hud.dash->screenRect(), hud.safe()));
    for (int i = 0; i < 30; ++i)
        hud.editor->Smaller();
    EXPECT_FLOAT_EQ(hud.layout->scaleOf("DashButton"), kTouchScaleMin);
    EXPECT_NEAR(hud.dash->screenRect().size.x, 124.0f * kTouchScaleMin, 0.01f);
    // The test makes no save() call, so the size buttons must write the file themselves.
    EXPECT_FLOAT_EQ(hud.saved().touchLayout.at("DashButton").scale, kTouchScaleMin);
    // The stick at twice its size would not fit a short screen: it stops where it fits.
    hud.world.context().screen.size = {960, 400};
    hud.frame();
    hud.editor->choose("Joystick");
    for (int i = 0; i < 30; ++i)
        hud.editor->Bigger();
    // The stick is 220 high, so on a 400 high screen it can grow to about 1.82 times its size.
    // Here the screen sets the limit before the largest scale does.
    EXPECT_LE(hud.stick->screenRect().size.y, 400.0f + 0.01f);
    EXPECT_LT(hud.layout->scaleOf("Joystick"), kTouchScaleMax);
}

TEST(TouchLayoutEditor, APadPicksAControlUpMovesItAndPutsItDown) {
    Hud hud;
    hud.editorObj->setActive(true);
    hud.frame();
    Vec2 before = hud.dash->screenRect().center();
    // The same call picks a control up and puts it down, so its effect depends on whether the
    // control is being carried.
    hud.editor->pick("DashButton"); // Submit on its focused handle
    EXPECT_TRUE(hud.editor->carrying());
    hud.editor->nudge({-1, 0});
    hud.editor->nudge({-1, 0});
    hud.editor->nudge({0, -1});
    // The steps so far are live only. Putting the control down is what saves them.
    EXPECT_TRUE(hud.saved().touchLayout.empty());
    hud.editor->pick("DashButton"); // Submit again puts it down
    EXPECT_FALSE(hud.editor->carrying());
    Vec2 after = hud.dash->screenRect().center();
    EXPECT_NEAR(after.x, before.x - 2 * hud.editor->nudgeStep, 0.01f);
    // Up is negative y, so one step up makes the centre's y smaller.
    EXPECT_NEAR(after.y, before.y - hud.editor->nudgeStep, 0.01f);
    EXPECT_EQ(hud.saved().touchLayout.count("DashButton"), 1u);
    hud.editor->nudge({1, 0});
    EXPECT_NEAR(hud.dash->screenRect().center().x, after.x, 0.01f) << "put down, the arrows leave it";
}

TEST(TouchLayoutEditor, ControlsTakeNoFingersWhileEditedAndGoBackAfter) {
    Hud hud;
    auto* fire = hud.fire->gameObject().getComponent<OnScreenButton>();
    // Gives the button a control to drive, as it would have in the game.
    fire->controlPath = "<Gamepad>/rightTrigger";
    auto& in = hud.world.context().input();
    Vec2 at = hud.fire->screenRect().center();
    // One frame with a finger on or off the button. Touch positions are fractions of the screen,
    // so the centre (1140, 588) is sent as about (0.891, 0.817). The values are set before the
    // input frame begins so that the world sees them in the same call.
    auto tap = [&](bool down) {
        in.setControlValue("<Touchscreen>/touch1/position", Vec2{at.x / 1280.0f, at.y / 720.0f});
        in.setControlValue("<Touchscreen>/touch1/press", down ? 1.0f : 0.0f);
        in.beginFrame();
        hud.world.runFrame(1.0f / 60.0f);
    };
    hud.editorObj->setActive(true);
    hud.frame();
    EXPECT_TRUE(fire->shown());
    tap(true);
    EXPECT_FALSE(fire->held()) << "a finger on it while it is edited presses nothing";
    // The finger is lifted before the editor closes and stays up for a frame after it, so the
    // press that follows is a new one and not a hold carried over from editing.
    tap(false);
    hud.editorObj->setActive(false);
    tap(false);
    // The editor turns preview on to show the button without touch input. Left on, it would keep
    // the button from acting as one.
    EXPECT_FALSE(fire->preview);
    tap(true);
    EXPECT_TRUE(fire->held()) << "after the editor it is a button again";
    EXPECT_EQ(hud.handle("FireButton"), nullptr) << "the handles go with the editor";
}

TEST(TouchLayoutPlacement, SceneControlsDrawInWhenANarrowSafeAreaWouldMakeThemOverlap) {
    // A portrait phone with side margins: at the scene's portrait size the dash button would
    // lie on the stick.
    Hud hud({960, 2133});
    // Side margins leave x 80 to 880. At 1.35 times their size the stick would end at about x 442
    // and the dash button begin at about x 375, an overlap of some 67 pixels. Over the full 960
    // they would end and begin at about 362 and 455.
    hud.world.context().screen.safeArea = {80, 0, 80, 40};
    hud.frame();
    Rect stick = hud.stick->screenRect(), dash = hud.dash->screenRect(), fire = hud.fire->screenRect();
    EXPECT_LE(stick.max().x, dash.min.x) << "apart";
    EXPECT_GT(stick.size.x, 220.0f) << "still larger than on a landscape screen";
    // The gap to the corner and the size must shrink together. The 1.35 cancels out, leaving a gap
    // of 48 times the stick's width over 220.
    EXPECT_NEAR(stick.min.x - 80.0f, 48.0f * 1.35f * stick.size.x / (220.0f * 1.35f), 0.01f)
        << "drawn in towards its corner by the same factor";
    EXPECT_NEAR(880.0f - fire.max().x, 48.0f * fire.size.x / 184.0f, 0.01f);
    // Wide enough again: the scene's places and sizes come back.
    hud.world.context().screen.safeArea = {};
    hud.frame();
    EXPECT_NEAR(hud.stick->screenRect().size.x, 220.0f * 1.35f, 0.01f);
}

TEST(TouchLayoutEditor, ItsBarMovesOffTheControlsSoEachCanBeGrabbed) {
    Hud hud({960, 720});
    // The bar in the middle of the screen, and the dash button put right there.
    GameObject* bar = hud.world.createObject("Bar", hud.editorObj);
    auto* br = bar->addComponent<UiRect>();
    // At the middle of a 960 by 720 screen this covers x 160 to 800 and y 274 to 446. The dash
    // button, 124 wide at the same centre, lies wholly under it.
    br->size = {640, 172};
    hud.world.enterScene(bar);
    activeSettings().touchLayout["DashButton"] = {{0.5f, 0.5f}, {0, 0}, 1.0f};
    hud.layout->Apply();
    hud.editorObj->setActive(true);
    hud.frame();
    Rect b = br->screenRect();
    for (UiRect* r : {hud.stick, hud.fire, hud.dash}) {
        Rect c = r->screenRect();
        // Strict comparisons, so a bar that just touches a control's edge does not count as
        // covering it.
        bool overlap =
            b.min.x < c.max().x && c.min.x < b.max().x && b.min.y < c.max().y && c.min.y < b.max().y;
        EXPECT_FALSE(overlap) << r->gameObject().name;
    }
    // Moving clear of the controls must not take the bar off the screen.
    EXPECT_TRUE(inside(b, UiRect::screen(hud.world)));
}

// Two fingers through the touch screen, the first also fed to the interface as the game feeds
// it: a pinch on a control sizes it by the change of the fingers' distance, clamped as - and +
// are, moves nothing, picks nothing and is saved when a finger lifts; a pinch off the controls
// sizes the one chosen before.
TEST(TouchLayoutEditor, APinchSizesTheControlWithinTheLimitsAndSavesWhenAFingerLifts) {
    Hud hud;
    auto& in = hud.world.context().input();
    UiInput ui;
    bool wasDown[2] = {false, false};
    // Plays one frame with each finger at a point, or lifted when it has none. Both go to the
    // touch screen, but the interface gets the first alone, so the editor can learn of the second
    // only through the input system. The previous state of the first finger decides whether the
    // interface sees a press, a move or a release.
    auto fingers = [&](std::optional<Vec2> f0, std::optional<Vec2> f1) {
        std::optional<Vec2> f[2] = {f0, f1};
        for (int i = 0; i < 2; ++i) {
            std::string base = "<Touchscreen>/touch" + std::to_string(i) + "/";
            if (f[i]) in.setControlValue(base + "position", Vec2{f[i]->x / 1280.0f, f[i]->y / 720.0f});
            in.setControlValue(base + "press", f[i] ? 1.0f : 0.0f);
        }
        in.beginFrame();
        if (f0 && !wasDown[0])
            ui.pointerDown(hud.world, *f0);
        else if (f0)
            ui.pointerMove(hud.world, *f0);
        else if (wasDown[0])
            ui.pointerUp(hud.world, hud.dash->screenRect().center());
        wasDown[0] = f0.has_value();
        wasDown[1] = f1.has_value();
        hud.world.runFrame(1.0f / 60.0f);
    };
    hud.editorObj->setActive(true);
    hud.frame();
    // The stick is chosen when the editor opens, so the change to the dash button below must come
    // from the pinch.
    ASSERT_EQ(hud.editor->chosen(), "Joystick");
    Vec2 centre = hud.dash->screenRect().center();
    fingers(centre, std::nullopt);
    EXPECT_EQ(hud.layout->scaleOf("DashButton"), 1.0f) << "one finger does not size";
    // The fingers start 100 pixels apart. Later sizes are measured against this distance.
    fingers(centre, centre - Vec2{100, 0});
    EXPECT_EQ(hud.editor->chosen(), "DashButton") << "the control under a finger is pinched";
    // Spread to 150 px while the first finger slides far enough to begin a drag.
    fingers(centre + Vec2{12, 0}, centre - Vec2{138, 0});
    // The fingers are now 12 + 138 = 150 pixels apart, one and a half times the start, and 124
    // times 1.5 is 186.
    EXPECT_NEAR(hud.layout->scaleOf("DashButton"), 1.5f, 1e-3f);
    EXPECT_NEAR(hud.dash->screenRect().size.x, 186.0f, 0.01f);
    EXPECT_NEAR(hud.dash->screenRect().center().x, centre.x, 0.01f) << "sized about its middle, not dragged";
    EXPECT_TRUE(hud.saved().touchLayout.empty()) << "saved when a finger lifts, not on every move";
    // A distance of 400 asks for four times the size, which is cut to the largest allowed.
    fingers(centre + Vec2{12, 0}, centre - Vec2{388, 0});
    EXPECT_FLOAT_EQ(hud.layout->scaleOf("DashButton"), kTouchScaleMax);
    // The first finger is still down. Lifting the second is enough to end the pinch and save it.
    fingers(centre + Vec2{12, 0}, std::nullopt);
    EXPECT_FLOAT_EQ(hud.saved().touchLayout.at("DashButton").scale, kTouchScaleMax);
    // The release lands on the button's centre, where a plain tap would pick the control up, so
    // the editor has to remember that this finger was part of a pinch.
    fingers(std::nullopt, std::nullopt);
    EXPECT_FALSE(hud.editor->carrying()) << "the lifted finger was no tap that picks it up";
    EXPECT_NEAR(hud.dash->screenRect().center().x, centre.x, 0.01f);

    // Off every control: the chosen one shrinks, down to the smallest size.
    fingers(Vec2{400, 300}, Vec2{600, 300});
    // The distance falls from 200 to 40, a fifth. The pinch starts from the size the control
    // already has, the largest, and a fifth of that is below the smallest, so it stops there.
    fingers(Vec2{480, 300}, Vec2{520, 300});
    EXPECT_EQ(hud.editor->chosen(), "DashButton");
    EXPECT_FLOAT_EQ(hud.layout->scaleOf("DashButton"), kTouchScaleMin);
    // A pinch off the controls changes the chosen one and leaves the others as they were.
    EXPECT_FLOAT_EQ(hud.layout->scaleOf("FireButton"), 1.0f);
    fingers(std::nullopt, std::nullopt);
    EXPECT_FLOAT_EQ(hud.saved().touchLayout.at("DashButton").scale, kTouchScaleMin);
}
