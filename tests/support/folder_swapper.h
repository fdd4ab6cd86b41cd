#pragma once
// Another process that swaps a folder with a symbolic link to somewhere else
// and back, over and over (each swap one atomic exchange of the two names),
// for tests of deletions that must never follow such a link. The link waits
// at `parking` (on the folder's file system) while the folder is in its
// place. It swaps from before the constructor returns until stop(), at most
// `swaps` times, and stop() puts the folder back in its place.

#include "tests/support/child_process.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

class FolderSwapper {
  public:
    FolderSwapper(const std::filesystem::path& folder, const std::filesystem::path& linkTarget,
                  const std::filesystem::path& parking, long swaps = 5'000'000)
        : folder_(folder), link_(parking) {
        std::filesystem::create_directory_symlink(linkTarget, link_);
        int started[2];
        if (pipe2(started, O_CLOEXEC) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            close(started[0]);
            for (long i = 0; i < swaps; ++i) {
                Exchange();
                if (i == 1)
                    close(started[1]); // swapped there and back once: running
            }
            _exit(0);
        }
        swapper_.adopt(pid);
        close(started[1]);
        char none = 0;
        while (read(started[0], &none, 1) < 0 && errno == EINTR) {
        }
        close(started[0]);
    }
    ~FolderSwapper() { stop(); }
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

    bool started() const { return swapper_.started(); }

    // Ends the swapping and puts the folder back where it was.
    void stop() {
        if (!swapper_.stop())
            return;
        if (std::filesystem::is_symlink(folder_))
            Exchange();
        // The link, or the folder when a deletion took the link from its
        // place while the folder was parked.
        std::error_code ignored;
        std::filesystem::remove_all(link_, ignored);
    }

  private:
    void Exchange() const {
        syscall(SYS_renameat2, AT_FDCWD, folder_.c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE);
    }

    std::filesystem::path folder_;
    std::filesystem::path link_;
    ChildProcess swapper_;
};
