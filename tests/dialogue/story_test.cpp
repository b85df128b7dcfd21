// Our story text: lines in order, several stories in one text kept apart, faults reported
// with their line numbers, and the villagers' stories of Home read by the same reader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/content_dir.h"
#include "engine/dialogue/story.h"

using namespace seven::dialogue;

namespace {
// Takes the story by value, so playing it to the end leaves the caller's copy where it was.
std::vector<std::string> playAll(Story s) {
    std::vector<std::string> out;
    while (s.canContinue())
        out.push_back(s.next());
    return out;
}
} // namespace

TEST(Story, ThreeLinesPlayInOrderThenItCannotContinue) {
    std::vector<StoryError> errors;
    // The second line has spaces on both sides and a carriage return, and all of them must go.
    auto s = makeStory("== greeting\nOne.\n  Two, trimmed.  \r\nThree!\n", "greeting", errors);
    ASSERT_TRUE(s) << (errors.empty() ? "" : errors[0].describe());
    EXPECT_TRUE(s->canContinue());
    EXPECT_EQ(s->next(), "One.");
    EXPECT_EQ(s->next(), "Two, trimmed.");
    EXPECT_TRUE(s->canContinue());
    EXPECT_EQ(s->next(), "Three!");
    EXPECT_FALSE(s->canContinue());
    EXPECT_EQ(s->next(), "") << "past the end gives nothing and stays safe";
    // next() was called four times, but the call past the end is not counted as a played line.
    EXPECT_EQ(s->played(), 3u);
}

TEST(Story, SeveralStoriesInOneTextAreKeptApart) {
    // The byte-order mark stands right before a note, so the note is recognised only if the mark
    // is removed first. Blank lines and notes inside a story neither end it nor become lines, and
    // the last line needs no line break.
    const char* text = "\xEF\xBB\xBF# notes are skipped\n"
                       "== anna\n"
                       "Hello.\n"
                       "\n"
                       "   # an indented note\n"
                       "Bye.\n"
                       "== boris\n"
                       "Хорошо!\n"
                       "== c_3\n"
                       "Only line";
    StoryText t = parseStoryText(text);
    ASSERT_TRUE(t.ok()) << t.errors[0].describe();
    // The count is asserted before the pointers from find() are dereferenced below.
    ASSERT_EQ(t.stories.size(), 3u);
    EXPECT_EQ(playAll(*t.find("anna")), (std::vector<std::string>{"Hello.", "Bye."}));
    EXPECT_EQ(playAll(*t.find("boris")), (std::vector<std::string>{"Хорошо!"}));
    EXPECT_EQ(playAll(*t.find("c_3")), (std::vector<std::string>{"Only line"}));
    // Two stories made from one text run on their own.
    std::vector<StoryError> e;
    // Advancing one story must not move the other: after a gives its first line, b still starts at
    // "Hello." and a goes on to "Bye."
    auto a = makeStory(text, "anna", e);
    auto b = makeStory(text, "anna", e);
    a->next();
    EXPECT_EQ(b->next(), "Hello.");
    EXPECT_EQ(a->next(), "Bye.");
    EXPECT_FALSE(makeStory(text, "dora", e));
    // Reading the first entry also shows that the two successful calls above left no error in the
    // shared list.
    EXPECT_EQ(e.at(0).describe(), "no story named \"dora\"");
    EXPECT_FALSE(makeStory(text, "", e)) << "three stories: one must be named";
    EXPECT_TRUE(makeStory("== solo\nHi", "", e)) << "a text of one story needs no name";
}

TEST(Story, FaultsAreReportedWithTheirLineNumbers) {
    struct Case {
        std::string text;
        std::vector<std::string> errors;
    } cases[] = {
        {"Hello\n== a\nHi", {"line 1: speech before the first \"== name\" header"}},
        {"== a\nHi\n== Bad Name\nx",
         {"line 3: bad story name \"Bad Name\" (lower-case letters, digits and '_')"}},
        {"== a\nHi\n==\nx", {"line 3: bad story name \"\" (lower-case letters, digits and '_')"}},
        {"== a\nHi\n\n== a\nAgain", {"line 4: the story \"a\" is already named on line 1"}},
        {"# c\n== a\n# only notes\n\n== b\nHi", {"line 2: the story \"a\" has no line"}},
        {"== a\nfine\nbad \xff byte\n", {"line 3: the text is not UTF-8"}},
        {"== a\r\nfine\r\n\xc3\r\n", {"line 3: the text is not UTF-8"}},
        {"", {"the text holds no story"}},
        {"# nothing but notes\n\n", {"the text holds no story"}},
        {"x\n== a\n== b\ny",
         {"line 1: speech before the first \"== name\" header", "line 2: the story \"a\" has no line"}},
    };
    for (const auto& c : cases) {
        StoryText t = parseStoryText(c.text);
        std::vector<std::string> got;
        for (const auto& e : t.errors)
            got.push_back(e.describe());
        EXPECT_EQ(got, c.errors) << c.text;
        // One fault rejects the whole text, even when another story in it is sound.
        EXPECT_TRUE(t.stories.empty()) << "a faulty text makes no story";
        std::vector<StoryError> errors;
        EXPECT_FALSE(makeStory(c.text, "a", errors));
        // makeStory passes on the parser's faults as they are, without adding that the story "a"
        // was not found.
        EXPECT_EQ(errors.size(), c.errors.size());
    }
}

TEST(Story, ReferencesNameAFileAndAStory) {
    StoryRef r = StoryRef::parse("dialogue/home.txt#kuzma");
    EXPECT_EQ(r.file, "dialogue/home.txt");
    EXPECT_EQ(r.story, "kuzma");
    // Without a '#' the story name stays empty, which makeStory accepts for a text holding a
    // single story.
    r = StoryRef::parse("dialogue/one.txt");
    EXPECT_EQ(r.file, "dialogue/one.txt");
    EXPECT_EQ(r.story, "");
    std::vector<StoryError> e;
    EXPECT_FALSE(loadStory(seven::contentDir(), "dialogue/missing.txt#x", e));
    EXPECT_EQ(e.at(0).describe(), "cannot read dialogue/missing.txt");
    // The list still holds the error of the call before, so only the failed result is checked
    // here.
    EXPECT_FALSE(loadStory(seven::contentDir(), "#x", e));
}

TEST(Story, TheVillagersOfHomeEachTellSeveralLines) {
    std::ifstream in(seven::contentDir() + "/dialogue/home.txt", std::ios::binary);
    // Stops here if the file cannot be opened, which would otherwise look like a text holding no
    // story.
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    StoryText t = parseStoryText(text.str());
    ASSERT_TRUE(t.ok()) << t.errors[0].describe();
    for (const char* name : {"kuzma", "marfa", "dunya", "boyan"}) {
        const Story* s = t.find(name);
        ASSERT_TRUE(s) << name;
        EXPECT_GE(s->lines().size(), 3u) << name;
        // size() counts bytes, not letters. A Cyrillic letter takes two bytes in UTF-8, so the
        // limit of 160 allows about 80 of them.
        for (const auto& line : s->lines())
            EXPECT_LE(line.size(), 160u) << name << ": the panel shows about three lines";
    }
}
