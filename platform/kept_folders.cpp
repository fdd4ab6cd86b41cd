#include "platform/kept_folders.h"

#include "platform/drives.h"
#include "platform/folder_handles_internal.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace win {
namespace {

namespace fs = std::filesystem;

// The status of what a path names as the host reaches it: links on the way
// followed (a deletion through them fails anyway), one at the end not.
std::optional<FileId> IdAsReached(std::string_view windowsPath) {
    const auto host = ToHostPath(windowsPath);
    struct stat info {};
    if (!host || lstat(host->c_str(), &info) != 0)
        return std::nullopt;
    return detail::IdOf(info);
}

void Insert(std::set<FileId>& ids, const std::vector<FileId>& more) {
    ids.insert(more.begin(), more.end());
}

void InsertFolder(std::set<FileId>& ids, std::string_view windowsPath) {
    if (const auto id = IdAsReached(windowsPath))
        ids.insert(*id);
}

// Every entry of the root that is not a drive's folder.
std::set<FileId> RootData(const fs::path& root, const std::set<FileId>& driveFolders) {
    std::set<FileId> ids;
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0)
            continue;
        if (const FileId id = detail::IdOf(info); !driveFolders.contains(id))
            ids.insert(id);
    }
    return ids;
}

} // namespace

std::string DescribeKeptReason(KeptReason reason) {
    switch (reason) {
    case KeptReason::DriveFolder:
        return "a drive or a folder that holds one";
    case KeptReason::WindowsDirectory:
        return "the Windows directory or its system folder";
    case KeptReason::StartMenu:
        return "the Start Menu's Programs folder or a folder that holds it";
    case KeptReason::RootData:
        return "the stand-in's own data in its root";
    }
    return {};
}

KeptFolders KeptFolders::Now() {
    KeptFolders kept;
    kept.drives_ = detail::DriveFoldersAndHolders();
    if (const auto windows = GetWindowsDirectoryA(4096)) {
        InsertFolder(kept.windows_, *windows);
        InsertFolder(kept.windows_, *windows + "\\system");
        Insert(kept.startMenu_, GetFolderAndHolderIds(*windows + "\\Start Menu\\Programs"));
    }
    const fs::path root = RootDirectory();
    struct stat info {};
    if (lstat(root.c_str(), &info) == 0)
        kept.root_ = detail::IdOf(info);
    kept.rootData_ = RootData(root, detail::DriveFolders());
    return kept;
}

std::optional<KeptReason> KeptFolders::WhyKept(const FileId& id) const {
    if (drives_.contains(id))
        return KeptReason::DriveFolder;
    if (windows_.contains(id))
        return KeptReason::WindowsDirectory;
    if (startMenu_.contains(id))
        return KeptReason::StartMenu;
    if (rootData_.contains(id))
        return KeptReason::RootData;
    return std::nullopt;
}

// The folder is the root itself or lies in its data, links followed.
std::optional<KeptReason> KeptFolders::WhyKeptInside(std::string_view folder) const {
    const std::vector<FileId> holders = GetFolderAndHolderIds(folder);
    const bool inData =
        (!holders.empty() && holders.front() == root_) ||
        std::ranges::any_of(holders, [this](const FileId& id) { return rootData_.contains(id); });
    return inData ? std::optional(KeptReason::RootData) : std::nullopt;
}

std::optional<KeptReason> KeptFolders::WhyKept(std::string_view windowsPath) const {
    const auto full = GetFullPathNameA(windowsPath);
    const auto id = full ? IdAsReached(*full) : std::nullopt;
    if (!id)
        return std::nullopt;
    if (const auto reason = WhyKept(*id))
        return reason;
    const std::size_t slash = full->find_last_of('\\');
    if (slash == std::string::npos)
        return std::nullopt;
    // A drive's root keeps its backslash: "C:" alone names the drive's
    // current directory.
    return WhyKeptFileIn(full->substr(0, slash == 2 ? slash + 1 : slash));
}

std::optional<KeptReason> KeptFolders::WhyKeptFileIn(const std::string& folder) const {
    const auto [found, isNew] = folders_.try_emplace(folder);
    if (isNew)
        found->second = WhyKeptInside(folder);
    return found->second;
}

} // namespace win
