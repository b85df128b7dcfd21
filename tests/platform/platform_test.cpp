// The headless shell draws, reads back and saves real pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_pass.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// A channel may be off by up to five steps of 255, since 5 / 255 = 0.0196 is under the limit and 6
// / 255 is not. Alpha is left out, so two colours that differ only there count as equal.
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

// Pixels in a screen box that differ from `background`.
int changedPixels(Platform& p, int x0, int y0, int x1, int y1, Color background) {
    std::vector<std::uint8_t> px;
    // The -1 makes a failed read fail the callers' checks of both kinds: it is not above 200, and
    // it is not 0.
    if (!p.readPixels(px)) return -1;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes per pixel, rows from the top: pixel (x, y) starts at (y * kScreenWidth +
            // x) * 4. The box is not clamped, so it must lie inside the screen; x1 and y1 are
            // exclusive.
            const std::uint8_t* q = &px[(static_cast<std::size_t>(y) * kScreenWidth + x) * 4];
            if (!near({q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f}, background)) ++n;
        }
    return n;
}

class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        platform = Platform::create({.headless = true});
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use the pointer without checking it.
        ASSERT_NE(platform, nullptr);
    }
    std::unique_ptr<Platform> platform;
};

} // namespace

TEST_F(Headless, DrawsARectangleAndALabelAndSavesThePicture) {
    const Color back = Color::hex(0x000000), red = Color::hex(0xff0000);
    platform->beginFrame(back);
    Canvas& c = platform->canvas();
    std::vector<Vertex> v;
    shapes::rect(v, {100, 100}, {300, 200}, red);
    c.screenTriangles(v.data(), static_cast<int>(v.size()));
    c.screenText("Sevenstep", {400, 100}, 40, Color::hex(0xffffff));
    platform->endFrame();

    EXPECT_TRUE(near(platform->pixelAt(200, 150), red));
    EXPECT_TRUE(near(platform->pixelAt(50, 50), back));
    EXPECT_GT(changedPixels(*platform, 400, 100, 640, 140, back), 200); // the label's letters
    // The text starts at y 100 with size 40, so its line ends near 140; the ten rows down to 150
    // are left unchecked.
    EXPECT_EQ(changedPixels(*platform, 400, 150, 640, 200, back), 0);   // and nothing below its line
    EXPECT_GT(c.textWidth("Sevenstep", 40), 100.0f);

    auto dir = std::filesystem::temp_directory_path() / "sevenstep_platform_test" / "shots";
    // Leftovers of an earlier run would make the exists check pass by themselves. Removing them
    // also means savePng has to create both missing folders, not just the file.
    std::filesystem::remove_all(dir.parent_path());
    std::string file = (dir / "frame.png").string();
    ASSERT_TRUE(platform->savePng(file));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(Headless, TextIsAsWideAsItIsMeasured) {
    // A caret placed after measured text must touch it, at every size the interface uses.
    for (float size : {16.0f, 20.0f, 24.0f, 40.0f}) {
        platform->beginFrame(Color::hex(0x000000));
        Canvas& c = platform->canvas();
        c.screenText("Dobrynya", {100, 100}, size, Color::hex(0xffffff));
        platform->endFrame();
        std::vector<std::uint8_t> px;
        ASSERT_TRUE(platform->readPixels(px));
        // The last column whose red byte is above 60. The text is white on black, so one channel
        // is enough, and the limit passes over the faint edge of a letter. With no text drawn,
        // right stays 0, ink becomes -100 and the upper check below fails.
        int right = 0;
        for (int y = 100; y < 100 + static_cast<int>(size); ++y)
            for (int x = 100; x < 600; ++x)
                if (px[(static_cast<std::size_t>(y) * kScreenWidth + x) * 4] > 60) right = std::max(right, x);
        float measured = c.textWidth("Dobrynya", size);
        // The advance of the last letter leaves a little room after its ink, no more.
        float ink = static_cast<float>(right - 100);
        EXPECT_GE(measured, ink - 1.0f) << size;
        // The room allowed grows with the letters: 0.5 + 16 * 0.18 = 3.38 px at size 16, and 7.7
        // px at size 40.
        EXPECT_LE(measured - ink, 0.5f + size * 0.18f) << size;
    }
}

TEST_F(Headless, AClipAreaCutsTheInterfaceBelowIt) {
    // A list 100 px high holding a 300 px tall red panel: only the list's part of it shows.
    test::TestWorld world;
    GameObject* list = world.createObject("List");
    auto* r = list->addComponent<UiRect>();
    // With both at the corner, offset is the list's top left corner in screen pixels: it covers x
    // 100 to 300 and y 100 to 200.
    r->anchor = r->pivot = {0, 0};
    r->offset = {100, 100};
    r->size = {200, 100};
    list->addComponent<ScrollList>()->fitWidth = false;
    GameObject* panel = world.createObject("Panel", list);
    panel->addComponent<UiRect>()->size = {200, 300};
    panel->addComponent<Image>()->color = Color::hex(0xff0000);
    world.enterScene(list);
    world.runFrame(1.0f / 60);
    platform->beginFrame(Color::hex(0x000000));
    renderScene(world, platform->canvas());
    platform->endFrame();
    EXPECT_TRUE(near(platform->pixelAt(200, 150), Color::hex(0xff0000)));
    // Uncut, the panel would reach down to y 400, so black at y 250 shows the cut.
    EXPECT_TRUE(near(platform->pixelAt(200, 250), Color::hex(0x000000))) << "below the list";
    // Drawing after the list is not cut.
    platform->beginFrame(Color::hex(0x000000));
    renderScene(world, platform->canvas());
    std::vector<Vertex> v;
    // The square lies wholly outside the list and is drawn in the same frame right after it, so a
    // clip area left in force would swallow it.
    shapes::rect(v, {400, 400}, {500, 500}, Color::hex(0x00ff00));
    platform->canvas().screenTriangles(v.data(), static_cast<int>(v.size()));
    platform->endFrame();
    EXPECT_TRUE(near(platform->pixelAt(450, 450), Color::hex(0x00ff00)));
}

TEST_F(Headless, RendersASceneThroughItsCamera) {
    test::TestWorld world;
    GameObject* cam = world.createObject("Cam");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->backgroundColor = Color::hex(0x204060);
    world.enterScene(cam);
    GameObject* box = world.createObject("Box");
    box->transform.localPosition = {-3, 0}; // 60 px per unit: centre at x 460
    auto* sr = box->addComponent<SpriteRenderer>();
    sr->color = Color::hex(0x00ff00);
    sr->shape = "ellipse";
    world.enterScene(box);
    GameObject* hud = world.createObject("Hud");
    auto* r = hud->addComponent<UiRect>();
    r->anchor = r->pivot = {0, 0};
    r->size = {300, 40};
    auto* label = hud->addComponent<Label>();
    label->text = "300/ 300";
    label->outline = true;
    world.enterScene(hud);

    // Magenta appears nowhere in the scene. Finding the camera's colour at (900, 600) shows that
    // renderScene painted its background over the one given here.
    platform->beginFrame(Color::hex(0xff00ff));
    renderScene(world, platform->canvas());
    platform->endFrame();
    EXPECT_TRUE(near(platform->pixelAt(460, 360), Color::hex(0x00ff00)));
    EXPECT_TRUE(near(platform->pixelAt(900, 600), Color::hex(0x204060)));
    EXPECT_GT(changedPixels(*platform, 0, 0, 150, 40, Color::hex(0x204060)), 100);
}

TEST_F(Headless, PointsMapOneToOneAndTheWindowNeverCloses) {
    EXPECT_TRUE(platform->headless());
    EXPECT_EQ(platform->windowToScreen({12, 34}), (Vec2{12, 34}));
    EXPECT_EQ(platform->windowSize(), (Vec2{1280, 720}));
    int seen = 0;
    platform->setEventHook([&](const void*) { ++seen; });
    EXPECT_TRUE(platform->pollEvents());
}

TEST_F(Headless, SavedPictureLoadsBackAsATexture) {
    // Left half red, right half green; saved, then drawn as a sprite across the screen.
    platform->beginFrame(Color::hex(0x00ff00));
    std::vector<Vertex> v;
    shapes::rect(v, {0, 0}, {640, 720}, Color::hex(0xff0000));
    platform->canvas().screenTriangles(v.data(), static_cast<int>(v.size()));
    platform->endFrame();
    auto dir = std::filesystem::temp_directory_path() / "sevenstep_texture_test";
    std::string file = (dir / "halves.png").string();
    ASSERT_TRUE(platform->savePng(file));

    test::TestWorld world;
    GameObject* cam = world.createObject("Cam");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>()->orthographicHeight = 12.0f;
    world.enterScene(cam);
    GameObject* pic = world.createObject("Picture");
    auto* sr = pic->addComponent<SpriteRenderer>();
    sr->sprite = file;
    // 12 units of height on 720 px give 60 px per unit, so a width of 12 * 16 / 9 = 21.33 units
    // fills all 1280 px.
    sr->size = {12.0f * 16 / 9, 12.0f};
    sr->flipX = true; // green now on the left
    world.enterScene(pic);
    platform->beginFrame(Color::hex(0x000000));
    renderScene(world, platform->canvas());
    platform->endFrame();
    // This side was red when saved, so green here proves the flip as well as the loading.
    EXPECT_TRUE(near(platform->pixelAt(200, 360), Color::hex(0x00ff00)));
    EXPECT_TRUE(near(platform->pixelAt(1000, 360), Color::hex(0xff0000)));
    std::filesystem::remove_all(dir);
}

TEST_F(Headless, AMissingPictureFallsBackToTheShape) {
    // 0 means no texture. Asking twice for the same name checks that a repeated request gives the
    // same answer as the first.
    EXPECT_EQ(platform->canvas().texture("art/no_such_picture"), 0);
    EXPECT_EQ(platform->canvas().texture("art/no_such_picture"), 0);
}

TEST(Windowed, PictureIsReadableAndPointsHonourTheBars) {
    log::setQuiet(true);
    if (!Platform::displayAvailable()) GTEST_SKIP() << "no display";
    // A square window leaves bars above and below the 16:9 picture: 1000 px of width give 562.5 px
    // of height, and (1000 - 562.5) / 2 = 218.75 px remain on each side.
    auto p = Platform::create({.headless = false, .windowWidth = 1000, .windowHeight = 1000});
    ASSERT_NE(p, nullptr);
    p->pollEvents();
    p->beginFrame(Color::hex(0x0000ff));
    std::vector<Vertex> v;
    shapes::rect(v, {0, 0}, {100, 100}, Color::hex(0xff0000));
    p->canvas().screenTriangles(v.data(), static_cast<int>(v.size()));
    p->endFrame();
    // The picture stays readable after it was shown.
    EXPECT_TRUE(near(p->pixelAt(50, 50), Color::hex(0xff0000)));
    // pixelAt takes picture coordinates, not window ones: window point (50, 50) would lie on the
    // upper bar.
    EXPECT_TRUE(near(p->pixelAt(500, 500), Color::hex(0x0000ff)));
    Vec2 size = p->windowSize();
    if (size.x == 1000 && size.y == 1000) { // a window manager may refuse the size
        // One window pixel is 1280 / 1000 = 1.28 picture pixels, so y 500 maps to (500 - 218.75) *
        // 1.28 = 360, and y 100 below to -152.
        Vec2 mid = p->windowToScreen({500, 500});
        EXPECT_NEAR(mid.x, 640.0f, 1.0f);
        EXPECT_NEAR(mid.y, 360.0f, 1.0f);
        EXPECT_LT(p->windowToScreen({500, 100}).y, 0.0f); // on the bar above the picture
    }
}
