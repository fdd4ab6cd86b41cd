// The unattended removal from a shell, without a display: the sample
// product installed unattended, then removed with each answer to the
// question about files the installation did not put there, waiting for the
// self-removal script, and ending with 0 or with 1 and what stayed.

#include "tests/remove/installation_road.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct RemovalCase {
    const char* name;
    bool leftover;         // a file of the user's in the installation folder
    QStringList arguments; // after --unattended; {folder} is the host folder
    bool installedCopy;    // run the installation's own remove.exe
    int exitCode;
    std::string err; // standard error, whole
};

void PrintTo(const RemovalCase& removal, std::ostream* out) {
    *out << removal.name;
}

const std::string kStayed = "Not removed: c:\\program files\\Vantorel Sample\n";

const RemovalCase kRemovals[] = {
    {"Clean", false, {"--folder", "{folder}"}, false, 0, ""},
    {"CleanByWindowsPath", false, {"--folder", "c:\\program files\\Vantorel Sample"}, false, 0, ""},
    {"LeftoverKeptByDefault", true, {"--folder", "{folder}"}, false, 1, kStayed},
    {"LeftoverKept", true, {"--folder", "{folder}", "--keep-unlogged"}, false, 1, kStayed},
    {"LeftoverDeleted", true, {"--folder", "{folder}", "--delete-unlogged"}, false, 0, ""},
    {"InstalledCopyInItsFolder", false, {}, true, 0, ""},
};

class UnattendedRemoval : public RootTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(UnattendedRemoval, RemovesAndSaysWhatStayed) {
    const RemovalCase& removal = GetParam();
    const fs::path media = fs::path(VANTOREL_BIN_DIR).parent_path() / "media/sample";
    const ProgramRun install = RunProgram("installer", {"--unattended"}, root.path(), media);
    ASSERT_EQ(install.exitCode, 0) << install.err;
    const fs::path folder = root.driveC() / "program files/Vantorel Sample";
    const fs::path group = root.driveC() / "WINDOWS/Start Menu/Programs/Vantorel Sample";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(group / "Sample Product Uninstaller.lnk"); }));
    if (removal.leftover)
        TempRoot::writeFile(folder / "notes.txt", "mine");
    const fs::path bystander = root.driveC() / "program files/beside.txt";
    TempRoot::writeFile(bystander, "beside");

    QStringList arguments = {"--unattended"};
    for (QString argument : removal.arguments)
        arguments << argument.replace("{folder}", QString::fromStdString(folder.string()));
    const fs::path program = removal.installedCopy ? folder / "remove.exe" : fs::path("remove");
    const ProgramRun run = RunProgram(program, arguments, root.path(), folder);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, removal.exitCode) << run.err;
    EXPECT_EQ(run.err, removal.err);

    // The script has ended before the program did.
    EXPECT_FALSE(fs::exists(root.driveC() / "gunin.bat"));
    EXPECT_FALSE(InterpreterRunsOn(root.path()));
    EXPECT_FALSE(fs::exists(group));
    EXPECT_FALSE(fs::exists(root.driveC() / "WINDOWS/system/sample.dll"));
    EXPECT_TRUE(fs::exists(bystander));
    EXPECT_TRUE(fs::exists(root.driveC() / "WINDOWS/vsample.ini"));
    if (removal.exitCode == 0) {
        EXPECT_FALSE(fs::exists(folder));
    } else {
        // Only what the user kept stays.
        EXPECT_EQ(FilesUnder(folder), (std::map<std::string, std::string>{{"notes.txt", "mine"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UnattendedRemoval, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnattendedRemovalRefused, WithoutALogNothingIsTouched) {
    TempRoot root;
    const fs::path folder = root.driveC() / "program files/Other";
    TempRoot::writeFile(folder / "data.txt", "data");
    const ProgramRun run =
        RunProgram("remove", {"--unattended", "--folder", QString::fromStdString(folder.string())},
                   root.path(), root.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Cannot open file C:\\program files\\Other\\unin.ini.\n");
    EXPECT_EQ(FilesUnder(folder), (std::map<std::string, std::string>{{"data.txt", "data"}}));
}

} // namespace
