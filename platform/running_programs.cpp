/*
 * Collects the device and inode of each running program's file from /proc, so that Holds can
 * answer from the set without looking at the processes again.
 */
#include "platform/running_programs.h"

#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace win {

RunningPrograms RunningPrograms::Now() {
    RunningPrograms running;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename();
        // Only the folders named by a number belong to processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat image {};
        // stat follows the link to the program file itself. It fails for a process that has ended
        // or may not be inspected, which is then left out.
        if (stat((it->path() / "exe").c_str(), &image) == 0)
            running.images_.emplace(image.st_dev, image.st_ino);
    }
    return running;
}

bool RunningPrograms::Holds(dev_t device, ino_t inode) const {
    return images_.contains({device, inode});
}

} // namespace win
