// The installer from a shell on scripts it must not install from, as real
// processes: another installer's setup.ini, a script with a slip of the pen,
// an install that would write into its own media, and an argument that is
// no setup script. Each is refused with its reason on standard error, and
// nothing is written anywhere in the root, the media included.

#include "common/line_list.h"
#include "platform/processes.h"
#include "tests/shell/shell_program.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Both tests run the installer as a process on a copy of the sample media placed in drive C, so
// the build's own media stays as it is. The refusal fixture first edits the copied setup.ini as
// its row says; the test then records the whole root, runs the installer and expects the same tree
// again. Anything the fixture writes must therefore be written before that record is taken. The
// second test is the counterpart: it leaves the script's text alone, names it in two ways and
// expects a complete install.
fs::path SampleMedia() {
    return fs::path(VANTOREL_BIN_DIR).parent_path() / "media/sample";
}

// The sample media's script with lines replaced and appended.
struct ScriptChange {
    std::vector<std::pair<std::size_t, std::string>> replaced;
    // Added after the last line, so the replaced numbers keep their meaning.
    std::vector<std::string> appended;
};

struct RefusalCase {
    const char* name;
    ScriptChange change;
    QStringList arguments; // "{C}" stands for drive C's host folder
    int exitCode;
    // Only the first line is compared, so a usage text after the reason does not disturb the case.
    std::string error; // the first line of standard error
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class InstallerRefusal : public RootTest, public ::testing::WithParamInterface<RefusalCase> {
  protected:
    void SetUp() override {
        // The helper programs' links, which every run makes, are there
        // already, so that a refused run has nothing left to write.
        win::InstallSystemPrograms(VANTOREL_BIN_DIR);
        // Lying in drive C, the folder is C:\media to the installer, which is the path the
        // expected messages spell out.
        media = root.driveC() / "media";
        fs::create_directories(media);
        // The loop does not go into subfolders, and copy_file fails on a folder, so the sample
        // media has to stay flat.
        for (const fs::directory_entry& file : fs::directory_iterator(SampleMedia()))
            fs::copy_file(file.path(), media / file.path().filename());
        // Made for every case, though just the rows that name C:\empty use it: a folder that
        // exists but holds no script.
        fs::create_directories(root.driveC() / "empty");

        LineList script;
        script.setText(TempRoot::readFile(media / "setup.ini"));
        for (const auto& [line, text] : GetParam().change.replaced)
            script.set(line, text);
        for (const std::string& text : GetParam().change.appended)
            script.add(text);
        TempRoot::writeFile(media / "setup.ini", script.text());
    }

    ProgramRun Run() {
        QStringList arguments;
        // Taken by value because replace() changes the string in place and the parameter is const.
        for (QString argument : GetParam().arguments)
            arguments << argument.replace("{C}", QString::fromStdString(root.driveC().string()));
        // The media is the working folder, so rows that name no source install from it, and
        // "SAMPLE.DAT" can be given as a bare name.
        return RunProgram("installer", arguments, root.path(), media);
    }

    fs::path media;
};

TEST_P(InstallerRefusal, SaysWhyAndWritesNothing) {
    // Taken after SetUp, so the links, the media and the edited script count as already there.
    const auto before = TreeUnder(root.path());
    const ProgramRun run = Run();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    // Without a line break find gives npos, and substr then returns the whole text, so a message
    // of one unended line compares as well.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), GetParam().error);
    EXPECT_EQ(TreeUnder(root.path()), before);
}

// Begins with a space because each row puts the argument in front of it just as it was typed, such
// as "installer: /SILENT".
const std::string kNoScript =
    " is no setup script: give a file named setup.ini, or the folder that holds it.";

std::vector<RefusalCase> Refusals() {
    return {
        {"AnotherInstallersIni",
         {{{0, "[Setup]"}, {1, "AppName=Sample"}, {2, "Version=1.0"}}, {}},
         {"--unattended"},
         1,
         "C:\\media\\setup.ini, line 0, \"[Setup]\": does not begin with a backslash (line 0 is "
         "a backslash and the destination's folder below c:\\program files, as \\Skyline)."},
        {"MistypedInstallHeader",
         {{{13, ":instal"}}, {}},
         {"--unattended"},
         1,
         "C:\\media\\setup.ini, line 13, \":instal\": names no target (a section header is "
         ":install, :win, :win\\system, :ini or a folder that ends with a backslash)."},
        {"DestinationAboveProgramFiles",
         {{{0, "\\..\\WINDOWS"}}, {}},
         {"--unattended"},
         1,
         "C:\\media\\setup.ini, line 0, \"\\..\\WINDOWS\": has a name that is made of dots only "
         "(line 0 is a backslash and the destination's folder below c:\\program files, as "
         "\\Skyline)."},
        {"SettingsSectionLeftOpen",
         {{}, {"", ":ini", "~\\SAMPLE.DAT"}},
         {"--unattended"},
         1,
         "C:\\media\\setup.ini, line 18, \":ini\": starts a settings section that nothing ends "
         "(a line beginning with ':' ends a settings section)."},
        {"DestinationInTheMedia",
         {},
         {"--unattended", "--dest", "C:\\media\\installed"},
         1,
         "The destination directory C:\\media\\installed lies in the source folder C:\\media; "
         "an installation never writes into its media."},
        {"TargetRelativeToTheMedia",
         {{{13, ":.\\"}}, {}},
         {"--unattended"},
         1,
         "Line 14 of the setup script copies to C:\\media\\sample.exe, which lies in the source "
         "folder C:\\media; an installation never writes into its media."},
        {"ForeignScriptNamedAsArgument",
         {{{0, "[Setup]"}}, {}},
         {"--unattended", "{C}/media/setup.ini"},
         1,
         "C:\\media\\setup.ini, line 0, \"[Setup]\": does not begin with a backslash (line 0 is "
         "a backslash and the destination's folder below c:\\program files, as \\Skyline)."},
        {"WindowsSwitch", {}, {"/SILENT"}, 2, "installer: /SILENT" + kNoScript},
        {"WindowsSwitchUnattended",
         {},
         {"--unattended", "/SILENT"},
         2,
         "installer: /SILENT" + kNoScript},
        {"AnotherFileOfTheMedia",
         {},
         {"--unattended", "SAMPLE.DAT"},
         2,
         "installer: SAMPLE.DAT" + kNoScript},
        {"FolderWithoutAScript",
         {},
         {"--unattended", "C:\\empty"},
         2,
         "installer: C:\\empty holds no setup.ini."},
        {"NoScriptInTheSource",
         {},
         {"--unattended", "--source", "C:\\empty"},
         1,
         "Cannot open file C:\\empty\\setup.ini."},
    };
}

// The names stand without an index here, so two rows must not share one, and they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Refusals, InstallerRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

struct AcceptedCase {
    const char* name;
    const char* argument; // "{C}" stands for drive C's host folder
};

void PrintTo(const AcceptedCase& c, std::ostream* out) {
    *out << c.name;
}

class InstallerScriptArgument : public RootTest,
                                public ::testing::WithParamInterface<AcceptedCase> {};

// A file manager hands over the script's path, whatever its letter case; a
// user may name the media's folder instead.
TEST_P(InstallerScriptArgument, InstallsFromTheScriptsFolder) {
    const fs::path media = root.driveC() / "media";
    fs::create_directories(media);
    for (const fs::directory_entry& file : fs::directory_iterator(SampleMedia()))
        fs::copy_file(file.path(), media / file.path().filename());
    // Renamed for both cases, so the one that names just the folder also shows that the script is
    // found there in other letter case.
    fs::rename(media / "setup.ini", media / "SETUP.INI");

    QString argument = GetParam().argument;
    // Changes nothing in an argument without "{C}", so "C:\media" reaches the installer as a
    // Windows path while the other case gives a host path.
    argument.replace("{C}", QString::fromStdString(root.driveC().string()));
    // The working folder is the root and not the media, so the files can be found only through the
    // argument.
    const ProgramRun run =
        RunProgram("installer", {"--unattended", argument}, root.path(), root.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Compared with the copy in the media and not with fixed text, so the sample's contents may
    // change without touching this test.
    EXPECT_EQ(TempRoot::readFile(root.driveC() / "program files/Vantorel Sample/SAMPLE.DAT"),
              TempRoot::readFile(media / "SAMPLE.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, InstallerScriptArgument,
                         ::testing::Values(AcceptedCase{"ScriptInCapitals", "{C}/media/SETUP.INI"},
                                           AcceptedCase{"Folder", "C:\\media"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
