/*
 * Takes an exclusive flock on a file in the root and keeps the open descriptor in the object,
 * since the lock goes with it. Both ways of taking it run through Hold and differ in whether they
 * wait.
 */
#include "launcher/logic/catalogue_lock.h"

#include "platform/drives.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>

namespace fs = std::filesystem;

fs::path CatalogueLock::LockFile() {
    return win::RootDirectory() / "launcher" / "catalogue.lock";
}

CatalogueLock::Outcome CatalogueLock::HoldForWindow(std::ostream& err) {
    // Tried without waiting first, so that the message appears only when there is something to
    // wait for.
    const Outcome outcome = Hold(LOCK_EX | LOCK_NB);
    if (outcome != Outcome::Busy)
        return outcome;
    err << "launcher: another launcher window or command of this root is using its catalogue; "
           "this window opens once it has ended.\n";
    err.flush();
    return Hold(LOCK_EX);
}

CatalogueLock::Outcome CatalogueLock::HoldForWriting() {
    return Hold(LOCK_EX | LOCK_NB);
}

CatalogueLock::Outcome CatalogueLock::Hold(int operation) {
    const fs::path file = LockFile();
    std::error_code error;
    // An error here is not reported by itself; if the folder is missing, the open below fails and
    // gives the reason.
    fs::create_directories(file.parent_path(), error);
    win::UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        failure_ = "Cannot open file " + file.string() + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    int result = 0;
    // A signal can interrupt a waiting flock, which is then simply asked for again.
    while ((result = ::flock(fd.get(), operation)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        if (errno == EWOULDBLOCK)
            return Outcome::Busy;
        failure_ = "Cannot lock file " + file.string() + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    fd_ = std::move(fd);
    return Outcome::Held;
}
