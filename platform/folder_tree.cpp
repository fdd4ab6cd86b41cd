#include "platform/folder_tree.h"

#include "common/text_order.h"
#include "platform/folder_handles_internal.h"
#include "platform/host_names_internal.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace win {
namespace {

constexpr int kReadFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The suite's order of names; names equal in it (differing in case only)
// in byte order, so the walk's order never depends on the host's listing.
bool NameLess(std::string_view a, std::string_view b) {
    const int order = CompareText(a, b);
    return order < 0 || (order == 0 && a < b);
}

struct SubFolder {
    std::string hostName;
    std::string name;
};

class Walk {
  public:
    Walk(int maxDepth, FolderTreeVisitor& visitor) : maxDepth_(maxDepth), visitor_(visitor) {}

    // Reports one open folder, then walks its folders.
    bool Folder(const UniqueFd& folder, const std::string& path, int depth) {
        const auto names = detail::NamesIn(folder.get());
        if (!names)
            return false;
        std::vector<TreeFile> files;
        std::vector<SubFolder> folders;
        for (const std::string& hostName : *names) {
            struct stat info {};
            if (fstatat(folder.get(), hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone since the folder was read
            std::string name = detail::ToWindowsName(hostName);
            if (!detail::IsWindowsName(name)) {
                visitor_.Skipped(path + '\\' + name, TreeSkip::Unspellable);
            } else if (S_ISLNK(info.st_mode)) {
                visitor_.Skipped(path + '\\' + name, TreeSkip::Link);
            } else if (S_ISDIR(info.st_mode)) {
                folders.push_back({hostName, std::move(name)});
            } else if (S_ISREG(info.st_mode)) {
                files.emplace_back(folder.get(), hostName, std::move(name),
                                   static_cast<std::uint64_t>(info.st_size));
            }
        }
        std::ranges::sort(files, [](const TreeFile& a, const TreeFile& b) {
            return NameLess(a.name(), b.name());
        });
        visitor_.Folder(path, depth, files);
        std::ranges::sort(folders, [](const SubFolder& a, const SubFolder& b) {
            return NameLess(a.name, b.name);
        });
        for (const SubFolder& sub : folders) {
            const std::string subPath = path + '\\' + sub.name;
            if (depth >= maxDepth_) {
                visitor_.Skipped(subPath, TreeSkip::TooDeep);
                continue;
            }
            const UniqueFd opened(openat(folder.get(), sub.hostName.c_str(), kReadFolderFlags));
            // A folder swapped for a link since it was listed does not open.
            if (!opened || !Folder(opened, subPath, depth + 1))
                visitor_.Skipped(subPath, TreeSkip::Unreadable);
        }
        return true;
    }

  private:
    int maxDepth_;
    FolderTreeVisitor& visitor_;
};

} // namespace

ProgramKind TreeFile::Kind() const {
    return detail::GetProgramKindIn(folder_, hostName_);
}

bool WalkFolderTree(std::string_view folder, int maxDepth, FolderTreeVisitor& visitor) {
    const auto held = detail::HoldName(folder);
    if (!held || !held->status || !S_ISDIR(held->status->st_mode))
        return false;
    const UniqueFd opened(held->name.empty()
                              ? openat(held->folderFd(), ".", kReadFolderFlags)
                              : openat(held->folderFd(), held->name.c_str(), kReadFolderFlags));
    std::string path(folder);
    // A drive's root keeps its backslash in the path given; its entries
    // must not get a second one.
    if (path.ends_with('\\'))
        path.pop_back();
    return opened && Walk(maxDepth, visitor).Folder(opened, path, 0);
}

} // namespace win
