#include "remove/logic/restore_backups.h"

#include "common/line_list.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/kept_files.h"
#include "remove/logic/written_files.h"

#include <algorithm>
#include <optional>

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

// Puts the kept file back at original, over what stands there only when
// `over` allows it.
bool PutBack(const std::string& kept, const std::string& original, bool over) {
    const win::DWORD how =
        win::MOVEFILE_COPY_ALLOWED | (over ? win::MOVEFILE_REPLACE_EXISTING : win::DWORD{0});
    if (win::MoveFileExA(kept, original, how))
        return true;
    MakeFoldersOnTheWay(original);
    return win::MoveFileExA(kept, original, how);
}

// Keeps the kept file beside original under the first free backup name;
// the name taken, or nothing.
std::optional<std::string> KeepBeside(const std::string& kept, const std::string& original) {
    for (std::size_t number = 0; number < 1000; ++number) {
        std::string beside = win::NumberedBackupPath(original, number);
        if (win::MoveFileExA(kept, beside, win::MOVEFILE_COPY_ALLOWED))
            return beside;
        if (!win::GetEntryStampA(beside))
            return std::nullopt; // free, but it could not be given
    }
    return std::nullopt;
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

std::vector<std::string> RestoreKeptFiles(std::string_view installDir) {
    const std::string folder = KeptFolder(installDir);
    std::string notPutBack;
    std::vector<std::string> keptBeside;
    const std::vector<KeptFile> keptFiles = ReadKeptFiles(installDir);
    // The stamps of every file the installation wrote matter only for a
    // file to put back.
    const WrittenFiles written =
        keptFiles.empty() ? WrittenFiles() : WrittenFiles::Read(installDir);
    for (const KeptFile& file : keptFiles) {
        const std::string kept = folder + '\\' + file.number;
        // Gone already: put back by an earlier removal that stopped later.
        if (!win::GetEntryStampA(kept))
            continue;
        // The installed copy may still stand there (its deletion does not
        // pass through a link); a file that changed since it was written
        // is not the installation's to replace: the user's own, or another
        // installation's that replaced this one's. It stays, and the kept
        // file goes beside it.
        const bool changed = written.ChangedSince(file.original);
        if (PutBack(kept, file.original, !changed))
            continue;
        if (changed)
            if (const auto beside = KeepBeside(kept, file.original)) {
                keptBeside.push_back(file.original +
                                     " is not the file the installation put there, and stays; "
                                     "the file it replaced is kept as " +
                                     *beside);
                continue;
            }
        notPutBack += (notPutBack.empty() ? "" : ", ") + file.original + " (kept as " + kept + ')';
    }
    if (!notPutBack.empty())
        throw win::Failure("These files could not be put back: " + notPutBack);
    win::DeleteFileA(IndexPath(installDir));
    win::DeleteFileA(folder + '\\' + std::string(kWrittenFilesName));
    win::RemoveDirectoryA(folder);
    return keptBeside;
}

} // namespace uninstall
