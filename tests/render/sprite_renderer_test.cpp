// Sprite shapes, scale, mirroring and material properties.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "tests/core/test_world.h"
#include "tests/render/recording_canvas.h"

using namespace seven;

namespace {

// The corners start inverted, min at 1e9 and max at -1e9, so the first vertex replaces both. An
// empty vertex list would leave min above max, which the range checks would not accept.
struct Bounds {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};

Bounds boundsOf(const std::vector<Vertex>& v) {
    Bounds b;
    for (const auto& p : v) {
        b.min = {std::min(b.min.x, p.pos.x), std::min(b.min.y, p.pos.y)};
        b.max = {std::max(b.max.x, p.pos.x), std::max(b.max.y, p.pos.y)};
    }
    return b;
}

class Sprites : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    // Position and scale are set before the object enters the scene, and the renderer is added
    // after that. Each call creates one more object, so a test that calls it in a loop leaves the
    // earlier sprites in the world.
    SpriteRenderer* make(Vec2 pos, Vec2 scale) {
        GameObject* o = world.createObject("S");
        o->transform.localPosition = pos;
        o->transform.localScale = scale;
        world.enterScene(o);
        return o->addComponent<SpriteRenderer>();
    }
    test::TestWorld world;
    test::RecordingCanvas canvas;
};

} // namespace

TEST_F(Sprites, ShapesCoverTheScaledSizeAroundThePosition) {
    for (const char* shape : {"rect", "ellipse", "roundrect"}) {
        // The canvas collects across draws, so it is emptied for each shape; otherwise the count
        // of one would fail from the second shape on.
        canvas.triangles.clear();
        SpriteRenderer* sr = make({2, 1}, {2, -1});
        sr->shape = shape;
        // Width 1.5 times scale 2 is 3, which around x = 2 spans 0.5 to 3.5. Height 1 times scale
        // -1 mirrors the sprite but still covers 1 unit, so around y = 1 it spans 0.5 to 1.5.
        sr->size = {1.5f, 1.0f};
        sr->draw(canvas);
        ASSERT_EQ(canvas.triangles.size(), 1u) << shape;
        Bounds b = boundsOf(canvas.triangles[0].vertices);
        EXPECT_NEAR(b.min.x, 0.5f, 1e-4f) << shape;
        EXPECT_NEAR(b.max.x, 3.5f, 1e-4f) << shape;
        EXPECT_NEAR(b.min.y, 0.5f, 1e-4f) << shape;
        EXPECT_NEAR(b.max.y, 1.5f, 1e-4f) << shape;
    }
}

TEST_F(Sprites, DisabledDrawsNothing) {
    SpriteRenderer* sr = make({}, {1, 1});
    sr->enabled = false;
    sr->draw(canvas);
    EXPECT_TRUE(canvas.triangles.empty());
}

TEST_F(Sprites, OvercolorBlendsTowardItsColourByItsAlpha) {
    SpriteRenderer* sr = make({}, {1, 1});
    sr->color = {0, 0, 1, 0.5f};
    EXPECT_FALSE(sr->hasProperty("_Overcolor"));
    // Reading a property that was not set hands back the caller's fallback.
    EXPECT_EQ(sr->getColorProperty("_Overcolor", {1, 0, 0, 0}), (Color{1, 0, 0, 0}));
    sr->setColorProperty("_Overcolor", {1, 1, 1, 0.5f});
    sr->setFloatProperty("_Visibility", 0.25f);
    // A second write under the same name has to replace the first value, as the read of 0.75 below
    // shows.
    sr->setFloatProperty("_Visibility", 0.75f);
    EXPECT_TRUE(sr->hasProperty("_Overcolor"));
    EXPECT_FLOAT_EQ(sr->getFloatProperty("_Visibility"), 0.75f);
    sr->draw(canvas);
    ASSERT_EQ(canvas.triangles.size(), 1u);
    Color c = canvas.triangles[0].vertices[0].color;
    // Halfway from red 0 towards 1 is 0 + (1 - 0) * 0.5 = 0.5, while blue is 1 on both sides and
    // stays 1.
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 0.5f); // the overcolour keeps the sprite's own transparency
    sr->setColorProperty("_Overcolor", {1, 1, 1, 0});
    // With an overcolour alpha of 0 the blend has no weight, so the property may stay set and the
    // sprite's own colour comes back.
    EXPECT_EQ(sr->drawColor(), sr->color);
}

TEST_F(Sprites, DumpListsFieldsAndProperties) {
    SpriteRenderer* sr = make({}, {1, 1});
    sr->order = 3;
    sr->setColorProperty("_Overcolor", {1, 0, 0, 1});
    nlohmann::json j;
    sr->dumpFields(j);
    EXPECT_EQ(j["sortingOrder"], 3);
    EXPECT_EQ(j["colorProperties"][0]["name"], "_Overcolor");
    EXPECT_EQ(j["shape"], "rect");
}
