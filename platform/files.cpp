#include "platform/files.h"

#include "common/fresh_pages.h"

#include "platform/disc_copies.h"
#include "platform/drives.h"
#include "platform/folder_handles_internal.h"
#include "platform/host_files_internal.h"
#include "platform/host_paths_internal.h"
#include "platform/kept_files.h"
#include "platform/unique_fd.h"

#include "common/text_order.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {
namespace {

constexpr mode_t kNewFileMode = 0644;

std::optional<struct stat> StatusOf(const fs::path& host) {
    struct stat info {};
    if (stat(host.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

bool IsReadOnly(const struct stat& info) {
    return (info.st_mode & S_IWUSR) == 0;
}

bool IsDirectory(const fs::path& host) {
    const auto info = StatusOf(host);
    return info && S_ISDIR(info->st_mode);
}

// Whether Windows would let a program replace or delete the existing file
// name in folder (AT_FDCWD: a path): not a folder, not read-only and not the
// image of a running program.
bool MayReplace(int folder, const std::string& name, const struct stat& info) {
    return !S_ISDIR(info.st_mode) && !IsReadOnly(info) &&
           !detail::IsProgramOfRunningProcess(folder, name, info);
}

// The status of what a resolution found, links followed: taken from the
// resolution when it looked at a name that is no link.
std::optional<struct stat> FollowedStatus(const detail::Resolution& resolution) {
    if (resolution.lastMissing)
        return std::nullopt;
    if (resolution.status && !S_ISLNK(resolution.status->st_mode))
        return resolution.status;
    return StatusOf(resolution.host);
}

// A file that is about to be written: its folder must exist, and a file
// already there must be replaceable.
struct WriteTarget {
    std::string host;
    std::optional<struct stat> existing;
};

std::optional<WriteTarget> WritableTarget(std::string_view path) {
    auto resolution = detail::ResolveHostPath(path);
    if (!resolution || !resolution->folderExists)
        return std::nullopt;
    auto existing = FollowedStatus(*resolution);
    WriteTarget target{std::move(resolution->host), existing};
    if (target.existing && !MayReplace(AT_FDCWD, target.host, *target.existing))
        return std::nullopt;
    return target;
}

// The file a Windows path names, opened for reading. The path is tried as
// typed first: when that opens, it is the file the full lookup would find
// (an exact spelling always wins).
UniqueFd OpenForReading(std::string_view path) {
    for (const auto last : {detail::LastName::AsTyped, detail::LastName::LookUp}) {
        const auto resolution = detail::ResolveHostPath(path, last);
        if (!resolution)
            return UniqueFd();
        UniqueFd in(open(resolution->host.c_str(), O_RDONLY | O_CLOEXEC));
        if (in || errno != ENOENT)
            return in;
    }
    return UniqueFd();
}

} // namespace

namespace {

// The file a copy reads, a regular one, open.
struct CopySource {
    UniqueFd file;
    struct stat info {};
};

std::optional<CopySource> OpenCopySource(std::string_view existingFile) {
    CopySource source{OpenForReading(existingFile)};
    if (!source.file || fstat(source.file.get(), &source.info) != 0 ||
        !S_ISREG(source.info.st_mode))
        return std::nullopt;
    return source;
}

// Whether a copy of source may take the place of existing, what the
// target's name holds (links followed; nullopt: nothing). Windows refuses
// to copy a file onto itself: it is open for reading.
bool MayCopyOver(const struct stat& source, const std::optional<struct stat>& existing,
                 bool failIfExists) {
    return !existing || (!failIfExists &&
                         (existing->st_dev != source.st_dev || existing->st_ino != source.st_ino));
}

// The target gets the source's permissions, its read-only state included;
// set-user-id and similar bits are not carried over.
mode_t CopyMode(const CopySource& source) {
    return source.info.st_mode & 0777;
}

// The copy of CopyFileA and CopyFileOverA. place gives the finished file
// its name.
bool CopyInto(std::string_view existingFile, std::string_view newFile, bool failIfExists,
              const std::function<bool(const std::string& host, mode_t mode,
                                       const std::function<bool(int)>& content)>& place) {
    const auto source = OpenCopySource(existingFile);
    if (!source)
        return false;
    const auto target = WritableTarget(newFile);
    if (!target || !MayCopyOver(source->info, target->existing, failIfExists))
        return false;
    return place(target->host, CopyMode(*source),
                 [&](int out) { return detail::CopyContent(source->file.get(), out); });
}

} // namespace

bool CopyFileA(std::string_view existingFile, std::string_view newFile, bool failIfExists) {
    return CopyInto(
        existingFile, newFile, failIfExists,
        [](const std::string& host, mode_t mode, const std::function<bool(int)>& content) {
            return detail::ReplaceFile(host, mode, detail::Durability::Deferred, content);
        });
}

std::optional<FileId> CopyFileOverA(std::string_view existingFile, std::string_view newFile,
                                    const std::optional<FileId>& replaced) {
    std::optional<detail::Identity> expected;
    if (replaced)
        expected = detail::Identity(static_cast<dev_t>(replaced->volume),
                                    static_cast<ino_t>(replaced->index));
    detail::Identity created{};
    const bool copied = CopyInto(
        existingFile, newFile, false,
        [&](const std::string& host, mode_t mode, const std::function<bool(int)>& content) {
            return detail::ReplaceEntry(host, mode, detail::Durability::Deferred, content, expected,
                                        created);
        });
    if (!copied)
        return std::nullopt;
    return FileId{static_cast<std::uint64_t>(created.first),
                  static_cast<std::uint64_t>(created.second)};
}

// The folder that holds the name looked at last, held open.
struct CopyTargets::Held {
    UniqueFd folder;
    std::string host;
    struct stat info {};
    bool writeProtected = false;
};

CopyTargets::CopyTargets() = default;
CopyTargets::~CopyTargets() = default;

std::optional<CopyTarget> CopyTargets::Look(std::string_view path) {
    looked_.reset();
    const auto resolution = detail::ResolveHostPath(path);
    if (!resolution || !resolution->folderExists)
        return std::nullopt;
    const fs::path host(resolution->host);
    std::string folder = host.parent_path().string();
    // The folder held stays while the path leads to that very folder, as
    // the kernel's reports vouch for it; else the path's folder is opened.
    const auto& holder = resolution->holdingFolder;
    if (!held_ || held_->host != folder || !holder ||
        *holder != std::pair(held_->info.st_dev, held_->info.st_ino)) {
        auto held = std::make_unique<Held>();
        held->folder.reset(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!held->folder || fstat(held->folder.get(), &held->info) != 0)
            return std::nullopt;
        held->host = std::move(folder);
        held->writeProtected = detail::IsWriteProtectedFolderFd(held->folder.get());
        detail::PrepareFolderForWrites(held->host);
        held_ = std::move(held);
    }
    Looked looked{host.filename().string(), std::nullopt};
    struct stat entry {};
    if (fstatat(held_->folder.get(), looked.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
        looked.entry = entry;
    CopyTarget target{detail::IdOf(held_->info), std::nullopt};
    if (looked.entry) {
        target.entry = detail::IdOf(*looked.entry);
        target.entryIsFolder = S_ISDIR(looked.entry->st_mode);
    }
    looked_ = std::move(looked);
    return target;
}

std::optional<MadeCopy> CopyTargets::CopyOver(std::string_view existingFile,
                                              const std::optional<FileId>& replaced) {
    if (!looked_ || held_->writeProtected)
        return std::nullopt;
    const auto source = OpenCopySource(existingFile);
    if (!source)
        return std::nullopt;
    const int folder = held_->folder.get();
    const std::string& name = looked_->name;
    // What the name holds now, links followed, as CopyFileA judges it; a
    // name that was free at the look needs no second one (the new file
    // takes it only while it is free).
    std::optional<struct stat> existing;
    if (looked_->entry) {
        struct stat now {};
        if (fstatat(folder, name.c_str(), &now, 0) == 0)
            existing = now;
    }
    if ((existing && !MayReplace(folder, name, *existing)) ||
        !MayCopyOver(source->info, existing, false))
        return std::nullopt;
    std::optional<detail::Identity> expected;
    if (replaced)
        expected = detail::Identity(static_cast<dev_t>(replaced->volume),
                                    static_cast<ino_t>(replaced->index));
    struct stat made {};
    if (!detail::ReplaceEntryIn(
            {folder, held_->host}, name, CopyMode(*source), detail::Durability::Deferred,
            [&](int out) { return detail::CopyContent(source->file.get(), out); }, expected, made))
        return std::nullopt;
    return MadeCopy{detail::IdOf(made), EntryStampOf(made)};
}

bool FlushCopiedFiles() {
    return detail::SyncDeferredWrites();
}

bool CreateDirectoryA(std::string_view path) {
    const auto host = ToHostPath(path);
    return host && IsDirectory(host->parent_path()) &&
           !detail::IsWriteProtectedFolder(host->parent_path()) && mkdir(host->c_str(), 0755) == 0;
}

namespace {

// DeleteFileA, for a file that must still be as `written` says when one is
// given: its status is the one the deletion itself looked at, in the folder
// it acts in.
WrittenFileDeletion DeleteFileAsWritten(std::string_view path, const EntryStamp* written) {
    const auto held = detail::HoldName(path, detail::FolderHold::ReuseLast);
    if (!held || held->name.empty() || !held->status || S_ISDIR(held->status->st_mode) ||
        held->folderWriteProtected())
        return WrittenFileDeletion::Failed;
    const struct stat& status = *held->status;
    if (written && !IsAsWritten(EntryStampOf(status), *written))
        return WrittenFileDeletion::Changed;
    const int folder = held->folderFd();
    // A symbolic link is removed itself; the file it points to stays.
    if (!S_ISLNK(status.st_mode) && !MayReplace(folder, held->name, status))
        return WrittenFileDeletion::Failed;
    return unlinkat(folder, held->name.c_str(), 0) == 0 ? WrittenFileDeletion::Deleted
                                                        : WrittenFileDeletion::Failed;
}

} // namespace

bool DeleteFileA(std::string_view path) {
    return DeleteFileAsWritten(path, nullptr) == WrittenFileDeletion::Deleted;
}

WrittenFileDeletion DeleteWrittenFileA(std::string_view path, const EntryStamp& written) {
    return DeleteFileAsWritten(path, &written);
}

bool RemoveDirectoryA(std::string_view path) {
    const auto held = detail::HoldName(path, detail::FolderHold::ReuseLast);
    if (!held || held->name.empty() || !held->status || !S_ISDIR(held->status->st_mode) ||
        held->folderWriteProtected())
        return false;
    // A drive's folder is never removed, by whichever path it is named.
    if (detail::DriveFolders().contains(detail::IdOf(*held->status)))
        return false;
    return unlinkat(held->folderFd(), held->name.c_str(), AT_REMOVEDIR) == 0;
}

DWORD GetFileAttributesA(std::string_view path) {
    const auto resolution = detail::ResolveHostPath(path);
    const auto info = resolution ? FollowedStatus(*resolution) : std::nullopt;
    if (!info)
        return INVALID_FILE_ATTRIBUTES;
    const fs::path host = resolution->host;
    DWORD attributes = 0;
    if (S_ISDIR(info->st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (IsReadOnly(*info))
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (host.filename().native().starts_with('.'))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

bool SetFileAttributesA(std::string_view path, DWORD attributes) {
    const auto held = detail::HoldName(path);
    if (!held || !held->status || S_ISLNK(held->status->st_mode) || held->folderWriteProtected())
        return false;
    mode_t mode = held->status->st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    if (held->name.empty()) {
        // A drive's own folder: the held folder itself.
        const std::string self = "/proc/self/fd/" + std::to_string(held->folderFd());
        return chmod(self.c_str(), mode) == 0;
    }
    return fchmodat(held->folderFd(), held->name.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FileExists(std::string_view path) {
    const auto host = ToHostPath(path);
    const auto info = host ? StatusOf(*host) : std::nullopt;
    return info && !S_ISDIR(info->st_mode);
}

bool DirectoryExists(std::string_view path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::vector<std::string>> ListDirectoryEntries(std::string_view folder) {
    const auto host = ToHostPath(folder);
    if (!host)
        return std::nullopt;
    std::error_code error;
    fs::directory_iterator it(*host, error);
    std::vector<std::string> names;
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        const std::string windowsName = detail::ToWindowsName(name);
        std::error_code unreadable; // a broken link, say: not a folder, not a failure
        // A folder whose name Windows cannot spell could not be opened by it.
        if (!name.native().starts_with('.') && detail::IsWindowsName(windowsName) &&
            it->is_directory(unreadable))
            names.push_back('[' + windowsName + ']');
    }
    if (error)
        return std::nullopt;
    std::ranges::stable_sort(names, TextLess);
    names.insert(names.begin(), {"[.]", "[..]"});
    return names;
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
    const auto host = ToHostPath(path);
    if (!host)
        return std::nullopt;
    UniqueFd in(open(host->c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!in || fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    FillFreshPages(bytes.data(), bytes.capacity());
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(in.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteWholeFile(std::string_view path, std::string_view bytes) {
    const auto target = WritableTarget(path);
    if (!target)
        return false;
    const mode_t mode = target->existing ? (target->existing->st_mode & 07777) : kNewFileMode;
    return detail::ReplaceFile(target->host, mode, detail::Durability::Now, [bytes](int out) {
        return detail::WriteAll(out, bytes.data(), bytes.size());
    });
}

NewFile WriteNewFile(std::string_view path, std::string_view bytes) {
    const auto resolution = detail::ResolveHostPath(path);
    if (!resolution || !resolution->folderExists)
        return NewFile::Failed;
    // The look-up gives a file already there in another letter case its
    // own name, which the link then finds taken.
    return detail::CreateNewFile(resolution->host, kNewFileMode, [bytes](int out) {
        return detail::WriteAll(out, bytes.data(), bytes.size());
    });
}

bool ReplaceHostFile(const std::filesystem::path& path,
                     const std::function<bool(const BytePieces&)>& write) {
    struct stat existing {};
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : kNewFileMode;
    return detail::ReplaceFile(path.string(), mode, detail::Durability::Now, [&](int out) {
        return write([out](std::string_view piece) {
            return detail::WriteAll(out, piece.data(), piece.size());
        });
    });
}

} // namespace win
