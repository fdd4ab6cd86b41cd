// The line list in memory: splitting bytes into lines, the text form, and
// access by number.

#include "common/line_list.h"
#include "platform/failure.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

using Lines = std::vector<std::string>;

// Checks how bytes become lines and how a LineList behaves in memory: its text form, its bounds
// checks, its edits and its version number. Splitting is tested twice, against a table of small
// cases and against a plain byte-by-byte reader on random input. Tests of misuse also check that
// the list is unchanged afterwards.
TEST(LineListSplitting, BreaksAtCrLfAndCrLfPairs) {
    struct Case {
        // A std::string and not a char pointer, since two cases hold a NUL and need their length
        // given.
        std::string bytes;
        Lines lines;
    } const cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\n", {"a"}},
        {"a\r", {"a"}},
        {"\r\n", {""}},
        {"a\n\n", {"a", ""}},
        {"a\n\r", {"a", ""}}, // LF CR is two breaks
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n\nx", {"", "", "x"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}}, // NUL ends the text
        {std::string("\0a", 2), {}},
        {"  spaced \t\r\n\xE9\xFF", {"  spaced \t", "\xE9\xFF"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SplitLines(cases[i].bytes), cases[i].lines);
        // The same cases go through setText, which must drop the line already there.
        LineList list({"replaced"});
        list.setText(cases[i].bytes);
        EXPECT_EQ(list.lines(), cases[i].lines);
    }
}

// The line reader looks at eight bytes at a time: breaks at every place
// of a word, bytes with the high bit set, NUL, and texts of every length
// agree with a byte-by-byte reading.
TEST(LineListSplitting, TheWordwiseReaderAgreesWithAByteByByteReading) {
    const auto byteByByte = [](std::string_view bytes) {
        // With no NUL, find returns npos and substr keeps the whole text.
        bytes = bytes.substr(0, bytes.find('\0'));
        Lines lines;
        std::string line;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\r' && bytes[i] != '\n') {
                line += bytes[i];
                continue;
            }
            lines.push_back(line);
            line.clear();
            // The LF of a CR LF pair is skipped here; otherwise "a\r\nb" would give an empty line
            // between a and b.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
        // Text after the last break is a line, but a final break opens no further one: "a\n" gives
        // just a.
        if (!line.empty())
            lines.push_back(line);
        return lines;
    };
    // A fixed seed makes each run test the same texts, so a failure can be repeated.
    std::mt19937 random(3);
    // \x8D and \x8A are CR and LF with the high bit set, and \x0E, \x0C and \x09 are their
    // neighbours in value: the bytes that a test on whole words could mistake for a break.
    const char alphabet[] = {'a', '\r', '\n', '\x8D', '\x8A', '\x0E', '\x0C', '\x09', '\xFF'};
    for (int round = 0; round < 3000; ++round) {
        // Lengths from 0 to 39 cover texts shorter than a word and every size of remainder after
        // whole words.
        std::string bytes(random() % 40, 'x');
        for (char& c : bytes)
            c = random() % 3 ? 'x' : alphabet[random() % std::size(alphabet)];
        // Kept rare, because a NUL cuts off everything behind it and would leave little to
        // compare.
        if (round % 50 == 0 && !bytes.empty())
            bytes[random() % bytes.size()] = '\0';
        ASSERT_EQ(SplitLines(bytes), byteByByte(bytes)) << ::testing::PrintToString(bytes);
    }
}

TEST(LineListText, EveryLineEndsWithCrLf) {
    EXPECT_EQ(LineList().text(), "");
    // One empty line is a lone break, which keeps it distinct from a list without lines.
    EXPECT_EQ(LineList({""}).text(), "\r\n");
    EXPECT_EQ(LineList({"a", "", "\xE9"}).text(), "a\r\n\r\n\xE9\r\n");
    const LineList list({"title", "", "line\xA0with\x80 bytes", " x "});
    LineList back;
    back.setText(list.text());
    EXPECT_EQ(back, list);
}

TEST(LineListIndex, OutOfRangeRaisesListIndexOutOfBounds) {
    LineList list({"zero", "one"});
    // Insert has a wider range than the others: with two lines, index 2 still appends, so only 3
    // fails.
    const std::vector<std::function<void()>> misuses = {
        [&] { list.at(2); },
        [&] { list.set(2, "x"); },
        [&] { list.insert(3, "x"); },
        [&] { list.remove(2); },
        [&] { list.at(static_cast<std::size_t>(-1)); },
        [] { LineList().at(0); },
        [] { LineList().remove(0); },
    };
    for (std::size_t i = 0; i < misuses.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            misuses[i]();
            ADD_FAILURE() << "no failure raised";
        } catch (const win::Failure& failure) {
            EXPECT_STREQ(failure.what(), "List index out of bounds");
        }
    }
    EXPECT_EQ(list.lines(), (Lines{"zero", "one"}));
}

TEST(LineListIndex, EditsInRange) {
    LineList list({"zero", "one"});
    // From zero, one the steps give zero, one, two; then first, zero, one, two; then first, ZERO,
    // one, two; removing index 2 takes out one.
    list.insert(2, "two"); // at the end
    list.insert(0, "first");
    list.set(1, "ZERO");
    list.remove(2);
    EXPECT_EQ(list.lines(), (Lines{"first", "ZERO", "two"}));
    EXPECT_EQ(list.at(2), "two");
}

TEST(LineListIndex, SpliceReplacesARunOfLines) {
    struct Case {
        std::size_t index;
        std::size_t count;
        Lines inserted;
        Lines expected;
    } const cases[] = {
        {1, 0, {"a", "b"}, {"zero", "a", "b", "one", "two"}}, {0, 2, {}, {"two"}},
        {1, 1, {"x", "y"}, {"zero", "x", "y", "two"}},        {0, 3, {"only"}, {"only"}},
        {3, 0, {"end"}, {"zero", "one", "two", "end"}},
    };
    for (const Case& c : cases) {
        LineList list({"zero", "one", "two"});
        list.splice(c.index, c.count, c.inserted);
        EXPECT_EQ(list.lines(), c.expected) << c.index << " " << c.count;
    }
    LineList list({"zero", "one", "two"});
    // Of three lines, index 4 is past the end, and 2 with a count of 2 runs one line over. In the
    // last pair index plus count wraps round to 0, so a bounds check that simply added them would
    // let it through.
    for (const auto& [index, count] :
         {std::pair<std::size_t, std::size_t>{4, 0}, {2, 2}, {1, static_cast<std::size_t>(-1)}}) {
        try {
            list.splice(index, count, {"x"});
            ADD_FAILURE() << "no failure raised for " << index << " " << count;
        } catch (const win::Failure& failure) {
            EXPECT_STREQ(failure.what(), "List index out of bounds");
        }
    }
    EXPECT_EQ(list.lines(), (Lines{"zero", "one", "two"}));
}

TEST(LineListVersion, EveryChangeRenewsItAndACopyKeepsIt) {
    LineList list({"a"});
    LineList copy = list;
    EXPECT_EQ(copy.version(), list.version());
    // Holds every number seen so far; insert reports false if a change brings back an earlier one,
    // not just the previous one.
    std::set<std::uint64_t> seen{list.version()};
    // The order matters, as each step works on what the last one left: a,b; c,b; c,d,b; d,b; b;
    // e,f; then empty.
    const std::vector<std::function<void()>> changes = {
        [&] { list.add("b"); },  [&] { list.set(0, "c"); },      [&] { list.insert(1, "d"); },
        [&] { list.remove(0); }, [&] { list.splice(0, 1, {}); }, [&] { list.setText("e\r\nf"); },
        [&] { list.clear(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        EXPECT_TRUE(seen.insert(list.version()).second) << i;
    }
    // Read before the move, since the moved-from list gets a new number. The copy still has the
    // one it took from the list before the changes.
    const std::uint64_t copied = copy.version();
    LineList moved = std::move(copy);
    EXPECT_EQ(moved.version(), copied);
    // The list moved from is left empty, with a number of its own.
    EXPECT_NE(copy.version(), copied);
    EXPECT_TRUE(copy.empty());
}

} // namespace
