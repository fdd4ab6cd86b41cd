// A write that fails half-way (here: the file size limit, standing in for a
// full disk) or is killed half-way leaves the old file whole and no
// temporary file behind.

#include "platform/files.h"
#include "tests/support/syscall_filter.h"
#include "tests/support/temp_root.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Lets this process write no file beyond maxBytes while it lives; writes past
// that fail with an error instead of a signal.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t maxBytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = maxBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct WriteCase {
    const char* name;
    bool (*write)();
};

// Each replaces kept.ini or makes a new file in C:\data, which holds big.bin
// and kept.ini.
const WriteCase kWrites[] = {
    {"write", [] { return win::WriteWholeFile("C:\\data\\kept.ini", std::string(8192, 'n')); }},
    {"copy over", [] { return win::CopyFileA("C:\\data\\big.bin", "C:\\data\\kept.ini", false); }},
    {"copy new", [] { return win::CopyFileA("C:\\data\\big.bin", "C:\\data\\new.bin", false); }},
    {"write new", [] { return win::WriteWholeFile("C:\\data\\new.ini", std::string(8192, 'n')); }},
    {"new only",
     [] {
         return win::WriteNewFile("C:\\data\\new.bak", std::string(8192, 'n')) ==
                win::NewFile::Written;
     }},
};

class InterruptedWrite : public RootTest {
  protected:
    InterruptedWrite() {
        TempRoot::writeFile(folder / "big.bin", std::string(8192, 'b'));
        TempRoot::writeFile(folder / "kept.ini", "old");
    }
    void ExpectOnlyOldFiles() const {
        EXPECT_EQ(TempRoot::readFile(folder / "kept.ini"), "old");
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"big.bin", "kept.ini"}));
    }
    const fs::path folder = root.driveC() / "data";
};

TEST_F(InterruptedWrite, LeavesOldContentAndNoTemporaryFile) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.name);
        bool written = true;
        {
            FileSizeLimit limit(1024);
            written = c.write();
        }
        EXPECT_FALSE(written);
        ExpectOnlyOldFiles();
    }
    // Without the limit the same writes go through.
    for (const WriteCase& c : kWrites)
        EXPECT_TRUE(c.write()) << c.name;
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"big.bin", "kept.ini", "new.bak", "new.bin", "new.ini"}));
}

// A new file never takes a name in use, whatever its letter case, and what
// holds the name stays as it was.
TEST_F(InterruptedWrite, ANewFileNeverReplacesOne) {
    fs::create_directory(folder / "sub");
    fs::create_symlink(root.path() / "elsewhere.txt", folder / "link.ini");
    for (const char* taken :
         {"C:\\data\\kept.ini", "C:\\DATA\\KEPT.INI", "C:\\data\\sub", "C:\\data\\link.ini"})
        EXPECT_EQ(win::WriteNewFile(taken, "new"), win::NewFile::NameTaken) << taken;
    EXPECT_EQ(TempRoot::readFile(folder / "kept.ini"), "old");
    EXPECT_FALSE(fs::exists(root.path() / "elsewhere.txt"));
    EXPECT_EQ(win::WriteNewFile("C:\\no such\\new.ini", "new"), win::NewFile::Failed);
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"big.bin", "kept.ini", "link.ini", "sub"}));
}

// The write end of the pipe on which a child reports that it reached its
// trap.
int gTrapReport = -1;

// At the trap: tells the parent, which kills this process, and waits for it.
[[noreturn]] void ReportTrapAndWait(int) {
    char reached = 'x';
    iovec part{&reached, 1};
    writev(gTrapReport, &part, 1); // not write(): that may be the trapped call
    for (;;)
        pause();
}

// Runs write in a child process that stops at the first of the system calls
// and is killed there with SIGKILL, as by a crash or a power cut at that
// point. True when the child did reach the point and was killed.
bool KillWriteAt(std::initializer_list<long> calls, bool (*write)()) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        gTrapReport = report[1];
        struct sigaction trap {};
        trap.sa_handler = ReportTrapAndWait;
        sigaction(SIGSYS, &trap, nullptr);
        if (FilterSystemCalls(calls, SECCOMP_RET_TRAP))
            write();
        _exit(1); // the point was never reached
    }
    close(report[1]);
    pollfd reported{report[0], POLLIN, 0};
    char reached = 0;
    const bool atPoint = poll(&reported, 1, 20000) == 1 && read(report[0], &reached, 1) == 1;
    close(report[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return atPoint && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct KillPoint {
    const char* name;
    std::initializer_list<long> calls;
};

// While the content is written, and just before the new file gets its name.
const KillPoint kKillPoints[] = {
    {"writing", {SYS_write, SYS_copy_file_range}},
    {"naming",
     {SYS_linkat, SYS_renameat, SYS_renameat2,
#ifdef SYS_rename
      SYS_rename, SYS_link
#endif
     }},
};

TEST_F(InterruptedWrite, KilledWriteLeavesNoFile) {
    for (const KillPoint& point : kKillPoints) {
        for (const WriteCase& c : kWrites) {
            SCOPED_TRACE(std::string(c.name) + " killed while " + point.name);
            EXPECT_TRUE(KillWriteAt(point.calls, c.write));
            ExpectOnlyOldFiles();
        }
    }
    // Not killed, the same writes go through.
    for (const WriteCase& c : kWrites)
        EXPECT_TRUE(c.write()) << c.name;
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"big.bin", "kept.ini", "new.bak", "new.bin", "new.ini"}));
}

} // namespace
