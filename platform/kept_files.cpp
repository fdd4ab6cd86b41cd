#include "platform/kept_files.h"

#include "platform/disc_copies.h"
#include "platform/drives.h"
#include "platform/folder_handles_internal.h"
#include "platform/host_files_internal.h"
#include "platform/host_paths_internal.h"
#include "platform/unique_fd.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {
namespace {

// The host path of a Windows path whose folder exists.
std::optional<std::string> HostInExistingFolder(std::string_view path) {
    auto resolution = detail::ResolveHostPath(path);
    if (!resolution || !resolution->folderExists)
        return std::nullopt;
    return std::move(resolution->host);
}

std::optional<struct stat> EntryStatus(const std::string& host) {
    struct stat info {};
    if (lstat(host.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

bool Is(const std::optional<struct stat>& info, FileId expected) {
    return info && detail::IdOf(*info) == expected;
}

// Copies the entry at from, which must be `expected`, to the free name to,
// or in place of what stands there when replace is set.
bool CopyEntry(const std::string& from, const std::string& to, FileId expected, bool replace) {
    const auto info = EntryStatus(from);
    if (!Is(info, expected))
        return false;
    const timespec times[2] = {info->st_atim, info->st_mtim};
    if (S_ISLNK(info->st_mode)) {
        std::error_code error;
        const fs::path pointsTo = fs::read_symlink(from, error);
        if (error)
            return false;
        // A link in place of an entry is made beside it and renamed over it.
        const std::string made = replace ? to + ".vantorel-link" : to;
        if (detail::IsWriteProtectedFolder(fs::path(to).parent_path()) ||
            symlink(pointsTo.c_str(), made.c_str()) != 0)
            return false;
        // Where the file system keeps no times of a link, the link is all.
        utimensat(AT_FDCWD, made.c_str(), times, AT_SYMLINK_NOFOLLOW);
        return !replace || rename(made.c_str(), to.c_str()) == 0;
    }
    const UniqueFd in(open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (!S_ISREG(info->st_mode) || !in || fstat(in.get(), &opened) != 0 ||
        detail::IdOf(opened) != expected)
        return false;
    const auto content = [&](int out) {
        return detail::CopyContent(in.get(), out) && futimens(out, times) == 0;
    };
    const mode_t mode = info->st_mode & 07777;
    if (replace)
        return detail::ReplaceFile(to, mode, detail::Durability::Now, content);
    detail::Identity created{};
    return detail::ReplaceEntry(to, mode, detail::Durability::Now, content, std::nullopt, created);
}

} // namespace

std::optional<CopyTarget> LookAtCopyTarget(std::string_view path) {
    const auto host = HostInExistingFolder(path);
    if (!host)
        return std::nullopt;
    struct stat folder {};
    if (stat(fs::path(*host).parent_path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return std::nullopt;
    CopyTarget target{detail::IdOf(folder), std::nullopt};
    if (const auto entry = EntryStatus(*host)) {
        target.entry = detail::IdOf(*entry);
        target.entryIsFolder = S_ISDIR(entry->st_mode);
    }
    return target;
}

bool KeepFileA(std::string_view path, std::string_view keptPath, FileId expected) {
    const auto from = HostInExistingFolder(path);
    const auto to = HostInExistingFolder(keptPath);
    // A copy of its own, not a second name: what later happens to the
    // file at path (its read-only attribute cleared to delete it, say)
    // leaves the kept one as it was.
    return from && to && CopyEntry(*from, *to, expected, false);
}

bool MoveFileExA(std::string_view existing, std::string_view newName, DWORD flags) {
    const auto from = HostInExistingFolder(existing);
    const auto to = HostInExistingFolder(newName);
    const auto moved = from ? EntryStatus(*from) : std::nullopt;
    if (!moved || !to)
        return false;
    const auto there = EntryStatus(*to);
    if (there && ((flags & MOVEFILE_REPLACE_EXISTING) == 0 || S_ISDIR(there->st_mode)))
        return false;
    if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), there ? 0 : RENAME_NOREPLACE) ==
        0) {
        // Two names of one file: the rename left both.
        if (Is(EntryStatus(*from), detail::IdOf(*moved)))
            unlink(from->c_str());
        return true;
    }
    if (errno != EXDEV || (flags & MOVEFILE_COPY_ALLOWED) == 0)
        return false;
    return CopyEntry(*from, *to, detail::IdOf(*moved), there.has_value()) &&
           unlink(from->c_str()) == 0;
}

bool RemoveEntryA(std::string_view path, FileId expected) {
    const auto host = HostInExistingFolder(path);
    if (!host)
        return false;
    const fs::path entry(*host);
    const UniqueFd folder(open(entry.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    const std::string name = entry.filename().string();
    if (!folder || fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        detail::IdOf(info) != expected)
        return false;
    return unlinkat(folder.get(), name.c_str(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) == 0;
}

std::string NumberedBackupPath(std::string_view path, std::size_t number) {
    if (number == 0)
        return std::string(path) + ".bak";
    std::string digits = std::to_string(number);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return std::string(path) + '.' + digits + ".bak";
}

std::optional<EntryStamp> GetEntryStampA(std::string_view path) {
    const auto host = HostInExistingFolder(path);
    const auto info = host ? EntryStatus(*host) : std::nullopt;
    if (!info)
        return std::nullopt;
    return EntryStampOf(*info);
}

std::optional<FileInformation> GetFileInformationA(std::string_view path) {
    const auto held = detail::HoldName(path, detail::FolderHold::ReuseLast);
    if (!held || !held->status)
        return std::nullopt;
    return FileInformation{detail::IdOf(*held->status), EntryStampOf(*held->status)};
}

EntryStamp EntryStampOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

bool IsAsWritten(const EntryStamp& now, const EntryStamp& written) {
    return now.size == written.size && now.modifiedNs == written.modifiedNs;
}

std::optional<FileId> GetRootFolderId() {
    struct stat info {};
    if (stat(RootDirectory().c_str(), &info) != 0)
        return std::nullopt;
    return detail::IdOf(info);
}

} // namespace win
