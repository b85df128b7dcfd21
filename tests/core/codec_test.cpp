// The field codecs under both policies: what a save file (strict) and a scene file (lenient)
// accept for the same value, and what a lenient read reports.
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"
#include "engine/core/descriptor.h"
#include "engine/core/log.h"

using namespace seven;
using nlohmann::json;

namespace {

// Feeds the same JSON text to the field codecs under the strict and the lenient policy and
// compares results, stored values and reports. readBoth() does the paired reads and gathers both
// logged reports and a failed read's own error into one list, which mentions() then searches. An
// enum and a small reflected struct stand for the types that content and saves hold. The last test
// closes the loop by writing a value and reading it back strictly.
enum class Mood { Calm, Angry, Asleep };

struct Nest {
    int count = 0;
    std::vector<int> marks;
    // The codec learns the keys from these calls, and their order is the order in which they are
    // written: count, then marks.
    template <class V> void reflect(V& v) {
        v("count", count);
        v("marks", marks);
    }
};

struct Outcome {
    bool strictOk;
    bool lenientOk;
};

// Reads `text` into a fresh T under each policy; lenient reports land in `reports`.
template <class T>
Outcome readBoth(const char* text, T& strictValue, T& lenientValue, std::vector<std::string>& reports,
                 const FieldDesc* field = nullptr) {
    json j = json::parse(text);
    // No policy is set here, so a default context is the strict one.
    ReadCtx strict;
    strict.field = field;
    bool s = Codec<T>::read(j, strictValue, strict);
    // Capturing starts after the strict read, so the list holds only what the lenient read had to
    // say.
    log::setCapture([&](std::string_view m, bool) { reports.emplace_back(m); });
    ReadCtx lenient;
    lenient.policy = Policy::Lenient;
    lenient.field = field;
    // The subject and the starting path form the front of a report, which the codec extends as it
    // goes down: a bad second mark is reported at 'Probe' Test.value.marks[1].
    lenient.subject = "'Probe' Test";
    lenient.at = ".value";
    bool l = Codec<T>::read(j, lenientValue, lenient);
    // A value that fails as a whole leaves its reason in the context, so it is added here to sit
    // beside the logged ones.
    if (!l) reports.push_back(lenient.error.text());
    log::setCapture(nullptr);
    return {s, l};
}

class Codecs : public ::testing::Test {
  protected:
    void SetUp() override { log::setQuiet(true); }
    void TearDown() override { log::setQuiet(false); }
    std::vector<std::string> reports;
};

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(Codecs, ScalarsStrictForSavesLenientForContent) {
    struct Case {
        const char* text;
        bool strictOk, lenientOk;
        int lenientValue;
    };
    // Lenient reading drops the fraction towards zero, so 2.9 gives 2 and -2147483648.5 gives
    // INT_MIN, which still fits. 3000000000 is above the int limit of 2147483647 and is refused
    // under both policies, as are strings and booleans.
    const Case ints[] = {
        {"7", true, true, 7},
        {"2.9", false, true, 2}, // content may write 2.0 for 2
        {"3000000000", false, false, 0},
        {"3e9", false, false, 0}, // a float past the int range has no conversion to one
        {"-1e300", false, false, 0},
        {"-2147483648.5", false, true, INT_MIN},
        {"\"7\"", false, false, 0},
        {"true", false, false, 0},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        int s = 0, l = 0;
        Outcome o = readBoth(c.text, s, l, reports);
        EXPECT_EQ(o.strictOk, c.strictOk);
        EXPECT_EQ(o.lenientOk, c.lenientOk);
        if (o.lenientOk) {
            EXPECT_EQ(l, c.lenientValue);
        }
    }

    Color s, l;
    EXPECT_EQ((readBoth("\"#ff8000\"", s, l, reports).strictOk), false) << "saves hold colours as arrays";
    // The green byte is hex 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(l.g, 128.0f / 255.0f);
    Outcome arr = readBoth("[1, 0.5, 0]", s, l, reports);
    EXPECT_TRUE(arr.strictOk && arr.lenientOk);
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_FLOAT_EQ(s.a, 1.0f);

    float fs = 0, fl = 0;
    EXPECT_FALSE(readBoth("\"1\"", fs, fl, reports).lenientOk);
    EXPECT_TRUE(mentions(reports, "expected a number, found string"));
}

TEST_F(Codecs, EnumsByNameAndInRangeInContentAsIntegersInSaves) {
    FieldDesc mood;
    mood.name = "mood";
    mood.enumNames = {"Calm", "Angry", "Asleep"};
    struct Case {
        const char* text;
        bool strictOk, lenientOk;
        Mood lenientValue;
        const char* report;
    };
    // Strict reading takes any integer here, even 77 or -1, and refuses names. Lenient reading
    // takes a name or an index within the name list; on failure the value stays at Calm, its
    // starting value.
    const Case cases[] = {
        {"1", true, true, Mood::Angry, ""},
        {"\"Asleep\"", false, true, Mood::Asleep, ""},
        {"77", true, false, Mood::Calm, "value 77 is out of range (0..2: Calm, Angry, Asleep)"},
        {"\"Angyr\"", false, false, Mood::Calm,
         "\"Angyr\" is not one of Calm, Angry, Asleep (did you mean \"Angry\"?)"},
        {"-1", true, false, Mood::Calm, "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case so that a report left by an earlier one cannot satisfy this one.
        reports.clear();
        Mood s = Mood::Calm, l = Mood::Calm;
        Outcome o = readBoth(c.text, s, l, reports, &mood);
        EXPECT_EQ(o.strictOk, c.strictOk);
        EXPECT_EQ(o.lenientOk, c.lenientOk);
        EXPECT_EQ(l, c.lenientValue);
        if (*c.report) {
            EXPECT_TRUE(mentions(reports, c.report)) << (reports.empty() ? "" : reports[0]);
        }
    }
}

TEST_F(Codecs, ListsAndRecordsFailWholeWhenStrictAndReportEachFaultWhenLenient) {
    Nest s, l;
    // The text holds two faults, a string among the marks and a misspelt key. Lenient reading
    // reports both and still succeeds; the bad mark becomes 0 in place, so the 3 after it keeps
    // its index.
    Outcome o = readBoth(R"({"count": 2, "marks": [1, "x", 3], "cuont": 5})", s, l, reports);
    EXPECT_FALSE(o.strictOk) << "a save with one bad element is unreadable";
    EXPECT_TRUE(o.lenientOk);
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(l.marks, (std::vector<int>{1, 0, 3})) << "the bad element keeps its default";
    EXPECT_TRUE(mentions(reports,
                         "'Probe' Test.value.marks[1]: expected an integer, found string; kept its default"));
    EXPECT_TRUE(mentions(reports, "'Probe' Test.value.cuont: unknown field (did you mean \"count\"?)"));

    ReadCtx strict;
    Nest n;
    EXPECT_FALSE(Codec<Nest>::read(json::parse(R"({"marks": [1, "x"]})"), n, strict));
    // Without a subject or starting path in the context, the error begins at the field itself.
    EXPECT_EQ(strict.error.text(), "marks[1]: expected an integer, found string");
    EXPECT_TRUE(Codec<Nest>::read(json::parse(R"({"count": 1, "extra": true})"), n, strict))
        << "saves from a later version may carry keys this one does not know";
}

TEST_F(Codecs, WrittenSaveTextReadsBackThroughTheSameCodec) {
    Nest n;
    n.count = -3;
    n.marks = {4, 5};
    std::string text;
    Codec<Nest>::write(text, n);
    // The exact text is pinned: no spaces, and keys in reflect order.
    EXPECT_EQ(text, R"({"count":-3,"marks":[4,5]})");
    Nest back;
    ReadCtx strict;
    ASSERT_TRUE(Codec<Nest>::read(json::parse(text), back, strict));
    EXPECT_EQ(back.count, -3);
    EXPECT_EQ(back.marks, n.marks);
    // Compared as parsed JSON, so spacing and key order play no part in this check.
    EXPECT_EQ(Codec<Nest>::dump(n), json::parse(text)) << "the dump shows the same object";
}
