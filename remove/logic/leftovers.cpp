#include "remove/logic/leftovers.h"

#include "platform/drives.h"
#include "platform/find_files.h"
#include "remove/logic/batch_script.h"
#include "remove/logic/uninstall_log.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace uninstall {
namespace {

// Names are matched without regard to case, as the file system does.
std::string Key(std::string_view path) {
    std::string key(path);
    std::ranges::transform(key, key.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return key;
}

std::string Counted(std::size_t count, std::string_view one) {
    return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

// The installation's own paths below the installation directory, as keys.
struct InstalledPaths {
    std::unordered_set<std::string> named;    // files and folders the log names
    std::unordered_set<std::string> onTheWay; // folders that hold a named path

    void Add(std::string_view fullPath, std::string_view folderKey) {
        const std::string key = Key(fullPath);
        if (key.size() <= folderKey.size() + 1 || !key.starts_with(folderKey) ||
            key[folderKey.size()] != '\\')
            return;
        named.insert(key);
        // From the deepest folder up; a folder already known has its own
        // folders known too, so every folder is visited once in all.
        for (std::size_t slash = key.rfind('\\'); slash > folderKey.size();
             slash = key.rfind('\\', slash - 1))
            if (!onTheWay.insert(key.substr(0, slash)).second)
                break;
    }
    bool Holds(const std::string& key) const {
        return named.contains(key) || onTheWay.contains(key);
    }
};

struct Folder {
    std::string path;
    std::string key;
    bool installed; // false: the installation put nothing in it
};

} // namespace

Leftovers FindLeftovers(const LineList& un, std::string_view installDir) {
    const auto fullDir = win::GetFullPathNameA(installDir);
    if (!fullDir || IsDriveRoot(*fullDir))
        return {};
    const std::string dirKey = Key(*fullDir);
    InstalledPaths installed;
    for (const std::string& entry : Entries(un)) {
        const auto full =
            win::GetFullPathNameA(IsDirectoryEntry(entry) ? DirectoryOfEntry(entry) : entry);
        if (full)
            installed.Add(*full, dirKey);
    }
    installed.Add(*fullDir + "\\" + std::string(kLogName), dirKey);
    installed.Add(*fullDir + "\\remove.exe", dirKey);

    Leftovers leftovers;
    std::vector<Folder> pending{{*fullDir, dirKey, true}};
    while (!pending.empty()) {
        const Folder folder = std::move(pending.back());
        pending.pop_back();
        for (const win::FoundFile& found :
             win::FindFiles(folder.path).value_or(std::vector<win::FoundFile>{})) {
            const bool isFolder = found.attributes == win::FILE_ATTRIBUTE_DIRECTORY;
            const std::string key = folder.key + "\\" + Key(found.name);
            const bool own = folder.installed && !found.name.empty() &&
                             (isFolder ? installed.Holds(key) : installed.named.contains(key));
            if (!own)
                ++(isFolder ? leftovers.folders : leftovers.files);
            // A name that Windows cannot spell cannot be entered; it is
            // counted as one.
            if (isFolder && !found.name.empty())
                pending.push_back({folder.path + "\\" + found.name, key, own});
        }
    }
    return leftovers;
}

std::string LeftoversQuestion(std::string_view installDir, const Leftovers& leftovers) {
    return "The folder " + std::string(installDir) + " holds " + Counted(leftovers.files, "file") +
           " and " + Counted(leftovers.folders, "folder") +
           " that the installation did not put there.\n\nDelete them too?";
}

} // namespace uninstall
