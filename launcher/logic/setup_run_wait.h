#pragma once
// Waiting until a setup program and everything it started have ended. The
// launcher makes itself the subreaper of what it starts, so a process that
// the setup left running (a second installer, a helper that detached, Wine's
// server) is handed to the launcher when its parent ends, and the wait lasts
// until the last of them is gone. Ctrl+C (SIGINT, SIGTERM, SIGHUP) during
// the wait stops the setup's processes: politely at first, at once on a
// second interrupt; the wait then ends as a failed setup.

#include <csignal>
#include <string>
#include <sys/types.h>

// Makes this process the subreaper of the processes it starts from now on.
void BecomeSubreaper();

// While it lives, Ctrl+C (SIGINT, SIGTERM, SIGHUP) no longer ends this
// process but is counted, for WaitForSetupTree to stop the setup with. Made
// before the setup starts, so that no interrupt leaves it running without
// a record.
class SetupInterrupts {
  public:
    SetupInterrupts();
    ~SetupInterrupts();
    SetupInterrupts(const SetupInterrupts&) = delete;
    SetupInterrupts& operator=(const SetupInterrupts&) = delete;

  private:
    struct sigaction earlier_[3]; // of SIGINT, SIGTERM and SIGHUP
};

// How the setup program ended.
struct SetupEnd {
    bool failed = false;
    // "exit status 3", "signal 9", "interrupted"; empty when it ended well.
    std::string how;
};

// Waits for `program` (a process started since BecomeSubreaper) and for
// every other process left to this one, then ends the subreaper role. A
// program that this process never sees end (its starter reaped it) counts
// as having ended well.
SetupEnd WaitForSetupTree(pid_t program);
