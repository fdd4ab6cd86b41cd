#include "platform/private_folder.h"

#include "platform/drives.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

PrivateFolder OpenPrivateFolder(const std::filesystem::path& folder) {
    PrivateFolder result;
    // Folders on the way that are missing are made closed too: a folder
    // made for a private one inside it (the runtime folder, for the notes
    // folder in it) is then private itself when it is later used.
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder.parent_path()) {
        made /= part;
        ::mkdir(made.c_str(), 0700);
    }
    // Made closed from the start, so no one can enter it while it is new.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        result.reason = "cannot make " + folder.string() + ": " + std::strerror(errno);
        return result;
    }
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0) {
        result.reason = "cannot open " + folder.string() + ": " + std::strerror(errno);
        return result;
    }
    if (info.st_uid != ::geteuid())
        result.reason = folder.string() + " belongs to another user";
    else if ((info.st_mode & 077) != 0)
        result.reason = folder.string() + " is open to other users";
    else
        result.fd = std::move(fd);
    return result;
}

std::filesystem::path RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && runtime[0] == '/' && ::stat(runtime, &info) == 0 && info.st_uid == ::geteuid())
        return std::filesystem::path(runtime) / "vantorel";
    return RootDirectory() / "dde" / "runtime";
}

std::string PathThroughHandle(int folder, const std::string& name) {
    return "/proc/self/fd/" + std::to_string(folder) + '/' + name;
}

} // namespace win
