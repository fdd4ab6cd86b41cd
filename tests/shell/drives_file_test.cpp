// Lines of the root's drives file that map nothing, as a user mistypes
// them: each is named on standard error with its number and its text as
// written, once per program run however often the program reads the file,
// and the good lines still map their drives.

#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

struct DrivesCase {
    const char* name;
    const char* drives;   // the drives file
    const char* lines[3]; // the lines named, "number:text", up to three
};

void PrintTo(const DrivesCase& c, std::ostream* out) {
    *out << c.name;
}

const DrivesCase kCases[] = {
    {"WellFormed", "C=drive_c\nZ=/\n", {}},
    {"BlankLinesAreNoMistake", "C=drive_c\n\n  \t\nZ=/\n", {}},
    {"SpaceForEquals", "C=drive_c\nZ=/\nD /home/me/dos\n", {"3:D /home/me/dos"}},
    {"NoFolder", "C=drive_c\nE=\nZ=/\n", {"2:E="}},
    {"DigitForLetter", "C=drive_c\n1=/tmp\nZ=/\n", {"2:1=/tmp"}},
    {"CountedAsCrLfLines", "C=drive_c\r\n\r\nE=\r\nZ=/\r\nF\r\n", {"3:E=", "5:F"}},
    // The file is the host's, in UTF-8, and so is what is said of it.
    {"LetterBeyondAscii", "C=drive_c\nZ=/\nD /home/m\xc3\xa9/dos\n", {"3:D /home/m\xc3\xa9/dos"}},
};

// What a program says of the drives file's lines, in order.
std::string Said(const char* program, const fs::path& file, const DrivesCase& c) {
    std::string said;
    for (const char* line : c.lines) {
        if (!line)
            break;
        const std::string text = line;
        const std::size_t colon = text.find(':');
        said += std::string(program) + ": Line " + text.substr(0, colon) + " of the drives file " +
                file.string() + " (\"" + text.substr(colon + 1) +
                "\") is not of the form X=folder and maps no drive.\n";
    }
    return said;
}

class DrivesFileLines : public RootTest, public ::testing::WithParamInterface<DrivesCase> {};

TEST_P(DrivesFileLines, AreNamedOnceEachWithTheirNumber) {
    const DrivesCase& c = GetParam();
    const fs::path drives = root.path() / "drives";
    TempRoot::writeFile(drives, c.drives);

    const ProgramRun list = RunProgram("launcher", {"--list"}, root.path(), root.path());
    ASSERT_TRUE(list.finished);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.err, Said("launcher", drives, c));

    // An install reads the drives file again and again: still each line
    // once, and drive C, mapped by a good line, gets the product.
    const fs::path media = fs::path(VANTOREL_BIN_DIR).parent_path() / "media/sample";
    const ProgramRun install = RunProgram("installer", {"--unattended"}, root.path(), media);
    ASSERT_TRUE(install.finished);
    EXPECT_EQ(install.exitCode, 0) << install.err;
    EXPECT_EQ(install.err, Said("installer", drives, c));
    EXPECT_TRUE(fs::exists(root.driveC() / "program files/Vantorel Sample/sample.exe"));
}

INSTANTIATE_TEST_SUITE_P(Table, DrivesFileLines, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
