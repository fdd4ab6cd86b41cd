// The one sorted order and the sorted line list that keeps it.

#include "common/sorted_line_list.h"
#include "common/text_order.h"

#include <gtest/gtest.h>

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(TextOrder, FoldsAsciiLettersAndComparesBytesUnsigned) {
    struct Case {
        const char* a;
        const char* b;
        int order; // -1, 0 or 1
    } const cases[] = {
        {"abc", "ABC", 0},
        {"a", "B", -1},
        {"B", "a", 1},
        {"ab", "abc", -1},
        {"", "a", -1},
        {"", "", 0},
        // '_' (0x5F) lies between 'Z' (0x5A) and 'a' (0x61), but 'Z' is
        // compared as 'z' (0x7A), so '_' sorts before every letter.
        {"_", "a", -1},
        {"_", "Z", -1},
        {"[", "a", -1},
        {"~", "z", 1},
        // Bytes from 0x80 count as large, and only A..Z are folded.
        {"\xE9", "z", 1},
        {"\x80", "\x7F", 1},
        {"\xC9", "\xE9", -1},
        {"z", "\xFF", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(CompareText(c.b, c.a)), -c.order);
        EXPECT_EQ(TextLess(c.a, c.b), c.order < 0);
    }
}

TEST(SortedLineList, SortsEachAddedLineIntoPlace) {
    SortedLineList list;
    const std::vector<std::pair<std::string, std::size_t>> additions = {
        {"Quake", 0}, {"doom", 0}, {"_setup", 0}, {"\xC9lite", 3}, {"zork", 3}, {"Zork II", 4},
    };
    for (const auto& [line, index] : additions) {
        SCOPED_TRACE(line);
        EXPECT_EQ(list.add(line), index);
    }
    EXPECT_EQ(list.lines(),
              (std::vector<std::string>{"_setup", "doom", "Quake", "zork", "Zork II", "\xC9lite"}));
}

TEST(SortedLineList, EqualLinesKeepTheOrderTheyCameIn) {
    SortedLineList list;
    for (const char* line : {"b", "apple", "APPLE", "a", "Apple", "apple"})
        list.add(line);
    EXPECT_EQ(list.lines(),
              (std::vector<std::string>{"a", "apple", "APPLE", "Apple", "apple", "b"}));
    list.remove(1);
    EXPECT_EQ(list.at(1), "APPLE");
    EXPECT_EQ(list.count(), 5u);
}

} // namespace
