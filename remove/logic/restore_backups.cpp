#include "remove/logic/restore_backups.h"

#include "common/line_list.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/kept_files.h"
#include "remove/logic/written_files.h"

#include <algorithm>

namespace uninstall {
namespace {

std::string KeptFolder(std::string_view installDir) {
    return std::string(installDir) + "\\unin.bak";
}

std::string IndexPath(std::string_view installDir) {
    return KeptFolder(installDir) + "\\index.ini";
}

// Makes the folders on the way to path that are gone: a user's folder that
// the removal of the installation's own folders took away while it was
// empty.
void MakeFoldersOnTheWay(const std::string& path) {
    for (std::size_t separator = path.find('\\', 3); separator != std::string::npos;
         separator = path.find('\\', separator + 1))
        win::CreateDirectoryA(path.substr(0, separator));
}

bool PutBack(const std::string& kept, const std::string& original) {
    constexpr win::DWORD kHow = win::MOVEFILE_REPLACE_EXISTING | win::MOVEFILE_COPY_ALLOWED;
    if (win::MoveFileExA(kept, original, kHow))
        return true;
    MakeFoldersOnTheWay(original);
    return win::MoveFileExA(kept, original, kHow);
}

} // namespace

std::vector<KeptFile> ReadKeptFiles(std::string_view installDir) {
    const auto bytes = win::ReadWholeFile(IndexPath(installDir));
    if (!bytes)
        return {};
    LineList lines;
    lines.setText(*bytes);
    std::vector<KeptFile> kept;
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const std::string& line = lines.at(i);
        const std::size_t tab = line.find('\t');
        // The empty lines between the index's records are passed over.
        if (tab != std::string::npos && tab != 0 && tab + 1 != line.size())
            kept.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return kept;
}

std::vector<std::string> KeptFilesFolderPaths(std::string_view installDir) {
    const std::string folder = KeptFolder(installDir);
    std::vector<std::string> paths{folder};
    for (const win::FoundFile& found :
         win::FindFiles(folder).value_or(std::vector<win::FoundFile>{}))
        if (!found.name.empty())
            paths.push_back(folder + '\\' + found.name);
    return paths;
}

std::size_t KeptFilesInside(std::string_view installDir) {
    const auto folder = win::GetFolderAndHolderIds(installDir);
    if (folder.empty() || !win::DirectoryExists(installDir))
        return 0;
    std::size_t inside = 0;
    for (const KeptFile& file : ReadKeptFiles(installDir)) {
        const std::string holder = file.original.substr(0, file.original.rfind('\\') + 1);
        inside +=
            std::ranges::count(win::GetFolderAndHolderIds(holder), folder.front()) > 0 ? 1 : 0;
    }
    return inside;
}

void RestoreKeptFiles(std::string_view installDir) {
    const std::string folder = KeptFolder(installDir);
    std::string notPutBack;
    for (const KeptFile& file : ReadKeptFiles(installDir)) {
        const std::string kept = folder + '\\' + file.number;
        // Gone already: put back by an earlier removal that stopped later.
        if (win::GetFileAttributesA(kept) == win::INVALID_FILE_ATTRIBUTES)
            continue;
        if (!PutBack(kept, file.original))
            notPutBack +=
                (notPutBack.empty() ? "" : ", ") + file.original + " (kept as " + kept + ')';
    }
    if (!notPutBack.empty())
        throw win::Failure("These files could not be put back: " + notPutBack);
    win::DeleteFileA(IndexPath(installDir));
    win::DeleteFileA(folder + '\\' + std::string(kWrittenFilesName));
    win::RemoveDirectoryA(folder);
}

} // namespace uninstall
