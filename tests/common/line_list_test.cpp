// The line list in memory: splitting bytes into lines, the text form, and
// access by number.

#include "common/line_list.h"
#include "platform/failure.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    std::string bytes;
    Lines lines;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    for (const char ch : c.bytes) {
        switch (ch) {
        case '\r':
            *out << "<CR>";
            break;
        case '\n':
            *out << "<LF>";
            break;
        case '\0':
            *out << "<NUL>";
            break;
        default:
            *out << ch;
        }
    }
}

class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, BreaksAtCrLfAndCrLfPairs) {
    EXPECT_EQ(SplitLines(GetParam().bytes), GetParam().lines);
    LineList list;
    list.add("replaced");
    list.setText(GetParam().bytes);
    EXPECT_EQ(list.lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    LineList, Splitting,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"one", {"one"}}, SplitCase{"a\r\nb", {"a", "b"}},
                      SplitCase{"a\rb", {"a", "b"}}, SplitCase{"a\nb", {"a", "b"}},
                      SplitCase{"a\r\n", {"a"}}, SplitCase{"a\n", {"a"}}, SplitCase{"a\r", {"a"}},
                      SplitCase{"\r\n", {""}}, SplitCase{"a\n\n", {"a", ""}},
                      SplitCase{"a\n\r", {"a", ""}}, // LF CR is two breaks
                      SplitCase{"a\r\r\nb", {"a", "", "b"}},
                      SplitCase{"a\r\n\r\nb", {"a", "", "b"}}, SplitCase{"\n\nx", {"", "", "x"}},
                      SplitCase{std::string("a\nb\0c\nd", 7), {"a", "b"}},
                      SplitCase{std::string("\0a", 2), {}},
                      SplitCase{"  spaced \t\r\n\xE9\xFF", {"  spaced \t", "\xE9\xFF"}}));

TEST(LineListText, EveryLineEndsWithCrLf) {
    EXPECT_EQ(LineList().text(), "");
    EXPECT_EQ(LineList({""}).text(), "\r\n");
    EXPECT_EQ(LineList({"a", "", "\xE9"}).text(), "a\r\n\r\n\xE9\r\n");
    const LineList list({"title", "", "line\xA0with\x80 bytes", " x "});
    LineList back;
    back.setText(list.text());
    EXPECT_EQ(back, list);
}

TEST(LineListIndex, OutOfRangeRaisesListIndexOutOfBounds) {
    LineList list({"zero", "one"});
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
    list.insert(2, "two"); // at the end
    list.insert(0, "first");
    list.set(1, "ZERO");
    list.remove(2);
    EXPECT_EQ(list.lines(), (Lines{"first", "ZERO", "two"}));
    EXPECT_EQ(list.at(2), "two");
}

} // namespace
