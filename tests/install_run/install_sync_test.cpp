// The walk's copies are synced to disk once, before the final uninstall log
// is written; a sync that the system reports as failed stops the run like
// any other failed write, and the final log is not written.

#include "installer/logic/install_run.h"
#include "platform/failure.h"
#include "tests/install_run/recording_view.h"
#include "tests/install_run/skyline_media.h"
#include "tests/support/syscall_filter.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/seccomp.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kDest = "c:\\program files\\Skyline";

class InstallSync : public SkylineTest {
  protected:
    static std::string InstallWithFailingSync();
};

// Runs the sample install in a child process in which syncing a file system
// fails with an I/O error, as on a failing disk; gives back what the run
// raised and where the copy window stood.
std::string InstallSync::InstallWithFailingSync() {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::string outcome = "no filter";
        if (FilterSystemCalls({SYS_syncfs, SYS_sync}, SECCOMP_RET_ERRNO | EIO)) {
            RecordingView view;
            LineList un;
            try {
                RunInstall(LineList(SampleScript()), "D:\\SETUP", kDest, un, view, QuickTimings());
                outcome = "finished";
            } catch (const win::Failure& failure) {
                outcome = failure.what();
            }
            outcome += '|' + view.status + '|' + (view.doneVisible.value_or(true) ? "done" : "");
        }
        _exit(write(report[1], outcome.data(), outcome.size()) ==
                      static_cast<ssize_t>(outcome.size())
                  ? 0
                  : 1);
    }
    close(report[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, static_cast<std::size_t>(got));
    close(report[0]);
    waitpid(child, nullptr, 0);
    return outcome;
}

TEST_F(InstallSync, FailedSyncStopsTheRunBeforeTheFinalLog) {
    EXPECT_EQ(InstallWithFailingSync(),
              "The copied files could not be written to disk|Copying file: :install|");
    // Only the log written as the run went is there: it names the copies,
    // and not yet the program group's shortcuts that the final log adds.
    const std::string log = FileText(kDest + "\\unin.ini").value_or("");
    EXPECT_NE(log.find(kDest + "\\pinball.exe\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(".lnk"), std::string::npos) << log;
    EXPECT_FALSE(FileText("C:\\WINDOWS\\skyline.ini"));
}

} // namespace
