// Every program's command line: --help and --version end at once with 0,
// an unknown option or argument prints the usage to standard error and ends
// with 2, all without a display.

#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs one command line with the exit status and the text it must give, and one test
// body checks every row by running the real program. Cases() builds the rows: first the options
// the listed programs share, then the rules of single programs, then the launcher's table. The
// body compares the status, the start of standard output and a part of standard error, and asks
// more of rows that expect status 2. A new rule on options therefore needs a new row and no new
// test.
struct OptionCase {
    const char* name;
    const char* program;
    QStringList arguments;
    int exitCode;
    // Compared as a prefix, so an empty string accepts whatever output comes; rows with status 2
    // are held to empty output by the test body instead.
    std::string outStart; // what standard output starts with
    // Searched for anywhere in the text. An empty string is found in everything, so such a row
    // checks nothing about standard error.
    std::string errPart;  // what standard error holds
};

// GoogleTest finds this by the parameter's type, so it must stay in the namespace of OptionCase;
// without it a failure would print the row as raw bytes.
void PrintTo(const OptionCase& option, std::ostream* out) {
    *out << option.name;
}

const std::string kVersion = VANTOREL_VERSION;

// The shared loop gives four rows to each of six programs, indexes 0 to 23; the eight single rows
// after it take 24 to 31, and the launcher's table starts at 32.
std::vector<OptionCase> Cases() {
    std::vector<OptionCase> cases;
    for (const char* program :
         {"installer", "remove", "launcher", "progman", "winhelp", "command"}) {
        // The copy as std::string matters below: adding ' ' to the bare pointer would compile, but
        // move the pointer instead of joining text.
        const std::string name = program;
        cases.push_back({program, program, {"--help"}, 0, "Usage: " + name + " [options]", ""});
        cases.push_back({program, program, {"-h"}, 0, "Usage: " + name + " [options]", ""});
        cases.push_back({program, program, {"--version"}, 0, name + ' ' + kVersion + '\n', ""});
        // The message is expected to name the option without its two dashes.
        cases.push_back({program,
                         program,
                         {"--no-such-option"},
                         2,
                         "",
                         name + ": Unknown option 'no-such-option'."});
    }
    cases.push_back({"installer",
                     "installer",
                     {"--source", "/tmp"},
                     2,
                     "",
                     "installer: --source needs --unattended."});
    // --unattended is given here so that the missing value is the only mistake left to report.
    cases.push_back({"installer",
                     "installer",
                     {"--unattended", "--source"},
                     2,
                     "",
                     "installer: Missing value after '--source'."});
    // The first argument is taken as the setup script, so the complaint must name the second one.
    cases.push_back({"installer",
                     "installer",
                     {"setup.ini", "surplus"},
                     2,
                     "",
                     "installer: Unexpected argument 'surplus'."});
    cases.push_back(
        {"remove", "remove", {"--folder", "/tmp"}, 2, "", "remove: --folder needs --unattended."});
    cases.push_back({"remove",
                     "remove",
                     {"--unattended", "--delete-unlogged", "--keep-unlogged"},
                     2,
                     "",
                     "remove: --delete-unlogged and --keep-unlogged exclude each other."});
    cases.push_back({"installer",
                     "installer",
                     {"--unattended", "--source", "/tmp", "setup.ini"},
                     2,
                     "",
                     "installer: --source and a setup script exclude each other."});
    // Two arguments are accepted, and only the third is surplus.
    cases.push_back({"progman",
                     "progman",
                     {"PROGMAN", "group", "surplus"},
                     2,
                     "",
                     "progman: Unexpected argument 'surplus'."});
    cases.push_back({"progman",
                     "progman",
                     {"--start-item", "group"},
                     2,
                     "",
                     "progman: --start-item needs a group and an item."});
    // The launcher's catalogue commands: one at a time, each option with
    // its command.
    for (const auto& [arguments, reason] : std::vector<std::pair<QStringList, std::string>>{
             {{"--list", "--delete", "x"}, "--list and --delete exclude each other."},
             {{"--run", "a", "--setup", "b"}, "--run and --setup exclude each other."},
             {{"--json"}, "--json needs --list."},
             {{"--run", "a", "--json"}, "--json needs --list."},
             {{"--add", "x"}, "--add needs --run-file."},
             {{"--run-file", "x"}, "--run-file needs --add."},
             {{"--list", "--setup-file", "x"}, "--setup-file needs --add."},
             {{"--windows"}, "--windows needs --add, --delete, --run or --setup."},
             {{"--list", "--dos"}, "--dos needs --add, --delete, --run, --setup or --settings."},
             {{"--find", "a", "--windows"}, "--windows needs --add, --delete, --run or --setup."},
             {{"--run", "a", "--dos", "--windows"}, "--dos and --windows exclude each other."},
             {{"--run", "a", "--find", "b"}, "--run and --find exclude each other."},
             {{"--search"}, "--search needs --run or --setup."},
             {{"--find", "a", "--search"}, "--search needs --run or --setup."},
             {{"--run", "--search"}, "Missing value after '--run'."},
             {{"--run", "--search", "a", "--index", "1"},
              "--search and --index exclude each other."},
             {{"--setup", "--search", "a", "--dos"}, "--search and --dos exclude each other."},
             {{"--run", "a", "--index", "0"}, "--index needs a number from 1 on."},
             {{"--list", "--all"}, "--all needs --delete."},
             {{"--index", "1"}, "--index needs --delete, --run, --setup or --settings."},
             {{"--delete", "x", "--all", "--index", "1"}, "--all and --index exclude each other."},
             {{"--delete", "x", "--index", "0"}, "--index needs a number from 1 on."},
             {{"--delete", "x", "--index", "two"}, "--index needs a number from 1 on."},
             {{"--dry-run"}, "--dry-run needs --import."},
             {{"--list", "--import", "x"}, "--list and --import exclude each other."},
             {{"--export-csv"}, "Missing value after '--export-csv'."},
             {{"surplus"}, "Unexpected argument 'surplus'."}})
        cases.push_back({"launcher", "launcher", arguments, 2, "", "launcher: " + reason});
    // The interpreter's own command line is never read as its options.
    cases.push_back({"command", "command", {"/C", "echo", "--help"}, 0, "--help", ""});
    return cases;
}

class ProgramOptions : public RootTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(ProgramOptions, EndWithTheirStatusAndText) {
    const OptionCase& option = GetParam();
    // The root serves as the working folder too, so relative names do not depend on where the
    // tests were started.
    const ProgramRun run = RunProgram(option.program, option.arguments, root.path(), root.path());
    // Stops here if the program did not end, because the status and texts checked below would then
    // mean nothing.
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, option.exitCode) << run.err;
    // substr cuts to what is there, so output shorter than outStart fails the comparison and does
    // not throw.
    EXPECT_EQ(run.out.substr(0, option.outStart.size()), option.outStart);
    EXPECT_NE(run.err.find(option.errPart), std::string::npos) << run.err;
    if (option.exitCode == 2) {
        EXPECT_TRUE(run.out.empty());
        // The usage follows the reason, one line per option.
        EXPECT_NE(run.err.find("Usage: " + std::string(option.program)), std::string::npos);
        // Looking for an entry of the option list shows that more than the "Usage:" line was
        // printed.
        EXPECT_NE(run.err.find("  --version"), std::string::npos);
    }
}

// Test names must be unique, and a program has many rows, so the row's index is added: the first
// row is installer_0 and the launcher's --list with --delete is launcher_32. A row put in the
// middle renames the tests after it, which matters to saved test filters.
INSTANTIATE_TEST_SUITE_P(Table, ProgramOptions, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.name) + '_' + std::to_string(info.index);
});

} // namespace
