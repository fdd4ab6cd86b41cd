// The self-removal batch script: its lines, its file, and its start.

#include "platform/failure.h"
#include "platform/processes.h"
#include "remove/logic/batch_script.h"
#include "tests/support/temp_root.h"

#include <QDeadlineTimer>
#include <QThread>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Checks the batch text that removes an installed program, first as lines compared byte for byte
// with expected scripts, then by running it against a small tree under the test root's drive C.
// The fixtures build on each other: one holds the line list and the script's path, the next adds a
// case for each way of removal, and the last adds files to delete and waits for the script to
// finish. The expected texts are built around the two folders given here, whose blanks make the
// quoting matter.
const char kInstallDir[] = "C:\\PROGRAM FILES\\MY APP";
const char kGroupFolder[] = "C:\\WINDOWS\\Start Menu\\Programs\\My App";

const char kScript[] = "@echo off\r\n"
                       ":here\r\n"
                       "del \"C:\\PROGRAM FILES\\MY APP\\remove.exe\" >nul\r\n"
                       "cls\r\n"
                       "if exist \"C:\\PROGRAM FILES\\MY APP\\remove.exe\" goto here\r\n"
                       "deltree /y \"C:\\PROGRAM FILES\\MY APP\"\r\n"
                       "rd \"C:\\WINDOWS\\Start Menu\\Programs\\My App\"\r\n"
                       "del c:\\gunin.bat\r\n";

class BatchScript : public RootTest {
  protected:
    fs::path ScriptFile() const { return root.driveC() / "gunin.bat"; }
    // Starts with a stale line, so the exact comparisons of text() also show that building a
    // script replaces the list's old contents instead of adding to them.
    LineList batfile{{"left over"}};
};

TEST_F(BatchScript, EightLinesQuotedForADirectoryWithBlanks) {
    uninstall::WriteBatchScript(batfile, kInstallDir, kGroupFolder);
    EXPECT_EQ(TempRoot::readFile(ScriptFile()), kScript);
    EXPECT_EQ(batfile.text(), kScript);
}

TEST_F(BatchScript, ReplacesAnOldScript) {
    // The old file is more than twice as long as the new script, so a write that did not truncate
    // it would leave a tail of old commands behind.
    TempRoot::writeFile(ScriptFile(), std::string(kScript) + "echo from an earlier run\r\n" +
                                          std::string(kScript));
    uninstall::WriteBatchScript(batfile, kInstallDir, kGroupFolder);
    EXPECT_EQ(TempRoot::readFile(ScriptFile()), kScript);
}

// Ends with the loop that repeats the delete until remove.exe is gone. What follows can then
// expect that file not to hold the folder open or keep it from being empty.
const char kWait[] = "@echo off\r\n"
                     ":here\r\n"
                     "del \"C:\\PROGRAM FILES\\MY APP\\remove.exe\" >nul\r\n"
                     "cls\r\n"
                     "if exist \"C:\\PROGRAM FILES\\MY APP\\remove.exe\" goto here\r\n";
// The script deletes itself last, because a command after that line could no longer be read from
// the file.
const char kEnd[] = "rd \"C:\\WINDOWS\\Start Menu\\Programs\\My App\"\r\n"
                    "del c:\\gunin.bat\r\n";

struct RemovalCase {
    const char* name;
    uninstall::InstallDirRemoval removal;
    std::string script;
};

void PrintTo(const RemovalCase& removal, std::ostream* out) {
    *out << removal.name;
}

// The script for each way of taking the installation directory away. A
// folder that is a link, or lies behind one, has no wait: remove's program
// file there is never deleted through the link, and the wait would not end.
const RemovalCase kRemovals[] = {
    {"WholeTree", uninstall::InstallDirRemoval::WholeTree,
     std::string(kWait) + "deltree /y \"C:\\PROGRAM FILES\\MY APP\"\r\n" + kEnd},
    {"OnlyWhenEmpty", uninstall::InstallDirRemoval::OnlyWhenEmpty,
     std::string(kWait) + "del \"C:\\PROGRAM FILES\\MY APP\\unin.ini\"\r\n" +
         "rd \"C:\\PROGRAM FILES\\MY APP\"\r\n" + kEnd},
    {"KeepFolder", uninstall::InstallDirRemoval::KeepFolder,
     std::string(kWait) + "del \"C:\\PROGRAM FILES\\MY APP\\unin.ini\"\r\n" + kEnd},
    {"RemoveLink", uninstall::InstallDirRemoval::RemoveLink,
     "@echo off\r\ndel \"C:\\PROGRAM FILES\\MY APP\"\r\n" + std::string(kEnd)},
    {"LeaveAlone", uninstall::InstallDirRemoval::LeaveAlone, "@echo off\r\n" + std::string(kEnd)},
};

class Removals : public BatchScript, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(Removals, TakeTheDirectoryAwayAsAsked) {
    uninstall::BuildBatchScript(batfile, kInstallDir, kGroupFolder, GetParam().removal);
    EXPECT_EQ(batfile.text(), GetParam().script);
}

INSTANTIATE_TEST_SUITE_P(Script, Removals, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ways must give the same text, with neither deltree nor rd for the install directory: only
// remove.exe and unin.ini go. The root already ends in a backslash and another is joined on, so
// the expected path is D:\\remove.exe with two.
TEST_F(BatchScript, ADriveRootNeverHasItsTreeDeleted) {
    for (const auto removal :
         {uninstall::InstallDirRemoval::WholeTree, uninstall::InstallDirRemoval::OnlyWhenEmpty}) {
        uninstall::BuildBatchScript(batfile, "D:\\", "C:\\WINDOWS\\Start Menu\\Programs\\G",
                                    removal);
        EXPECT_EQ(batfile.text(), "@echo off\r\n"
                                  ":here\r\n"
                                  "del \"D:\\\\remove.exe\" >nul\r\n"
                                  "cls\r\n"
                                  "if exist \"D:\\\\remove.exe\" goto here\r\n"
                                  "del \"D:\\\\unin.ini\"\r\n"
                                  "rd \"C:\\WINDOWS\\Start Menu\\Programs\\G\"\r\n"
                                  "del c:\\gunin.bat\r\n");
    }
}

// A quote inside a path would end the quoted argument early, and the rest, such as & x, could be
// read as a command. The second call has a good install directory and a bad group folder, so both
// must be checked before the file is created.
TEST_F(BatchScript, APathWithADoubleQuoteIsRefusedAndNothingWritten) {
    EXPECT_THROW(uninstall::WriteBatchScript(batfile, "C:\\A\"PP", kGroupFolder), win::Failure);
    EXPECT_THROW(uninstall::WriteBatchScript(batfile, kInstallDir, "C:\\G\" & x"), win::Failure);
    EXPECT_FALSE(fs::exists(ScriptFile()));
}

class StartedScript : public BatchScript {
  protected:
    void SetUp() override {
        win::InstallSystemPrograms(VANTOREL_BIN_DIR);
        TempRoot::writeFile(App() / "unin.ini", "log");
        // An ordinary file that no process is running, so the script's first delete can succeed
        // and its loop ends.
        TempRoot::writeFile(App() / "remove.exe", "stopped");
        TempRoot::writeFile(root.driveC() / "PROGRAM FILES" / "beside.txt", "stays");
        fs::create_directories(root.driveC() / "WINDOWS" / "Start Menu" / "Programs" / "My App");
    }
    fs::path App() const { return root.driveC() / "PROGRAM FILES" / "MY APP"; }
    // Files a test adds must be in place before this call, which both writes and starts the
    // script.
    void RunToItsEnd(uninstall::InstallDirRemoval removal) {
        uninstall::WriteBatchScript(batfile, kInstallDir, kGroupFolder, removal);
        uninstall::StartBatchScript();
        const QDeadlineTimer deadline(10000);
        // The script's own deletion is its last command, so the file's disappearance marks the end
        // of the run. Polling stops after ten seconds, and a script still there then fails the
        // next check instead of hanging the test.
        while (fs::exists(ScriptFile()) && !deadline.hasExpired())
            QThread::msleep(20);
        EXPECT_FALSE(fs::exists(ScriptFile()));
        EXPECT_FALSE(fs::exists(root.driveC() / "WINDOWS" / "Start Menu" / "Programs" / "My App"));
        // A neighbour in the parent folder shows that the deletion did not reach beyond MY APP.
        EXPECT_TRUE(fs::exists(root.driveC() / "PROGRAM FILES" / "beside.txt"));
    }
};

TEST_F(StartedScript, RemovesTheInstallationAndItself) {
    RunToItsEnd(uninstall::InstallDirRemoval::WholeTree);
    EXPECT_FALSE(fs::exists(App()));
}

TEST_F(StartedScript, KeepingLeftoversKeepsTheUsersFilesAndTheirFolder) {
    // The extra file makes rd fail on the folder, which is how the user's files survive while
    // remove.exe and unin.ini are deleted by name.
    TempRoot::writeFile(App() / "mine" / "letter.txt", "the user's");
    RunToItsEnd(uninstall::InstallDirRemoval::OnlyWhenEmpty);
    EXPECT_EQ(TempRoot::readFile(App() / "mine" / "letter.txt"), "the user's");
    EXPECT_FALSE(fs::exists(App() / "remove.exe"));
    EXPECT_FALSE(fs::exists(App() / "unin.ini"));
}

// Runs the same script as the test before, but here deleting the two known files empties the
// folder, so rd succeeds.
TEST_F(StartedScript, KeepingLeftoversStillRemovesAFolderLeftEmpty) {
    RunToItsEnd(uninstall::InstallDirRemoval::OnlyWhenEmpty);
    EXPECT_FALSE(fs::exists(App()));
}

} // namespace
