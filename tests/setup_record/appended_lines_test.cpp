// Which changes of a system text file are appended lines that the removal
// may take out one by one, and which need the whole earlier file.

#include "launcher/logic/appended_lines.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

struct AppendCase {
    const char* name;
    const char* before;
    const char* after;
    std::optional<std::vector<std::string>> appended;
};

void PrintTo(const AppendCase& c, std::ostream* out) {
    *out << c.name;
}

class AppendedLinesTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendedLinesTest, AreTheLinesPastTheWholeEarlierText) {
    EXPECT_EQ(AppendedLines(GetParam().before, GetParam().after), GetParam().appended);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AppendedLinesTest,
    ::testing::Values(
        AppendCase{"TwoLines", "PATH C:\\DOS\r\n", "PATH C:\\DOS\r\nSET A=1\r\nSET B=2\r\n",
                   std::vector<std::string>{"SET A=1", "SET B=2"}},
        AppendCase{"ToAnEmptyFile", "", "SET A=1\r\n", std::vector<std::string>{"SET A=1"}},
        // The earlier text changed as well: only the whole file restores it.
        AppendCase{"EarlierLineChanged", "PATH C:\\DOS\r\n", "PATH C:\\GAME\r\nSET A=1\r\n",
                   std::nullopt},
        // Taken out again, the lines would not give the earlier bytes back.
        AppendCase{"NoLineBreakAtTheEnd", "PATH C:\\DOS", "PATH C:\\DOS\r\nSET A=1\r\n",
                   std::nullopt},
        AppendCase{"LineFeedsOnly", "PATH C:\\DOS\n", "PATH C:\\DOS\nSET A=1\n", std::nullopt},
        AppendCase{"Shortened", "PATH C:\\DOS\r\nSET A=1\r\n", "PATH C:\\DOS\r\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditedFile, IsOneOfTheSystemTextFilesInAnyLetterCase) {
    for (const char* path : {"AUTOEXEC.BAT", "autoexec.bat", "WINDOWS/WIN.INI",
                             "C:\\WINDOWS\\system.ini", "CONFIG.SYS"})
        EXPECT_TRUE(IsLineEditedFile(path)) << path;
    for (const char* path : {"GAME/GAME.INI", "AUTOEXEC.BAK", "WINDOWS/WIN.INI.OLD"})
        EXPECT_FALSE(IsLineEditedFile(path)) << path;
}

} // namespace
