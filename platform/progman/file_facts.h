#pragma once
// Facts read from a file (its kind of program, its icon), kept by the file's
// host path and given again only while the file is provably the one they were
// read from: the same device and inode, size, modification and change times,
// with the change time settled before the read so that a later write cannot
// have left all of them as they were.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace progman {

// What tells one state of a file from another.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    std::chrono::nanoseconds modified{};
    std::chrono::nanoseconds changed{};
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a path leads to; none when there is no such file.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// The time now on the clock of the stamps' times.
std::chrono::nanoseconds StampClockNow();

template <typename Facts> class FileFactsCache {
  public:
    // Longer than any file system's step of change times.
    static constexpr std::chrono::nanoseconds kSettled = std::chrono::seconds(2);

    explicit FileFactsCache(std::chrono::nanoseconds settled = kSettled) : settled_(settled) {}

    // The facts of the file at `path`: read(path) unless they are known for
    // the file as it is now.
    template <typename Read> Facts Get(const std::filesystem::path& path, Read read) {
        const std::chrono::nanoseconds now = StampClockNow();
        const std::optional<FileStamp> before = StampOf(path);
        const std::string key = path.string();
        if (before) {
            const auto known = known_.find(key);
            if (known != known_.end() && known->second.stamp == *before &&
                known->second.stamp.changed + settled_ < known->second.readAt)
                return known->second.facts;
        }
        Facts facts = read(path);
        // Kept only when the file did not change while it was read.
        if (before && StampOf(path) == before)
            known_.insert_or_assign(key, Known{*before, now, facts});
        else
            known_.erase(key);
        return facts;
    }

  private:
    struct Known {
        FileStamp stamp;
        std::chrono::nanoseconds readAt; // when the read began
        Facts facts;
    };

    std::chrono::nanoseconds settled_;
    std::unordered_map<std::string, Known> known_;
};

} // namespace progman
