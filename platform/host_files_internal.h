#pragma once
// Host-side building blocks of the file calls: the in-use test, and
// replacing a file through a temporary file beside it.

#include <filesystem>
#include <functional>
#include <sys/types.h>

namespace win::detail {

// True when the file is the program image of a running process.
bool IsProgramOfRunningProcess(const std::filesystem::path& file);

// Writes a new file through writeContent into a temporary file in target's
// folder, gives it the permissions mode, flushes it to disk and renames it
// over target. On any failure the temporary file is removed and target is
// left as it was.
bool ReplaceFile(const std::filesystem::path& target, mode_t mode,
                 const std::function<bool(int fd)>& writeContent);

// Writes all bytes to fd, going on after short writes and interruptions.
bool WriteAll(int fd, const char* data, std::size_t size);

} // namespace win::detail
