#include "platform/host_files_internal.h"

#include "platform/running_programs.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win::detail {

bool IsProgramOfRunningProcess(const fs::path& file) {
    struct stat target {};
    // The kernel runs no file without an execute bit, so only those can be in use.
    if (stat(file.c_str(), &target) != 0 || !S_ISREG(target.st_mode) ||
        (target.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        return false;
    return RunningPrograms::Now().Holds(target.st_dev, target.st_ino);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

namespace {

// A temporary file that is removed again unless it was renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(const fs::path& folder) {
        // A hidden name, so that folder listings never show it.
        std::string pattern = (folder / ".vantorel-XXXXXX").string();
        fd_.reset(mkstemp(pattern.data()));
        if (fd_)
            path_ = pattern;
    }
    ~TemporaryFile() {
        if (!path_.empty())
            unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_.get(); }
    bool valid() const { return static_cast<bool>(fd_); }

    bool finishAs(const fs::path& target, mode_t mode) {
        if (fchmod(fd_.get(), mode) != 0 || fsync(fd_.get()) != 0 || close(fd_.release()) != 0 ||
            rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

  private:
    UniqueFd fd_;
    fs::path path_;
};

} // namespace

bool ReplaceFile(const fs::path& target, mode_t mode,
                 const std::function<bool(int fd)>& writeContent) {
    TemporaryFile temporary(target.parent_path());
    return temporary.valid() && writeContent(temporary.fd()) && temporary.finishAs(target, mode);
}

} // namespace win::detail
