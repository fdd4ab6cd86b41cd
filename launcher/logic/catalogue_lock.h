#pragma once
// One writer of the catalogue at a time. The launcher's window holds its
// root's lock file exclusively while it runs, since its save at exit would
// overwrite whatever a command or a second window wrote meanwhile; a
// catalogue command that writes takes the lock too and, without waiting,
// gives up when a window (or another writing command) holds it. Reading
// takes no lock.
//
// The lock is the host's flock on the open file, so it goes with the
// process: it is released when the holder ends, a crash included. The file
// is opened close-on-exec, so a program that the window starts does not
// inherit it.

#include "platform/unique_fd.h"

#include <filesystem>
#include <iostream>
#include <string>

class CatalogueLock {
  public:
    enum class Outcome { Held, Busy, Failed };

    // The lock file: "launcher/catalogue.lock" in the root.
    static std::filesystem::path LockFile();

    // The window's lock, waiting while another holder has it: a writing
    // command, or a window of the same root that a second start could not
    // reach through its service (the window service may be unusable), which
    // then opens only once the first window has saved and ended. The wait
    // is said on `err` first. Failed when the lock file cannot be made; the
    // window then runs all the same.
    Outcome HoldForWindow(std::ostream& err = std::cerr);
    // A writing command's lock: exclusive, never waiting; Busy when anyone
    // else holds it.
    Outcome HoldForWriting();

    // Why the last Failed outcome failed.
    const std::string& Failure() const { return failure_; }

  private:
    Outcome Hold(int operation);

    win::UniqueFd fd_;
    std::string failure_;
};
