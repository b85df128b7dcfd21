/*
 * Checks how a list of names separated by ';' is split and joined again. Plain texts are run both
 * ways and must come back unchanged. Texts with a byte-order mark or trailing line breaks are only
 * split, because those bytes are dropped and joining cannot restore them. The default list must
 * survive the same round trip.
 */
#include "data/skin_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(SkinList, SplitKeepsEveryPiece) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // A text with n separators gives n + 1 names: "a;;b" has two, so three names with an empty one
    // between. Empty text therefore gives one empty name, not none.
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a;b", {"a", "b"}},
        {"a;;b", {"a", "", "b"}},
        {";", {"", ""}},
        {"a;", {"a", ""}},
        {";a", {"", "a"}},
        {"hero/body;hero/body", {"hero/body", "hero/body"}}, // names may repeat
        {" a ; b ", {" a ", " b "}},                         // nothing is trimmed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitSkinList(c.text), c.names) << '"' << c.text << '"';
        EXPECT_EQ(joinSkinList(c.names), c.text) << '"' << c.text << '"';
    }
}

TEST(SkinList, SplitDropsWhatTextEditorsAdd) {
    // A byte-order mark used to become part of the first name, a line break of the last.
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFhero/body;hero/eye", {"hero/body", "hero/eye"}},
        {"hero/body;hero/eye\n", {"hero/body", "hero/eye"}},
        {"hero/body;hero/eye\r\n\r\n", {"hero/body", "hero/eye"}},
        {"\xEF\xBB\xBF\n", {""}},
        {"hero/body\n;hero/eye", {"hero/body\n", "hero/eye"}}, // only at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitSkinList(c.text), c.names);
}

TEST(SkinList, JoinOfNoNamesIsEmpty) {
    // No names and one empty name join to the same text, so an empty list does not survive a round
    // trip.
    EXPECT_EQ(joinSkinList({}), "");
}

TEST(SkinList, DefaultLookHasFifteenNamesEndingWithTheStick) {
    auto names = splitSkinList(kDefaultSkinList);
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names.front(), "hero/body");
    EXPECT_EQ(names[13], "hero/eye");
    EXPECT_EQ(names.back(), "equipment/weapons/stick");
    EXPECT_EQ(joinSkinList(names), kDefaultSkinList);
}
