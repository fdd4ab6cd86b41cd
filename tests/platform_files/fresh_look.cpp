/*
 * Walks a path below a drive one name at a time, asking the file system at each step and keeping
 * nothing between calls. Separately, a static initialiser moves the process into its own mount
 * namespace and tries a tmpfs mount. MountsPossible only reports that stored outcome.
 */
#include "tests/platform_files/fresh_look.h"

#include "platform/host_names_internal.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

FreshLook LookFreshly(const fs::path& drive, const std::string& below) {
    std::error_code error;
    FreshLook look{fs::weakly_canonical(drive, error), false};
    if (error)
        look.host = drive;
    bool exists = true;
    std::size_t start = 0;
    while (start < below.size()) {
        std::size_t stop = below.find('\\', start);
        if (stop == std::string::npos)
            stop = below.size();
        const std::string name = below.substr(start, stop - start);
        // For sub\x.txt, sub ends at 3 of 9 and is not last; x.txt ends at 9 and is.
        const bool last = stop == below.size();
        start = stop + 1;
        struct stat info {};
        fs::path found = name;
        // lstat lets a dangling link count as existing. Once a name is missing, exists stays false
        // and later names are appended unread.
        if (exists && lstat((look.host / name).c_str(), &info) != 0) {
            found = win::detail::ScanForEntry(look.host, name);
            exists = !found.empty() && lstat((look.host / found).c_str(), &info) == 0;
            if (!exists)
                found = name;
        }
        look.host /= found;
        // A link as the last name does not count; exists keeps a failed lstat's info out.
        look.throughLink = look.throughLink || (exists && !last && S_ISLNK(info.st_mode));
    }
    return look;
}

namespace {

// Must stay defined above kMountsPossible, whose initialiser assigns to it.
std::string whyNoMounts;

// The platform watches the mount table of the namespace it started in, so
// the namespace of our own is taken as the test program starts, before any
// test looks up a path.
const bool kMountsPossible = [] {
    if (unshare(CLONE_NEWNS) != 0) {
        whyNoMounts = std::string("no mount namespace of our own: ") + std::strerror(errno);
        return false;
    }
    // A copied namespace can keep shared propagation, which would carry later mounts back out.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        whyNoMounts = std::string("mounts cannot be made private: ") + std::strerror(errno);
        return false;
    }
    std::error_code error;
    std::string probe = (fs::temp_directory_path(error) / "vantorel-mount-XXXXXX").string();
    if (error || !mkdtemp(probe.data())) {
        whyNoMounts = "no temporary folder to mount on";
        return false;
    }
    const bool mounted = mount("vantorel-test", probe.c_str(), "tmpfs", 0, nullptr) == 0;
    if (!mounted)
        whyNoMounts = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
    else
        umount(probe.c_str());
    rmdir(probe.c_str());
    return mounted;
}();

} // namespace

bool MountsPossible(std::string& reason) {
    reason = whyNoMounts;
    return kMountsPossible;
}
