// The form of a setup script: every script of the worked example's kind and
// of the suite's own media passes; a script of another installer, or one
// with a slip of the pen in a fixed line or a section header, is refused
// with its path, the line's number and text, and what the line must be.

#include "common/line_list.h"
#include "installer/logic/script_form.h"
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// Every expected refusal starts with this path. No test here creates a file under it: the lines go
// to the check in memory.
constexpr const char* kPath = "C:\\SETUP\\setup.ini";

// Indices count from 0, as the messages do: 0 to 4 are the fixed lines, the headers stand at 5,
// 10, 13 and 15, and there are 16 lines in all. The last :install ends the settings section opened
// at 13. The line numbers expected in the refusals rest on this layout, so a line added or removed
// here shifts them.
Lines WorkedExample() {
    return {"\\Skyline",  "Skyline",  "Skyline Pinball", "pinball.exe",
            "skyline",    ":install", "PINBALL.EX_",     "TABLES.DAT",
            "remove.exe", "",         ":win\\system",    "SKYSND.DL_",
            "",           ":ini",     "~\\TABLES.DAT",   ":install"};
}

Lines FixedLines() {
    Lines lines = WorkedExample();
    lines.resize(5);
    return lines;
}

// Replaces one line and leaves the count as it was, so the index given is also the number a
// refusal must name. An index beyond 15 makes at() throw instead of lengthening the script.
Lines With(std::size_t line, std::string text) {
    Lines lines = WorkedExample();
    lines.at(line) = std::move(text);
    return lines;
}

Lines Appended(std::initializer_list<const char*> more) {
    Lines lines = WorkedExample();
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The message of the refusal; empty when the script passes.
std::string Refusal(const Lines& lines) {
    // Only win::Failure counts as a refusal. Another exception type leaves this helper and fails
    // the test instead of passing for a message.
    try {
        RequireSetupScript(LineList(lines), kPath);
    } catch (const win::Failure& failure) {
        return failure.what();
    }
    return {};
}

// Reads the bytes in binary mode, so the line ends reach setText as they are in the file. A file
// that cannot be opened raises no error here: its text is simply empty.
Lines MediaScript(const char* relative) {
    std::ifstream file(std::filesystem::path(VANTOREL_SOURCE_DIR) / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    LineList lines;
    lines.setText(bytes.str());
    return lines.lines();
}

// The name becomes the last part of the test's name, so it must be unique within its suite and
// made of letters, digits or underscores.
struct FormCase {
    const char* name;
    Lines lines;
};

// GoogleTest finds this overload through the argument's namespace. Without it, a failing case
// would be described by the raw bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptPasses : public ::testing::TestWithParam<FormCase> {};

TEST_P(ScriptPasses, WithoutAWord) {
    // Comparing with the empty text, rather than testing a flag, makes a failure print the refusal
    // that was not expected.
    EXPECT_EQ(Refusal(GetParam().lines), "");
}

INSTANTIATE_TEST_SUITE_P(
    Form, ScriptPasses,
    ::testing::Values(
        FormCase{"WorkedExample", WorkedExample()},
        FormCase{"SampleMedia", MediaScript("media/setup.ini")},
        FormCase{"TessalineMedia", MediaScript("media/tessaline/setup.ini")},
        FormCase{"FixedLinesOnly", FixedLines()},
        FormCase{"DestinationTwoDeepWithBlanks", With(0, "\\Games\\Sky Line ")},
        FormCase{"MainProgramInASubfolder", With(3, "bin\\pinball.exe")},
        FormCase{"FreeTextBeforeTheFirstHeader",
                 Lines{"\\Skyline", "Skyline", "Skyline Pinball", "pinball.exe", "skyline",
                       "Free text: [Setup] and C:\\anything", ";comment", ":install",
                       "PINBALL.EX_"}},
        FormCase{"LiteralFolders", Appended({"", ":C:\\GAMES\\", "HISCORE.DAT", "", ":data\\",
                                             "LEVELS.DAT", "", ":\\", "ROOT.TXT"})},
        FormCase{"SettingsSectionEndedByAnother", Appended({":ini", ">", ":ini", "~\\A", ":win"})},
        FormCase{"HeaderRightAfterAFileLine", With(9, ":win")}),
    [](const auto& info) { return std::string(info.param.name); });

// The message starts with its own space or comma, because the test joins it to the path with
// nothing between.
struct RefusedCase {
    const char* name;
    Lines lines;
    std::string message; // after the path
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ScriptRefused, NamingTheLineAndItsRule) {
    // The whole message is compared, so a change of wording, quoting or punctuation in the check
    // has to be made in the expected texts too.
    EXPECT_EQ(Refusal(GetParam().lines), kPath + GetParam().message);
}

// The rule constants hold what the line must be. Each starts with a space, since it follows the
// fault directly.
const std::string kLine0Rule =
    " (line 0 is a backslash and the destination's folder below c:\\program files, as "
    "\\Skyline)";
const std::string kLine3Rule =
    " (line 3 names the main program file within the destination folder, as pinball.exe)";
const std::string kLine4Rule = " (line 4 is the settings file's name without .ini, as skyline)";
const std::string kHeaderRule = " (a section header is :install, :win, :win\\system, :ini or a "
                                "folder that ends with a backslash)";
const std::string kForbidden =
    "holds one of the characters \\ / : * ? \" < > | or a control character";

std::vector<RefusedCase> Refusals() {
    return {
        {"Empty", {}, " has 0 lines; a setup script needs at least 5 (lines 0 to 4)"},
        {"OneLine", {"\\Skyline"}, " has 1 line; a setup script needs at least 5 (lines 0 to 4)"},
        {"AnotherInstallersIni",
         {"[Setup]", "AppName=Skyline", "Version=1.0", "", "[Files]", "pinball.exe=1"},
         ", line 0, \"[Setup]\": does not begin with a backslash" + kLine0Rule},
        {"DestinationWithoutBackslash", With(0, "Skyline"),
         ", line 0, \"Skyline\": does not begin with a backslash" + kLine0Rule},
        {"DestinationEmpty", With(0, ""),
         ", line 0, \"\": does not begin with a backslash" + kLine0Rule},
        {"DestinationProgramFilesItself", With(0, "\\"),
         ", line 0, \"\\\": has a name that is empty" + kLine0Rule},
        {"DestinationAbove", With(0, "\\..\\WINDOWS"),
         ", line 0, \"\\..\\WINDOWS\": has a name that is made of dots only" + kLine0Rule},
        {"DestinationDoubleBackslash", With(0, "\\Sky\\\\line"),
         ", line 0, \"\\Sky\\\\line\": has a name that is empty" + kLine0Rule},
        {"DestinationTrailingBackslash", With(0, "\\Skyline\\"),
         ", line 0, \"\\Skyline\\\": has a name that is empty" + kLine0Rule},
        {"DestinationWithADrive", With(0, "\\D:\\Skyline"),
         ", line 0, \"\\D:\\Skyline\": has a name that " + kForbidden + kLine0Rule},
        {"ControlCharactersShownAsQuestionMarks", With(0, "\x1b[31mred"),
         ", line 0, \"?[31mred\": does not begin with a backslash" + kLine0Rule},
        {"LongLineCut", With(0, std::string(100, 'x')),
         ", line 0, \"" + std::string(60, 'x') + "...\": does not begin with a backslash" +
             kLine0Rule},
        {"MainProgramEmpty", With(3, ""), ", line 3, \"\": has a name that is empty" + kLine3Rule},
        {"MainProgramAbsolute", With(3, "C:\\pinball.exe"),
         ", line 3, \"C:\\pinball.exe\": has a name that " + kForbidden + kLine3Rule},
        {"MainProgramFromTheRoot", With(3, "\\pinball.exe"),
         ", line 3, \"\\pinball.exe\": has a name that is empty" + kLine3Rule},
        {"MainProgramAbove", With(3, "..\\pinball.exe"),
         ", line 3, \"..\\pinball.exe\": has a name that is made of dots only" + kLine3Rule},
        {"SettingsNameEmpty", With(4, ""),
         ", line 4, \"\": is no single name: it is empty" + kLine4Rule},
        {"SettingsNameAPath", With(4, "sub\\skyline"),
         ", line 4, \"sub\\skyline\": is no single name: it " + kForbidden + kLine4Rule},
        {"SettingsNameAHeader", With(4, ":install"),
         ", line 4, \":install\": is no single name: it " + kForbidden + kLine4Rule},
        {"SettingsNameTheCatalogue", With(4, "GAMES"),
         ", line 4, \"GAMES\": names the suite's own file games.ini" + kLine4Rule},
        {"SettingsNameProgramManagers", With(4, "progman"),
         ", line 4, \"progman\": names the suite's own file progman.ini" + kLine4Rule},
        {"MistypedInstall", With(5, ":instal"),
         ", line 5, \":instal\": names no target" + kHeaderRule},
        {"InstallInCapitals", With(5, ":INSTALL"),
         ", line 5, \":INSTALL\": names no target" + kHeaderRule},
        {"WinInAnotherCase", With(10, ":Win\\system"),
         ", line 10, \":Win\\system\": names no target" + kHeaderRule},
        {"ColonAlone", With(10, ":"), ", line 10, \":\": names no target" + kHeaderRule},
        {"HeaderWithATrailingBlank", With(15, ":install "),
         ", line 15, \":install \": names no target" + kHeaderRule},
        {"FolderWithoutItsBackslash", Appended({"", ":C:\\GAMES", "HISCORE.DAT"}),
         ", line 17, \":C:\\GAMES\": names no target" + kHeaderRule},
        {"FirstOfTwoBadHeaders", Appended({"", ":wni", "A", "", ":isntall", "B"}),
         ", line 17, \":wni\": names no target" + kHeaderRule},
        {"SettingsSectionLeftOpen", Appended({"", ":ini", "~\\HISCORE.DAT", ">"}),
         ", line 17, \":ini\": starts a settings section that nothing ends (a line beginning "
         "with ':' ends a settings section)"},
    };
}

// The prefix Form is shared with the passing suite. The fixture's name keeps the two apart in the
// full test names.
INSTANTIATE_TEST_SUITE_P(Form, ScriptRefused, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
