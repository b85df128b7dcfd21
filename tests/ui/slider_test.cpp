// Sliders keep their value inside their range.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "tests/core/test_world.h"
#include "tests/render/recording_canvas.h"

using namespace seven;

namespace {
// Exercises a slider's range rules through its setters, through loaded fields and through what it
// draws. The setters clamp the stored value at once, so the order of setMinValue, setMaxValue and
// setValue decides the result, and a clamped-off value is not remembered. The fixture gives the
// tests one slider already in the scene; the loading test builds its own.
class Sliders : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        GameObject* o = world.createObject("Bar");
        slider = o->addComponent<Slider>();
        world.enterScene(o);
    }
    test::TestWorld world;
    Slider* slider = nullptr;
};
} // namespace

TEST_F(Sliders, ValueAboveTheMaximumShowsAtTheMaximumUntilSetAgain) {
    // The health bar refresh: value first, then the maximum.
    slider->setMaxValue(300);
    slider->setValue(450);
    EXPECT_FLOAT_EQ(slider->value(), 300);
    slider->setMaxValue(500);
    EXPECT_FLOAT_EQ(slider->value(), 300); // raising the maximum does not bring back 450
    slider->setValue(450);
    EXPECT_FLOAT_EQ(slider->value(), 450);
}

TEST_F(Sliders, LoweringTheMaximumReclampsTheValue) {
    slider->setMaxValue(100);
    slider->setValue(80);
    slider->setMaxValue(50);
    EXPECT_FLOAT_EQ(slider->value(), 50);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    // The minimum is now above the maximum of 50, and the minimum wins: the value becomes 60, as
    // in the {5, 2} cases below.
    slider->setMinValue(60); // a range above the value lifts it too
    EXPECT_FLOAT_EQ(slider->value(), 60);
}

TEST_F(Sliders, ClampsEveryKindOfValue) {
    struct Case {
        float min, max, set, expected;
    } cases[] = {
        {0, 1, 0.5f, 0.5f}, {0, 1, -3, 0}, {0, 1, 7, 1},   {10, 20, 5, 10},
        {10, 20, 25, 20},   {0, 0, 4, 0},  {0, 1, NAN, 0}, {0, 1, INFINITY, 1},
        {5, 2, 1, 5},       {5, 2, 9, 2},  {5, 2, 3, 5},
    };
    for (const auto& c : cases) {
        // Widening the range first keeps the limits left by the previous case from mixing with the
        // new ones while they are set one at a time.
        slider->setMinValue(-1e9f);
        slider->setMaxValue(1e9f);
        slider->setMinValue(c.min);
        slider->setMaxValue(c.max);
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
        // The {0, 0} case has no width to divide by, and a NaN here would fail both comparisons.
        EXPECT_GE(slider->normalizedValue(), 0.0f);
        EXPECT_LE(slider->normalizedValue(), 1.0f);
    }
}

TEST_F(Sliders, SceneValuesAreClampedAndDumped) {
    GameObject* o = world.createObject("Loaded");
    auto fresh = std::make_unique<Slider>();
    LoadContext ctx(world, o);
    // The fields are loaded before the slider belongs to an object, so the clamp from 250 to 100
    // cannot depend on being attached.
    fresh->loadFields({{"maxValue", 100}, {"value", 250}}, ctx);
    auto* s = static_cast<Slider*>(o->attach(std::move(fresh)));
    EXPECT_FLOAT_EQ(s->value(), 100);
    nlohmann::json j;
    s->dumpFields(j);
    EXPECT_EQ(j["value"], 100.0);
    EXPECT_EQ(j["maxValue"], 100.0);
}

TEST_F(Sliders, FillGrowsWithTheValue) {
    auto fillWidth = [&](float value) {
        test::RecordingCanvas canvas;
        slider->setMaxValue(10);
        slider->setValue(value);
        slider->draw(canvas);
        // Widest extent of triangles in the fill colour.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& t : canvas.triangles)
            for (const auto& v : t.vertices)
                if (v.color == slider->fillColor) {
                    lo = std::min(lo, v.pos.x);
                    hi = std::max(hi, v.pos.x);
                }
        // When no vertex has the fill colour, lo and hi keep their starting values and hi stays
        // below lo, so an empty bar measures 0 instead of a huge negative width.
        return hi > lo ? hi - lo : 0.0f;
    };
    EXPECT_EQ(fillWidth(0), 0.0f);
    float half = fillWidth(5), full = fillWidth(10);
    EXPECT_GT(full, 0.0f);
    EXPECT_NEAR(half, full * 0.5f, 1.0f);
}
