/*
 * Reduces stat times and the real-time clock to nanoseconds since the epoch, so that
 * FileFactsCache can compare stamps with its read times.
 */
#include "platform/progman/file_facts.h"

#include <ctime>
#include <sys/stat.h>

namespace progman {
namespace {

std::chrono::nanoseconds Nanoseconds(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat status {};
    // Follows symbolic links, so a link gets its target's stamp; any failure, not only a missing
    // file, makes the cache drop its entry.
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{static_cast<unsigned long long>(status.st_dev),
                     static_cast<unsigned long long>(status.st_ino),
                     static_cast<long long>(status.st_size), Nanoseconds(status.st_mtim),
                     Nanoseconds(status.st_ctim)};
}

// A monotonic clock would not do: its count does not start at the epoch, as st_ctim does.
std::chrono::nanoseconds StampClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

} // namespace progman
