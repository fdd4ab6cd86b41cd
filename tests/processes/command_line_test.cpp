// How a command line names its program and splits into arguments.

#include "platform/processes.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace {

// Feeds whole command lines to win::ParseCommandLine and checks its three results: the program's
// path, the split arguments and the raw text after the program. The fixture first writes a few
// program files to drive C, because how far an unquoted program name reaches depends on which
// files exist. The table's rows then pass through one parameterised test. Two further tests cover
// lines that name no program and bare names looked up in the Windows directories.
struct SplitCase {
    const char* name;
    const char* commandLine;
    const char* program;
    std::vector<std::string> arguments;
    const char* argumentText;
};

class CommandLineTest : public RootTest, public ::testing::WithParamInterface<SplitCase> {
  protected:
    void SetUp() override {
        // With app.exe in place, its unquoted path is read past the blanks in "Program Files" and
        // "My App". The game exists only with .exe and the script only without, so both sides of
        // the added extension are covered.
        for (const char* file :
             {"Program Files/My App/app.exe", "tools/run.exe", "tools/game.exe", "tools/script"})
            TempRoot::writeFile(root.driveC() / file, "x");
    }
};

TEST_P(CommandLineTest, FindsProgramAndSplitsArguments) {
    const SplitCase& c = GetParam();
    const auto parsed = win::ParseCommandLine(c.commandLine);
    // Stops the test on an empty result, which the lines below would otherwise dereference.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->program, c.program);
    EXPECT_EQ(parsed->arguments, c.arguments);
    EXPECT_EQ(parsed->argumentText, c.argumentText);
}

// In QuotesAndBackslashes, \" gives a plain quote, while in g\\"h i" the two backslashes give one
// and the quote opens a quoted part, so the argument is g\h i. Backslashes with no quote after
// them stay as they are, as in TrailingBackslashes.
INSTANTIATE_TEST_SUITE_P(
    WindowsRules, CommandLineTest,
    ::testing::Values(
        SplitCase{"Quoted",
                  R"("C:\Program Files\My App\app.exe" one two)",
                  R"(C:\Program Files\My App\app.exe)",
                  {"one", "two"},
                  "one two"},
        SplitCase{"UnquotedWithBlanks",
                  R"(C:\Program Files\My App\app.exe one)",
                  R"(C:\Program Files\My App\app.exe)",
                  {"one"},
                  "one"},
        SplitCase{"LeadingBlanks",
                  R"(  C:\Program Files\My App\app.exe)",
                  R"(C:\Program Files\My App\app.exe)",
                  {},
                  ""},
        SplitCase{
            "FoundOnlyWithExe", R"(C:\tools\game  arg)", R"(C:\tools\game.exe)", {"arg"}, "arg"},
        SplitCase{"QuotedFoundOnlyWithExe", R"("C:\tools\game")", R"(C:\tools\game.exe)", {}, ""},
        SplitCase{"NoExtension", R"(C:\tools\script -x)", R"(C:\tools\script)", {"-x"}, "-x"},
        SplitCase{"QuotesAndBackslashes",
                  R"(C:\tools\run.exe "a b" c\d e\"f g\\"h i")",
                  R"(C:\tools\run.exe)",
                  {"a b", R"(c\d)", R"(e"f)", R"(g\h i)"},
                  R"("a b" c\d e\"f g\\"h i")"},
        SplitCase{"DoubledQuotesAndEmpty",
                  R"(C:\tools\run.exe "say ""hi""" a\\\"b "" x)",
                  R"(C:\tools\run.exe)",
                  {R"(say "hi")", R"(a\"b)", "", "x"},
                  R"("say ""hi""" a\\\"b "" x)"},
        SplitCase{"TrailingBackslashes",
                  R"(C:\tools\run.exe c:\dir\ trailing\\)",
                  R"(C:\tools\run.exe)",
                  {R"(c:\dir\)", R"(trailing\\)"},
                  R"(c:\dir\ trailing\\)"},
        // A program that is not there: the first word, as Windows names it.
        SplitCase{
            "Missing", R"(C:\missing\prog.exe x y)", R"(C:\missing\prog.exe)", {"x", "y"}, "x y"},
        SplitCase{"QuotedMissing",
                  R"("C:\missing dir\prog.exe" x)",
                  R"(C:\missing dir\prog.exe)",
                  {"x"},
                  "x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, EmptyCommandLineNamesNoProgram) {
    EXPECT_FALSE(win::ParseCommandLine("").has_value());
    EXPECT_FALSE(win::ParseCommandLine("   ").has_value());
    // An empty quoted name counts as no program, even with an argument after it.
    EXPECT_FALSE(win::ParseCommandLine(R"("" x)").has_value());
}

TEST_F(RootTest, BareNameIsSearchedInTheWindowsDirectories) {
    TempRoot::writeFile(root.driveC() / "WINDOWS/system/sysprog.exe", "x");
    TempRoot::writeFile(root.driveC() / "WINDOWS/winprog.exe", "x");
    const auto system = win::ParseCommandLine("SYSPROG /q");
    ASSERT_TRUE(system.has_value());
    // The name keeps the typed capitals and gains a lower-case .exe, although the file on disk is
    // system/sysprog.exe.
    EXPECT_EQ(system->program, R"(C:\WINDOWS\SYSTEM\SYSPROG.exe)");
    const auto windows = win::ParseCommandLine("winprog.exe");
    ASSERT_TRUE(windows.has_value());
    EXPECT_EQ(windows->program, R"(C:\WINDOWS\winprog.exe)");
}

} // namespace
