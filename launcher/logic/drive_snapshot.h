#pragma once
// A picture of what the stand-in's drives hold, taken before and after a
// setup program runs, so that what it wrote can be told exactly. Every
// folder is opened by handle relative to the one that holds it and never
// through a symbolic link; a link is an entry of its own, never followed.
// Each entry keeps what tells it apart from any later one at the same name:
// its kind, device and inode, size and time stamps.
//
// A drive that maps the host's whole file system ("/", Z: by default) is
// not walked: a setup's changes there are not seen. A folder reached twice
// (a drive inside another drive, the root's own folder inside a drive) is
// walked once, under the drive that maps it itself.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

enum class DiskEntryKind : std::uint8_t { File, Folder, Link, Other };

struct EntryState {
    DiskEntryKind kind = DiskEntryKind::Other;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
};

struct DriveSnapshot {
    char letter = 'C';
    std::filesystem::path host;
    // Host paths relative to the drive's folder, '/' between names.
    std::unordered_map<std::string, EntryState> entries;
};

struct Snapshot {
    std::vector<DriveSnapshot> drives;
    // The letters of the drives that were not walked (the whole host).
    std::string notWalked;
    // When the walk began, on the clock of the file system's time stamps.
    std::chrono::system_clock::time_point taken;
};

// The drives as they are now.
Snapshot TakeSnapshot();

// The Windows path of an entry of a drive: "C:\" and its names, made
// Windows-1252; an empty relative path is the drive's root.
std::string WindowsPathOf(char letter, const std::string& relative);
