// Label layout: lines, wrapping, alignment and the outline.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "tests/core/test_world.h"
#include "tests/render/recording_canvas.h"

using namespace seven;

// Checks how label text is split into lines and placed on a canvas. The first test calls wrapText
// directly with a width, while the second drives a Label through draw and reads back the texts the
// canvas recorded, so position, alignment, colour and order are compared as data, not pixels. That
// second test changes one label step by step, so later checks depend on earlier settings.
TEST(LabelWrap, BreaksAtNewlinesAndBetweenWordsToFit) {
    test::RecordingCanvas canvas; // every character is size/2 wide: 10 px at size 20
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", 100, {"short"}},
        {"one two three", 80, {"one two", "three"}}, // "one two" is 70 px
        {"one two three", 0, {"one two three"}},     // no wrapping
        {"first\nsecond line", 200, {"first", "second line"}},
        {"a\n\nb", 200, {"a", "", "b"}},
        {"unbreakableword x", 50, {"unbreakableword", "x"}},
        {"spaced   out", 60, {"spaced", "out"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapText(canvas, c.text, 20, c.width), c.lines) << c.text;
}

TEST(LabelDraw, LinesAreCentredAsABlockAndAligned) {
    log::setQuiet(true);
    test::TestWorld world;
    GameObject* o = world.createObject("L");
    auto* r = o->addComponent<UiRect>();
    // With anchor and pivot at zero the offset is the top-left corner, so the rect spans x 100 to
    // 300 and y 100 to 200.
    r->anchor = r->pivot = {0, 0};
    r->offset = {100, 100};
    r->size = {200, 100};
    auto* label = o->addComponent<Label>();
    label->text = "top\nbottom";
    label->fontSize = 20;
    world.enterScene(o);

    struct Case {
        int align;
        float x;
        TextAlign expected;
    } cases[] = {{0, 100, TextAlign::Left}, {1, 200, TextAlign::Center}, {2, 300, TextAlign::Right}};
    for (const auto& c : cases) {
        // The canvas keeps adding to its list, so each case needs a fresh one for indexes 0 and 1
        // to be its own lines.
        test::RecordingCanvas canvas;
        label->align = c.align;
        label->draw(canvas);
        ASSERT_EQ(canvas.texts.size(), 2u);
        EXPECT_EQ(canvas.texts[0].pos, (Vec2{c.x, 130})); // 40 px block centred on y 150
        EXPECT_EQ(canvas.texts[1].pos, (Vec2{c.x, 150}));
        EXPECT_EQ(canvas.texts[1].text, "bottom");
        EXPECT_EQ(canvas.texts[0].align, c.expected);
    }

    // The outline draws dark copies first, then the text on top; narrowing the rect re-wraps.
    test::RecordingCanvas canvas;
    label->outline = true;
    label->text = "one two";
    r->size = {40, 100};
    label->draw(canvas);
    // At 40 px wide "one" (30 px) fits but "one two" (70 px) does not, giving two lines of nine
    // draws: eight outline copies, then the text at index 8 and 17.
    ASSERT_EQ(canvas.texts.size(), 18u);
    EXPECT_EQ(canvas.texts[8].text, "one");
    EXPECT_EQ(canvas.texts[8].color, label->color);
    EXPECT_NE(canvas.texts[0].color, label->color);
    EXPECT_EQ(canvas.texts[17].text, "two");

    canvas.texts.clear();
    label->enabled = false;
    label->draw(canvas);
    EXPECT_TRUE(canvas.texts.empty());
}
