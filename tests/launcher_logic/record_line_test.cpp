// The record line's helpers: the field split, the first capital and the cut
// at the end.

#include "launcher/logic/record_line.h"
#include "tests/launcher_logic/naive_catalogue.h"

#include <gtest/gtest.h>
#include <random>

namespace {

struct SplitCase {
    const char* label;
    const char* line;
    Record expected;
};

class SplitRecordTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRecordTest, GivesTheThreeFields) {
    const Record record = splitrecord(GetParam().line);
    EXPECT_EQ(record.name, GetParam().expected.name);
    EXPECT_EQ(record.run, GetParam().expected.run);
    EXPECT_EQ(record.setup, GetParam().expected.setup);
}

// The third field ends at the third caret and the rest is dropped: "a^b^c^d^e" gives a, b and c.
// Absent fields come out empty, so a line without a caret is all name. The "+" is left on the name
// here.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitRecordTest,
    ::testing::Values(SplitCase{"Whole",
                                "Doom^C:\\DOOM\\DOOM.EXE^C:\\DOOM\\SETUP.EXE",
                                {"Doom", "C:\\DOOM\\DOOM.EXE", "C:\\DOOM\\SETUP.EXE"}},
                      SplitCase{"WindowsMarkerKept",
                                "Write+^C:\\WRITE.EXE^NONE",
                                {"Write+", "C:\\WRITE.EXE", "NONE"}},
                      SplitCase{"OneCaret", "Name^Run", {"Name", "Run", ""}},
                      SplitCase{"NoCaret", "Name", {"Name", "", ""}},
                      SplitCase{"Empty", "", {"", "", ""}},
                      SplitCase{"FourthFieldDropped", "a^b^c^d^e", {"a", "b", "c"}},
                      SplitCase{"EmptyFields", "^^", {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.label); });

// The seed is fixed and no distribution is used, so each run tests the same 2000 lines. They have
// 0 to 11 characters, and the caret stands twice in the alphabet, which makes lines with several
// fields more frequent.
TEST(SplitRecord, AgreesWithTheCharacterWalkOnRandomLines) {
    std::mt19937 random(7);
    const std::string alphabet = "ab^^ \xE9+";
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            line += alphabet[random() % alphabet.size()];
        const Record fast = splitrecord(line);
        const Record naive = NaiveSplitRecord(line);
        // ASSERT ends the test at the first line on which the two splits differ and prints that
        // line.
        ASSERT_EQ(fast.name, naive.name) << line;
        ASSERT_EQ(fast.run, naive.run) << line;
        ASSERT_EQ(fast.setup, naive.setup) << line;
    }
}

// Only the bytes a to z change. A digit, a capital or a byte above 127 in front is left as it is,
// and an empty text stays empty.
TEST(CapitalizeFirst, UpperCasesOnlyAFirstLetterFromAToZ) {
    EXPECT_EQ(capitalizefirst("paint"), "Paint");
    EXPECT_EQ(capitalizefirst("zork+"), "Zork+");
    EXPECT_EQ(capitalizefirst("Paint"), "Paint");
    EXPECT_EQ(capitalizefirst("3d pinball"), "3d pinball");
    EXPECT_EQ(capitalizefirst("\xE9lan"), "\xE9lan"); // a Windows-1252 letter stays
    EXPECT_EQ(capitalizefirst(""), "");
}

// A count larger than the text must give an empty text and not wrap around: "a" with 3 cut off is
// "".
TEST(DropLast, CutsTheEndOrEmpties) {
    EXPECT_EQ(droplast("Paint+", 1), "Paint");
    EXPECT_EQ(droplast("+", 1), "");
    EXPECT_EQ(droplast("ab", 2), "");
    EXPECT_EQ(droplast("a", 3), "");
    EXPECT_EQ(droplast("", 1), "");
}

} // namespace
