// Which drawables the render pass draws, in which order, and through which camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/render_pass.h"
#include "engine/render/screen_mask.h"
#include "engine/render/sprite_renderer.h"
#include "tests/core/test_world.h"
#include "tests/render/recording_canvas.h"

using namespace seven;

namespace {

// Builds small scenes, draws them with renderScene and checks what came out and in which order.
// Marker drawables append their id to this list instead of drawing, so an order is compared as a
// list of names; the camera test reads the recorded triangles and camera values from the canvas
// instead. The list is shared by the whole file, so SetUp empties it, and a test that draws more
// than once clears it between draws.
std::vector<std::string> g_drawn;

class Marker : public Component, public Drawable {
  public:
    Marker(std::string id, bool screen, int order = 0) : id_(std::move(id)), screen_(screen), order_(order) {}
    const char* typeName() const override { return "Marker"; }
    void draw(Canvas&) override { g_drawn.push_back(id_); }
    bool screenSpace() const override { return screen_; }
    int sortingOrder() const override { return order_; }

  private:
    std::string id_;
    bool screen_;
    int order_;
};

class RenderPass : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        g_drawn.clear();
    }
    GameObject* worldMarker(const std::string& id, Vec2 pos, int order = 0) {
        GameObject* o = world.createObject(id);
        o->transform.localPosition = pos;
        o->addComponent<Marker>(id, false, order);
        world.enterScene(o);
        return o;
    }
    GameObject* uiMarker(const std::string& id, GameObject* parent = nullptr, int order = 0) {
        GameObject* o = world.createObject(id, parent);
        o->addComponent<Marker>(id, true, order);
        // A child is left for the caller to enter through its root, once the tree below that root
        // has been built.
        if (!parent) world.enterScene(o);
        return o;
    }
    test::TestWorld world;
    test::RecordingCanvas canvas;
};

} // namespace

TEST_F(RenderPass, WorldSortsByOrderThenHigherFirstAndUiComesLast) {
    uiMarker("ui");
    worldMarker("low", {0, -2});
    worldMarker("high", {0, 3});
    worldMarker("front", {0, 5}, 2);
    worldMarker("middle", {1, 0});
    renderScene(world, canvas);
    // At equal order the larger y is drawn first, so lower objects overlap those behind them: 3,
    // 0, -2. "front" has the largest y but order 2 puts it after them, and "ui" comes last
    // although it was created first.
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"high", "middle", "low", "front", "ui"}));
}

TEST_F(RenderPass, LayerComesBeforeSortingOrder) {
    worldMarker("ordered", {0, 0}, 5);
    // Same position and a lower order than "ordered" (0 against 5), so only the layer can put it
    // on top.
    worldMarker("layered", {0, 0})->layer = 1;
    renderScene(world, canvas);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"ordered", "layered"}));
}

TEST_F(RenderPass, InterfaceDrawsParentsBeforeChildrenInSceneOrder) {
    GameObject* panel = world.createObject("panel");
    panel->addComponent<Marker>("panel", true);
    GameObject* a = uiMarker("a", panel);
    uiMarker("a1", a);
    uiMarker("b", panel);
    world.enterScene(panel);
    uiMarker("overlay", nullptr, 10);
    uiMarker("later");
    renderScene(world, canvas);
    // Equal orders follow the tree depth first, so "a1" comes before its parent's sibling "b".
    // "overlay" entered before "later" but its order of 10 moves it to the end.
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"panel", "a", "a1", "b", "later", "overlay"}));
}

TEST_F(RenderPass, HiddenObjectsAndTheirChildrenAreNotDrawn) {
    GameObject* hidden = worldMarker("hidden", {0, 0});
    GameObject* child = world.createObject("child", hidden);
    child->addComponent<Marker>("child", false);
    world.enterScene(child);
    worldMarker("shown", {0, 1});
    GameObject* panel = uiMarker("panel");
    uiMarker("button", panel);
    // uiMarker already entered the panel by itself; this second call is for the button added
    // since.
    world.enterScene(panel);
    hidden->setActive(false);
    panel->setActive(false);
    renderScene(world, canvas);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"shown"}));

    g_drawn.clear();
    // No frame runs between the removal and the next draw, so a removed object has to drop out at
    // once.
    world.destroy(world.find("shown"));
    renderScene(world, canvas);
    EXPECT_TRUE(g_drawn.empty());
}

TEST_F(RenderPass, UsesTheMainCameraAndItsShakeForOneFrame) {
    GameObject* other = world.createObject("Other");
    // An untagged rival at the same depth, entered first. Its height of 50 differs from the main
    // camera's 10, so the recorded cameraHeight tells which of the two was used.
    other->addComponent<Camera>()->orthographicHeight = 50.0f;
    world.enterScene(other);
    GameObject* cam = world.createObject("Cam");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {10, 5};
    auto* c = cam->addComponent<Camera>();
    c->orthographicHeight = 10.0f;
    c->backgroundColor = Color::hex(0x102030);
    c->shakeOffset = {1, 0};
    world.enterScene(cam);
    GameObject* box = world.createObject("Box");
    // Exactly at the camera's position, so without the shake the box would be centred at x = 640.
    box->transform.localPosition = {10, 5};
    auto* sr = box->addComponent<SpriteRenderer>();
    sr->size = {2, 2};
    world.enterScene(box);

    renderScene(world, canvas);
    ASSERT_EQ(canvas.triangles.size(), 2u);
    // First the background over the whole screen, then the box.
    EXPECT_FALSE(canvas.triangles[0].world);
    EXPECT_EQ(canvas.triangles[0].vertices[0].color, Color::hex(0x102030));
    EXPECT_FLOAT_EQ(canvas.cameraHeight, 10.0f);
    // 72 pixels per unit; the shake moves the view right, so the box shows 72 px left of centre.
    float minX = 1e9f, maxX = -1e9f;
    // These points were placed during the draw, with the camera and shake then in force. The shake
    // is reset on the component by the time renderScene returns, so placing them afresh from the
    // component would miss it.
    for (Vec2 p : canvas.triangles[1].onScreen) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR((minX + maxX) * 0.5f, 640.0f - 72.0f, 0.01f);
    EXPECT_NEAR(maxX - minX, 144.0f, 0.01f);
    // Drawing uses up the shake: whatever wants a lasting one has to set it again before each
    // draw.
    EXPECT_EQ(c->shakeOffset, Vec2{});

    canvas.triangles.clear();
    renderScene(world, canvas);
    EXPECT_EQ(canvas.cameraShake, Vec2{});
}

TEST(CameraConversion, ScreenAndWorldRoundTrip) {
    test::TestWorld world;
    GameObject* cam = world.createObject("Cam");
    cam->transform.localPosition = {-3, 4};
    auto* c = cam->addComponent<Camera>();
    c->orthographicHeight = 8.0f;
    world.enterScene(cam);
    EXPECT_EQ(c->worldToScreen({-3, 4}), (Vec2{640, 360}));
    // 720 / 8 = 90 pixels a unit, and screen y grows downward while world y grows upward: 360
    // pixels above the middle is 4 units, so 4 + 4 = 8.
    EXPECT_EQ(c->screenToWorld({640, 0}), (Vec2{-3, 8})); // top edge is 4 units up
    // A point off both axes, so a wrong sign or scale on either would show: it lies at x = -3 -
    // 540 / 90 = -9 and y = 4 - 290 / 90 = 0.78.
    Vec2 w = c->screenToWorld({100, 650});
    Vec2 back = c->worldToScreen(w);
    EXPECT_NEAR(back.x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.y, 650.0f, 1e-3f);
}

// A closed curtain hides the whole screen: what lies under it is not drawn (what lies above it
// is), unless the draw is a warm-up of the covered picture. A curtain still opening, see-through
// or switched off hides nothing.
TEST_F(RenderPass, NothingUnderAClosedCurtainIsDrawn) {
    worldMarker("ground", {0, 0});
    uiMarker("hud", nullptr, 5);
    // The expected lists place the curtain between the two interface markers: order 5 lies under
    // it and 20000 above it.
    uiMarker("logo", nullptr, 20000);
    GameObject* curtain = world.createObject("Curtain");
    auto* mask = curtain->addComponent<ScreenMask>();
    world.enterScene(curtain);
    canvas.screenSize = {1280, 720};

    struct Case {
        const char* what;
        float amount;
        const char* style;
        float alpha;
        bool enabled;
        bool hides;
    };
    // The amount alone does not decide. At 0.99999 the dissolve already hides everything, as its
    // cells are whole, while the iris still has a hole and must let the scene be drawn. A colour
    // alpha of 0.9 shows the scene through even at full amount.
    const Case cases[] = {
        {"closed dissolve", 1.0f, "dissolve", 1.0f, true, true},
        {"dissolve with every cell whole", 0.99999f, "dissolve", 1.0f, true, true},
        {"closed iris", 1.0f, "iris", 1.0f, true, true},
        {"iris with a pinhole", 0.99999f, "iris", 1.0f, true, false},
        {"dissolve half open", 0.5f, "dissolve", 1.0f, true, false},
        {"see-through cover", 1.0f, "dissolve", 0.9f, true, false},
        {"switched off", 1.0f, "dissolve", 1.0f, false, false},
    };
    for (const Case& c : cases) {
        // Each row sets all four properties, because the one mask is reused and would otherwise
        // carry values over from the row before.
        mask->setFloat(ScreenMask::kMaskAmount, c.amount);
        mask->style = c.style;
        mask->color.a = c.alpha;
        mask->enabled = c.enabled;
        g_drawn.clear();
        // The return value tells whether a closed curtain held back what lies under it.
        EXPECT_EQ(renderScene(world, canvas), c.hides) << c.what;
        if (c.hides)
            EXPECT_EQ(g_drawn, (std::vector<std::string>{"logo"})) << c.what;
        else
            EXPECT_EQ(g_drawn, (std::vector<std::string>{"ground", "hud", "logo"})) << c.what;
        g_drawn.clear();
        // Same mask state, now drawn as a warm-up: even under a closed curtain all three markers
        // are drawn, and the result is false because nothing was held back.
        EXPECT_FALSE(renderScene(world, canvas, true)) << c.what;
        EXPECT_EQ(g_drawn, (std::vector<std::string>{"ground", "hud", "logo"})) << c.what << " (warming)";
    }
}
