/*
 * Checks the exact text that toJson produces, and the float and string helpers beneath it. The
 * output is compact, keeps the order of the calls in reflect, and has to be valid JSON whatever
 * the values are. Floats get the most care: the text must look like a float and give the same
 * float back after passing through a double, as it does in the reader.
 */
#include "engine/serial/record_writer.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content_db.h"

using seven::serial::toJson;

namespace {

struct Gem : seven::ContentAsset {};

struct Inner {
    int a = 1;
    std::vector<float> b{0.5f};
    template <class V> void reflect(V& v) {
        v("a", a);
        v("b", b);
    }
};

struct Everything {
    bool flag = true;
    int count = -3;
    float ratio = 2.0f;
    std::string label = "x";
    std::array<int, 3> fixed{1, 2, 3};
    std::vector<std::string> names;
    Inner inner;
    seven::ContentRef<Gem> gem;
    std::vector<seven::ContentRef<Gem>> gems;
    seven::TemplateRef prefab{"enemies/wolf"};
    seven::Vec2 at{1.0f, -0.5f};
    template <class V> void reflect(V& v) {
        v("flag", flag);
        v("count", count);
        v("ratio", ratio);
        v("label", label);
        v("fixed", fixed);
        v("names", names);
        v("inner", inner);
        v("gem", gem);
        v("gems", gems);
        v("prefab", prefab);
        v("at", at);
    }
};

// The helper appends to its argument, so an empty string is passed to get the number's text alone.
std::string floatText(float v) {
    std::string s;
    seven::serial::appendFloat(s, v);
    return s;
}

std::string stringText(const std::string& v) {
    std::string s;
    seven::serial::appendString(s, v);
    return s;
}

} // namespace

TEST(RecordWriter, WritesEveryFieldKindCompactlyInDeclarationOrder) {
    // Declared before e because the reference in gems points at this local object and must not
    // outlive it.
    Gem ruby;
    ruby.instanceID = 77;
    Everything e;
    // One filled and one empty reference: they are written as 77 and 0, so an empty one still
    // appears as an object.
    e.gems = {seven::ContentRef<Gem>(&ruby), {}};
    EXPECT_EQ(toJson(e),
              "{\"flag\":true,\"count\":-3,\"ratio\":2.0,\"label\":\"x\",\"fixed\":[1,2,3],\"names\":[],"
              "\"inner\":{\"a\":1,\"b\":[0.5]},\"gem\":{\"instanceID\":0},"
              "\"gems\":[{\"instanceID\":77},{\"instanceID\":0}],\"prefab\":\"enemies/wolf\","
              "\"at\":[1.0,-0.5]}");
}

TEST(RecordWriter, FloatForms) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers keep ".0", also before an exponent, so they stay recognisable as floats. JSON
    // has no NaN or infinity, so those become 0.0. Floats near 1e14 lie 8388608 apart, which is
    // why its text ends in 376832.
    const Case cases[] = {
        {300.0f, "300.0"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-2.25f, "-2.25"},
        {10000.0f, "10000.0"},
        {1e14f, "100000000376832.0"}, // the float nearest 1e14, written without an exponent
        {1e20f, "1.0e+20"},
        {-3.5e16f, "-3.5e+16"},
        {std::numeric_limits<float>::quiet_NaN(), "0.0"},
        {std::numeric_limits<float>::infinity(), "0.0"},
        {-std::numeric_limits<float>::infinity(), "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatText(c.value), c.text) << "value " << c.value;
}

TEST(RecordWriter, FloatTextReadsBackToTheSameFloat) {
    // Fractional values of every magnitude, including denormals and the largest float.
    std::vector<float> values = {0.1f,   1.0f / 3.0f,   2.7182817f, 123456.79f,  1e-7f, 1e-38f,
                                 1e-45f, 3.4028235e38f, -7.0e-3f,   16777217.0f, 0.3f};
    // Floats whose shortest digits would read back, through a double, as their neighbour.
    for (std::uint32_t tricky : {0x15ae43fdu, 0x95ae43fdu}) {
        float f;
        // Copying the bytes is the defined way to view an integer's bits as a float.
        std::memcpy(&f, &tricky, sizeof f);
        values.push_back(f);
    }
    std::uint32_t bits = 0x3C000000u;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN and the infinities are left out: they are written as 0.0 and could not compare
        // equal.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float v : values) {
        std::string text = floatText(v);
        // Without a point or an exponent the text would be a JSON integer.
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
        // Read back the way the record reader does: as a JSON number, narrowed to float.
        float back = static_cast<float>(nlohmann::json::parse(text).get<double>());
        ASSERT_EQ(back, v) << text;
        // Values below 1e15 must be written in plain digits, even tiny ones such as 1e-45, which
        // becomes a long run of zeros.
        if (std::fabs(v) < 1e15f) {
            ASSERT_EQ(text.find('e'), std::string::npos) << text;
        }
    }
}

TEST(RecordWriter, StringEscapes) {
    struct Case {
        std::string value;
        std::string text;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"Ra\"d\\o", "\"Ra\\\"d\\\\o\""},
        {"a\nb\tc\r\b\f", "\"a\\nb\\tc\\r\\b\\f\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"Žofie 勇者 🐝", "\"Žofie 勇者 🐝\""},                         // valid UTF-8 passes through
        {"bad\xff", "\"bad\xEF\xBF\xBD\""},                           // stray byte
        {"\xC3", "\"\xEF\xBF\xBD\""},                                 // truncated sequence
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                 // overlong "/"
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // surrogate
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // past U+10FFFF
    };
    for (const Case& c : cases) {
        std::string text = stringText(c.value);
        EXPECT_EQ(text, c.text);
        // Whatever went in, the text is valid JSON.
        EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    }
}
