/*
 * Checks how JSON text becomes a record. fromJson visits the members that a type's reflect lists,
 * looks content references up by number in a ContentDb, and reports failure by its return value
 * and a message that can name the field. Reading is all or nothing: missing keys, unknown keys and
 * unresolved references are accepted, while a value of the wrong kind fails the whole read and
 * leaves the target as it was. The later tests feed in broken, deeply nested and random text,
 * which has to be refused without a crash.
 */
#include "engine/serial/record_reader.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/content_db.h"
#include "engine/serial/record_writer.h"

using seven::serial::fromJson;
using seven::serial::toJson;

namespace {

// Two distinct asset types are needed so that a Gem reference can be given the number of a Rock.
struct Gem : seven::ContentAsset {};
struct Rock : seven::ContentAsset {};

struct Inner {
    int a = 1;
    std::string s = "in";
    // The same template serves the writer and the reader: the visitor gets each key with a
    // reference to its member. A member not listed here is neither written nor read.
    template <class V> void reflect(V& v) {
        v("a", a);
        v("s", s);
    }
};

struct Sample {
    bool flag = false;
    int count = 7;
    float ratio = 1.5f;
    std::string label = "default";
    // Four different values, so a padded array shows which position each default came from.
    std::array<float, 4> fixed{9.0f, 8.0f, 7.0f, 6.0f};
    std::vector<int> list{5};
    Inner inner;
    std::array<seven::ContentRef<Gem>, 2> slots{};
    std::vector<seven::TemplateRef> prefabs;
    template <class V> void reflect(V& v) {
        v("flag", flag);
        v("count", count);
        v("ratio", ratio);
        v("label", label);
        v("fixed", fixed);
        v("list", list);
        v("inner", inner);
        v("slots", slots);
        v("prefabs", prefabs);
    }
};

class RecordReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto gem = std::make_unique<Gem>();
        gem->instanceID = 500;
        gem->assetPath = "gems/ruby";
        // The database takes ownership of the gem. The pointer it returns is kept so the tests can
        // check that a reference resolves to this very object.
        ruby = static_cast<const Gem*>(db.add(std::move(gem)));
        auto rock = std::make_unique<Rock>();
        rock->instanceID = 600;
        db.add(std::move(rock));
    }
    seven::ContentDb db;
    const Gem* ruby = nullptr;
};

} // namespace

TEST_F(RecordReaderTest, WrittenRecordReadsBackEqual) {
    Sample s;
    s.flag = true;
    s.count = -42;
    s.ratio = 0.1f;
    s.label = "quote \" backslash \\ newline \n tab \t end";
    // Negative zero equals positive zero under ==, so its sign is checked separately below. 1e20
    // takes the writer's exponent form through the reader.
    s.fixed = {1.0f, -0.0f, 1e20f, 3.25f};
    s.list = {1, 2, 3};
    s.inner.a = 9;
    s.inner.s = "Žofie";
    // Slot 0 stays empty, so the round trip covers both an empty and a filled reference.
    s.slots[1] = ruby;
    s.prefabs = {{"enemies/wolf"}, {"enemies/boar"}};

    Sample back;
    std::string error;
    ASSERT_TRUE(fromJson(toJson(s), back, db, &error)) << error;
    EXPECT_EQ(back.flag, s.flag);
    EXPECT_EQ(back.count, s.count);
    EXPECT_EQ(back.ratio, s.ratio);
    EXPECT_EQ(back.label, s.label);
    EXPECT_EQ(back.fixed, s.fixed);
    EXPECT_TRUE(std::signbit(back.fixed[1]));
    EXPECT_EQ(back.list, s.list);
    EXPECT_EQ(back.inner.a, 9);
    EXPECT_EQ(back.inner.s, "Žofie");
    EXPECT_FALSE(back.slots[0]);
    EXPECT_EQ(back.slots[1].get(), ruby);
    EXPECT_EQ(back.prefabs, s.prefabs);
    // Writing the loaded record again must give the same text, so repeated saving and loading does
    // not drift.
    EXPECT_EQ(toJson(back), toJson(s));
}

TEST_F(RecordReaderTest, AbsentKeysTakeTheDefaultAndUnknownKeysAreIgnored) {
    Sample target;
    target.count = 1234; // replaced: reading starts from a new default record
    // The inner object holds nothing but an unknown key, so a nested record must fall back to its
    // own defaults too: inner.a stays 1.
    ASSERT_TRUE(
        fromJson("{\"label\":\"given\",\"extra\":[1,{\"deep\":true}],\"inner\":{\"zzz\":1}}", target, db));
    EXPECT_EQ(target.label, "given");
    EXPECT_EQ(target.count, 7);
    EXPECT_EQ(target.ratio, 1.5f);
    EXPECT_EQ(target.inner.a, 1);
    EXPECT_EQ(target.list, std::vector<int>{5});
}

TEST_F(RecordReaderTest, FixedArraysArePaddedWithDefaultsOrCut) {
    struct Case {
        const char* text;
        std::array<float, 4> expected;
    };
    // Given entries replace the defaults position by position. [1,2] gives 1, 2, 7, 6 because the
    // last two defaults remain, and of six entries the fifth and sixth are dropped.
    const Case cases[] = {
        {"{\"fixed\":[]}", {9.0f, 8.0f, 7.0f, 6.0f}},
        {"{\"fixed\":[1,2]}", {1.0f, 2.0f, 7.0f, 6.0f}},
        {"{\"fixed\":[1,2,3,4]}", {1.0f, 2.0f, 3.0f, 4.0f}},
        {"{\"fixed\":[1,2,3,4,5,6]}", {1.0f, 2.0f, 3.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        Sample s;
        ASSERT_TRUE(fromJson(c.text, s, db)) << c.text;
        EXPECT_EQ(s.fixed, c.expected) << c.text;
    }
}

TEST_F(RecordReaderTest, ContentReferencesResolveByNumberOrComeBackEmpty) {
    struct Case {
        const char* text;
        bool resolves;
    };
    // A reference that cannot be resolved is not an error: the read succeeds and the slot is null.
    // A record may therefore name content that is no longer there and still load.
    const Case cases[] = {
        {"{\"slots\":[{\"instanceID\":500},{\"instanceID\":500}]}", true},
        {"{\"slots\":[{\"instanceID\":0},{\"instanceID\":0}]}", false},
        {"{\"slots\":[{\"instanceID\":999},{\"instanceID\":-5}]}", false},  // names no loaded record
        {"{\"slots\":[{\"instanceID\":600},{\"instanceID\":600}]}", false}, // a record of another type
        {"{\"slots\":[{},{}]}", false},
    };
    for (const Case& c : cases) {
        Sample s;
        ASSERT_TRUE(fromJson(c.text, s, db)) << c.text;
        EXPECT_EQ(s.slots[0].get(), c.resolves ? ruby : nullptr) << c.text;
        EXPECT_EQ(s.slots[1].get(), c.resolves ? ruby : nullptr) << c.text;
    }
}

TEST_F(RecordReaderTest, NumbersAreCheckedAgainstTheFieldType) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The int cases sit on both limits and one step past them. 18446744073709551615 is the largest
    // unsigned 64-bit number; converted carelessly to a signed type it would become -1 and pass
    // the range check. 3.0 is refused for an int although its value is whole.
    const Case cases[] = {
        {"{\"ratio\":3}", true},      // a float field takes an integer
        {"{\"ratio\":-2.5e3}", true}, // and any JSON number form
        {"{\"count\":2147483647}", true},
        {"{\"count\":-2147483648}", true},
        {"{\"count\":2147483648}", false}, // out of int range
        {"{\"count\":-2147483649}", false},
        {"{\"count\":18446744073709551615}", false},
        {"{\"count\":3.0}", false}, // an int field takes integers only
        {"{\"count\":\"3\"}", false},
        {"{\"count\":true}", false},
        {"{\"flag\":1}", false},
        {"{\"label\":null}", false},
        {"{\"list\":{}}", false},
        {"{\"list\":[1,\"2\"]}", false},
        {"{\"inner\":[]}", false},
        {"{\"slots\":[5]}", false}, // a reference must be an object
        {"{\"slots\":[{\"instanceID\":\"500\"}]}", false},
        {"{\"prefabs\":[1]}", false},
    };
    for (const Case& c : cases) {
        Sample s;
        std::string error;
        EXPECT_EQ(fromJson(c.text, s, db, &error), c.ok) << c.text << " -> " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST_F(RecordReaderTest, FloatFieldClampsNumbersBeyondTheFloatRange) {
    Sample s;
    // 1e300 fits a double but not a float. It must become the largest finite float, not infinity,
    // which the writer could not store.
    ASSERT_TRUE(fromJson("{\"ratio\":1e300}", s, db));
    EXPECT_EQ(s.ratio, std::numeric_limits<float>::max());
}

TEST_F(RecordReaderTest, FailedReadLeavesTheTargetUntouchedAndNamesTheField) {
    Sample target;
    target.label = "mine";
    target.count = 99;
    std::string error;
    // The label is valid and comes before the bad slot. If fields were written straight into the
    // target, "theirs" would already be there when the read fails.
    EXPECT_FALSE(fromJson("{\"label\":\"theirs\",\"slots\":[{\"instanceID\":0},{\"instanceID\":1.5}]}",
                          target, db, &error));
    EXPECT_EQ(target.label, "mine");
    EXPECT_EQ(target.count, 99);
    // The message gives the full path, with the array index and the nested key.
    EXPECT_NE(error.find("slots[1].instanceID"), std::string::npos) << error;

    EXPECT_FALSE(fromJson("{\"inner\":{\"a\":\"x\"}}", target, db, &error));
    EXPECT_NE(error.find("inner.a"), std::string::npos) << error;
}

TEST_F(RecordReaderTest, RejectsTextThatIsNotOneJsonObject) {
    // Covers text that is empty, has another top-level type, is cut short, is followed by more
    // text or breaks the JSON grammar. The byte cases are malformed UTF-8: a byte that can never
    // occur, an overlong form and an encoded surrogate.
    const std::string cases[] = {
        "",
        "   ",
        "[]",
        "42",
        "\"text\"",
        "null",
        "{\"count\":1",
        "{\"count\":1}}",
        "{\"count\":1} trailing",
        "{count:1}",
        "{\"label\":\"bad \xff byte\"}", // invalid UTF-8 inside a string
        "{\"label\":\"overlong \xC0\xAF\"}",
        "{\"label\":\"surrogate \xED\xA0\x80\"}",
        "\xEF\xBB\xBF{\"count\":1}x",
    };
    for (const std::string& text : cases) {
        Sample s;
        std::string error;
        EXPECT_FALSE(fromJson(text, s, db, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(RecordReaderTest, RejectsDeepNesting) {
    // The outer object counts as the first level, so the loops add depth - 1 arrays: nested(3)
    // gives {"list":[[]]}.
    auto nested = [](int depth) {
        std::string t = "{\"list\":";
        for (int i = 1; i < depth; ++i)
            t += "[";
        for (int i = 1; i < depth; ++i)
            t += "]";
        return t + "}";
    };
    Sample s;
    std::string error;
    EXPECT_FALSE(fromJson(nested(seven::serial::kMaxDepth), s, db, &error)); // inner arrays hold no ints
    // This read fails too, but for the type of the list entries. The message tells the two
    // failures apart and so pins the limit to exactly kMaxDepth.
    EXPECT_EQ(error.find("nested"), std::string::npos) << "a fitting depth is parsed: " << error;
    EXPECT_FALSE(fromJson(nested(seven::serial::kMaxDepth + 1), s, db, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

    // A megabyte of opening brackets: refused quickly, without exhausting the stack.
    std::string deep(1 << 20, '[');
    EXPECT_FALSE(fromJson(deep, s, db, &error));
}

TEST_F(RecordReaderTest, RejectsMegabytesOfJunk) {
    std::string junk;
    std::uint32_t x = 12345;
    for (int i = 0; i < (3 << 20); ++i) {
        // A fixed start value gives the same bytes on every run, and unsigned overflow simply
        // wraps. The top byte is used because the low bits of such a generator repeat after short
        // periods.
        x = x * 1103515245u + 12345u;
        junk += static_cast<char>(x >> 24);
    }
    Sample s;
    s.count = 55;
    EXPECT_FALSE(fromJson(junk, s, db));
    // Bare junk can be refused at its first bytes. Placed inside a label, it gets past the opening
    // and exercises string parsing.
    EXPECT_FALSE(fromJson("{\"label\":\"" + junk + "\"}", s, db));
    EXPECT_EQ(s.count, 55);
}
