#include "platform/i386_probe.h"

#include "platform/unique_fd.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace win {
namespace detail {
// The probe program, assembled from i386_probe/i386_probe.asm.
extern const unsigned char kI386Probe[];
extern const std::size_t kI386ProbeSize;
} // namespace detail

namespace {

// Runs the probe from memory: exit status 0 means the kernel ran it; an
// exec failure comes back as its error number through a pipe.
std::string RunProbe() {
    UniqueFd written(static_cast<int>(::syscall(SYS_memfd_create, "i386-probe", MFD_CLOEXEC)));
    if (!written || ::write(written.get(), detail::kI386Probe, detail::kI386ProbeSize) !=
                        static_cast<ssize_t>(detail::kI386ProbeSize))
        return std::string("the 32-bit probe could not be prepared: ") + std::strerror(errno);
    // A file open for writing cannot be run: it runs through a read-only
    // descriptor of its own.
    const UniqueFd probe(
        ::open(("/proc/self/fd/" + std::to_string(written.get())).c_str(), O_RDONLY | O_CLOEXEC));
    written.reset();
    int ends[2];
    if (!probe || ::pipe2(ends, O_CLOEXEC) != 0)
        return std::string("the 32-bit probe could not be prepared: ") + std::strerror(errno);
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("the 32-bit probe could not be started: ") + std::strerror(errno);
    if (child == 0) {
        char* const none[] = {nullptr};
        ::fexecve(probe.get(), none, none);
        const int failure = errno;
        (void)!::write(writeEnd.get(), &failure, sizeof failure);
        ::_exit(127);
    }
    writeEnd.reset();
    int failure = 0;
    ssize_t got;
    while ((got = ::read(readEnd.get(), &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof failure))
        return std::strerror(failure);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "a 32-bit program ended abnormally";
    return {};
}

} // namespace

const std::string& Why32BitProgramsCannotRun() {
    static const std::string why = RunProbe();
    return why;
}

} // namespace win
