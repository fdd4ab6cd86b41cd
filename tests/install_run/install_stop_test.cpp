// A copy that fails stops the install run with the file error, after the
// uninstall log of what was copied so far has been saved, and that log lets
// the uninstaller take the copies away again. Shown on a real full disk (a
// small file system mounted over the destination in a child process of its
// own mount namespace) and on a destination file that cannot be replaced.

#include "installer/logic/install_run.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "remove/logic/restore_backups.h"
#include "remove/logic/uninstall.h"
#include "remove/logic/uninstall_log.h"
#include "tests/install_run/recording_server.h"
#include "tests/install_run/recording_view.h"
#include "tests/install_run/skyline_media.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

const std::string kDest = "c:\\program files\\Skyline";
const std::string kPrograms = "C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\";

// The log of a run stopped at TABLES.DAT: the copy before it, the failed
// one, the program group lines and the directory line.
std::string StoppedLog() {
    return LineList(Lines{"Skyline Pinball", kDest + "\\pinball.exe", kDest + "\\TABLES.DAT",
                          kPrograms + "Skyline Pinball.lnk",
                          kPrograms + "Skyline Pinball Uninstaller.lnk", '+' + kPrograms,
                          ':' + kDest + '\\'})
        .text();
}

Lines SortedNames(const fs::path& folder) {
    Lines names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::ranges::sort(names);
    return names;
}

// What a stopped run left: what it raised, where the window stood, the log
// it saved, and the destination's files before and after the uninstaller's
// deletions.
struct Outcome {
    std::string failure;
    std::string status;
    bool doneShown = true;
    std::string log;
    Lines installed;
    Lines afterRemoval;

    // One field a line, Lines joined by '/': the form a child reports in.
    std::string text() const {
        std::string joined;
        for (const Lines* names : {&installed, &afterRemoval}) {
            for (const std::string& name : *names)
                joined += name + '/';
            joined += '\n';
        }
        return failure + '\n' + status + '\n' + (doneShown ? "done" : "") + '\n' + joined + log;
    }
};

Outcome InstallThenRemove(const RecordingView& viewAfter, LineList& un,
                          const std::string& failure) {
    Outcome outcome;
    outcome.failure = failure;
    outcome.status = viewAfter.status;
    outcome.doneShown = viewAfter.doneVisible.value_or(true);
    outcome.log = win::ReadWholeFile(kDest + "\\unin.ini").value_or("(no log)");
    const fs::path destination = *win::ToHostPath(kDest);
    outcome.installed = SortedNames(destination);
    un.setText(outcome.log);
    uninstall::RequireSafeLog(un);
    uninstall::DeleteLoggedEntries(un);
    uninstall::RestoreKeptFiles(kDest);
    outcome.afterRemoval = SortedNames(destination);
    return outcome;
}

Outcome Expected(Lines installed, Lines afterRemoval) {
    return {"Cannot create file " + kDest + "\\TABLES.DAT",
            "Copying file: TABLES.DAT",
            false,
            StoppedLog(),
            std::move(installed),
            std::move(afterRemoval)};
}

class InstallStop : public SkylineTest {
  protected:
    static Outcome RunStoppingInstall() {
        RecordingView view;
        LineList un;
        std::string failure = "(the run finished)";
        try {
            RunInstall(LineList(SampleScript()), kSource, kDest, un, view, QuickTimings());
        } catch (const win::Failure& raised) {
            failure = raised.what();
        }
        return InstallThenRemove(view, un, failure);
    }
};

TEST_F(InstallStop, FullDiskStopsTheRunWithALogThatUndoesIt) {
    // TABLES.DAT does not fit on the 64 KB file system; the program before
    // it does.
    TempRoot::writeFile(root.path() / "cdrom/SETUP/TABLES.DAT", std::string(1 << 20, 'T'));
    const fs::path destination = Host(kDest);
    fs::create_directories(destination);

    int report[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        std::string text = "no mount";
        // The mount lives in the child's own namespace and ends with it.
        if (unshare(CLONE_NEWNS) == 0 &&
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            mount("tmpfs", destination.c_str(), "tmpfs", 0, "size=64k") == 0)
            text = RunStoppingInstall().text();
        _exit(write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0
                                                                                              : 1);
    }
    close(report[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(report[0]);
    waitpid(child, nullptr, 0);
    if (text == "no mount")
        GTEST_SKIP() << "no small file system can be mounted here";

    // Nothing after the failed copy was copied; the uninstaller takes the
    // copy away with its stamp and leaves the log, which its script deletes
    // last.
    EXPECT_EQ(text, Expected({"pinball.exe", "unin.bak", "unin.ini"}, {"unin.ini"}).text());
    EXPECT_FALSE(fs::exists(root.driveC() / "WINDOWS/system/skysnd.dll"));
    EXPECT_FALSE(FileText("C:\\WINDOWS\\skyline.ini"));
}

TEST_F(InstallStop, DestinationThatCannotBeReplacedStopsTheRun) {
    TempRoot::writeFile(Host(kDest + "\\TABLES.DAT"), "the user's own bytes");
    ASSERT_TRUE(win::SetFileAttributesA(kDest + "\\TABLES.DAT", win::FILE_ATTRIBUTE_READONLY));
    RecordingServer progman;

    // The user's file is kept before the copy that fails, and comes back,
    // read-only still, after the removal.
    EXPECT_EQ(
        RunStoppingInstall().text(),
        Expected({"TABLES.DAT", "pinball.exe", "unin.bak", "unin.ini"}, {"TABLES.DAT", "unin.ini"})
            .text());
    EXPECT_EQ(FileText(kDest + "\\TABLES.DAT"), "the user's own bytes");
    EXPECT_EQ(win::GetFileAttributesA(kDest + "\\TABLES.DAT") & win::FILE_ATTRIBUTE_READONLY,
              win::FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(fs::exists(root.driveC() / "WINDOWS/system/skysnd.dll"));
    EXPECT_FALSE(FileText("C:\\WINDOWS\\skyline.ini"));
    // Program Manager was never asked.
    EXPECT_TRUE(progman.Finish().empty());
}

} // namespace
