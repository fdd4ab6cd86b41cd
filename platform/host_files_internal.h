#pragma once
// Host-side building blocks of the file calls: the in-use test, and
// replacing a file through a temporary file that has no name until it is
// complete.

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace win::detail {

// True when the file, whose status (links followed) is info, is the program
// image of a running process.
bool IsProgramOfRunningProcess(const std::string& file, const struct stat& info);

// When a replaced file is on disk.
enum class Durability {
    // Before ReplaceFile returns: the file and then its folder are synced.
    Now,
    // At the next FlushCopiedFiles: the file system is remembered as written.
    Deferred,
};

// Writes a new file through writeContent into an unnamed temporary file in
// target's folder, gives it the permissions mode and then its name, over
// target if that exists. A crash before that leaves no file behind; on any
// failure target is left as it was. Where the file system has no unnamed
// files, the temporary file has a hidden name until it is renamed.
bool ReplaceFile(const std::string& target, mode_t mode, Durability durability,
                 const std::function<bool(int fd)>& writeContent);

// Syncs each file system that a Deferred ReplaceFile has written to since the
// last call. False when one of them reports a failure.
bool SyncDeferredWrites();

// Writes all bytes to fd, going on after short writes and interruptions.
bool WriteAll(int fd, const char* data, std::size_t size);

} // namespace win::detail
