/*
 * Turns the changes of a finished setup into an uninstall log, unin.ini, with the earlier file
 * contents beside it in unin.bak. WriteSetupRecord leads the steps: it chooses the folder, hands
 * the copies over, lists the files before the folders and saves unin.ini last, so a step that
 * raises a failure leaves no new log. The copies leave SetupCopies on the way, so whatever
 * compares against them has to run earlier. SetupSummary then builds the launcher's text from the
 * same changes and the finished record.
 */
#include "launcher/logic/setup_record.h"

#include "common/line_list.h"
#include "launcher/logic/appended_lines.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/program_kind.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 can be in a plain char.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Whether path lies inside folder (or is it), letter case aside.
bool IsWithin(std::string_view path, std::string_view folder) {
    const std::string lowerPath = Lower(path);
    const std::string lowerFolder = Lower(folder);
    // The backslash test keeps C:\GAMES2 from counting as inside C:\GAMES. The index is in range,
    // since a path that starts with the folder but differs from it is longer.
    return lowerPath == lowerFolder ||
           (lowerPath.starts_with(lowerFolder) && lowerPath[lowerFolder.size()] == '\\');
}

// The result has no trailing backslash: C:\APP\A.EXE gives C:\APP, and C:\A.TXT gives C:, the form
// IsDriveRoot recognises by its two characters.
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('\\'));
}

bool IsDriveRoot(std::string_view folder) {
    return folder.size() <= 2;
}

std::vector<std::string> PathsOf(const std::vector<DriveEntry>& entries) {
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (const DriveEntry& entry : entries)
        paths.push_back(entry.WindowsPath());
    return paths;
}

bool Exists(const std::string& path) {
    return win::GetFileAttributesA(path) != win::INVALID_FILE_ATTRIBUTES;
}

// Whether the path lies in a Start Menu: the stand-in's, or one of Wine's
// user profiles.
bool IsInStartMenu(std::string_view path) {
    // Both backslashes are part of the match, so a path counts only when it lies below a Start
    // Menu, not when it is the menu folder itself.
    return Lower(path).find("\\start menu\\") != std::string::npos;
}

// Where the record goes: the deepest folder of the added files outside the
// Windows directory and the Start Menus (of all of them when none lies
// outside), unless that folder cannot hold it.
std::string RecordFolder(const std::vector<std::string>& addedFiles,
                         const std::string& windowsDirectory) {
    std::vector<std::string> own;
    for (const std::string& file : addedFiles)
        if (!IsWithin(file, windowsDirectory) && !IsInStartMenu(file))
            own.push_back(file);
    std::string folder = DeepestCommonFolder(own.empty() ? addedFiles : own);
    // The arguments of the last IsWithin are in this order on purpose: the Windows directory and
    // the folders above it are refused, but a folder below it, such as C:\WINDOWS\APP, can hold
    // the record. An existing unin.ini or unin.bak belongs to another record, which must not be
    // mixed with this one.
    if (!folder.empty() && !IsDriveRoot(folder) && !IsWithin(windowsDirectory, folder) &&
        !Exists(folder + "\\unin.ini") && !Exists(folder + "\\unin.bak"))
        return folder;
    for (int number = 1; number < 1000; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "\\SETUP%03d", number);
        // Creating the folder is itself the test for a free number: the first of SETUP001 to
        // SETUP999 that can be created is taken.
        if (win::CreateDirectoryA(windowsDirectory + name))
            return windowsDirectory + name;
    }
    throw win::Failure("Cannot create folder " + windowsDirectory + "\\SETUP001");
}

// The group line's folder: the deepest folder the setup added to a Start
// Menu's Programs, else the record's own folder.
std::string GroupFolder(const std::vector<std::string>& addedFolders,
                        const std::string& recordFolder) {
    // The longest path wins, and the first of equally long ones. The trailing backslash in the
    // search text means that Programs itself never becomes the group.
    std::string group;
    for (const std::string& folder : addedFolders)
        if (Lower(folder).find("\\start menu\\programs\\") != std::string::npos &&
            folder.size() > group.size())
            group = folder;
    return group.empty() ? recordFolder : group;
}

// Keeps the earlier content of the changed and deleted files in unin.bak,
// numbered as the installer numbers its backups; returns the files that no
// copy covers.
// The lines the setup appended to a file that the user edits too, when
// that is all it did to it.
std::optional<std::vector<std::string>> AppendedLinesOf(const DriveEntry& entry,
                                                        const SetupCopies& copies) {
    // The comparison needs the copy in place, so this has to be called before HandOver takes it.
    // Both files are read in binary mode to compare their exact bytes.
    const auto copy = copies.CopyOf(entry.letter, entry.relative);
    if (!copy || !IsLineEditedFile(entry.relative))
        return std::nullopt;
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return AppendedLines(read(*copy), read(entry.host));
}

// Goes over the changes twice: first to collect appended lines, then to move the copies into
// unin.bak. Raises a win::Failure when a copy cannot be moved; those moved before it stay there.
std::vector<std::string> KeepEarlierFiles(const SetupChanges& changes, SetupCopies& copies,
                                          const std::string& recordFolder) {
    std::vector<std::string> notRestorable;
    LineList index;
    LineList appended;
    const std::string backups = recordFolder + "\\unin.bak";
    win::CreateDirectoryA(backups);
    for (const DriveEntry& entry : changes.changedFiles)
        if (const auto lines = AppendedLinesOf(entry, copies))
            for (const std::string& line : *lines)
                appended.add(entry.WindowsPath() + '\t' + line);
    for (const auto* entries : {&changes.changedFiles, &changes.deletedFiles})
        for (const DriveEntry& entry : *entries) {
            const std::string original = entry.WindowsPath();
            if (!copies.CopyOf(entry.letter, entry.relative)) {
                notRestorable.push_back(original);
                continue;
            }
            // The lines noted above are enough to undo this file, so its copy is not handed over.
            // Deleted files skip the test, as they have no current content to compare.
            if (entries == &changes.changedFiles && AppendedLinesOf(entry, copies))
                continue;
            char number[16];
            // The number follows the index, not the loop, so skipped files leave no gaps: the
            // first file kept is 00000001, the next 00000002.
            std::snprintf(number, sizeof number, "%08zu", index.count() + 1);
            const auto kept = win::ToHostPath(backups + '\\' + number);
            if (!kept || !copies.HandOver(entry.letter, entry.relative, *kept))
                throw win::Failure("Cannot create file " + backups + '\\' + number);
            index.add(std::string(number) + '\t' + original);
        }
    // The index ties each numbered backup to its original path. An empty list writes no file, so a
    // missing index.ini or lines.ini means there was nothing of that kind.
    if (!index.empty())
        index.saveToFile(backups + "\\index.ini");
    if (!appended.empty())
        appended.saveToFile(backups + "\\lines.ini");
    return notRestorable;
}

// The added files as the setup left them, in unin.bak\written.ini: a line
// "inode<TAB>size<TAB>modified (ns)<TAB>full path" each, by which the removal
// tells a file that changed since (the user's now, kept and asked about).
void NoteWrittenFiles(const std::vector<DriveEntry>& files, const std::vector<std::string>& paths,
                      const std::string& recordFolder) {
    LineList written;
    // `paths` has to run parallel to `files`; WriteSetupRecord makes it with PathsOf from the same
    // list, which keeps the order.
    for (std::size_t i = 0; i < files.size(); ++i)
        written.add(std::to_string(files[i].state.inode) + '\t' +
                    std::to_string(files[i].state.size) + '\t' +
                    std::to_string(files[i].state.modifiedNs) + '\t' + paths[i]);
    if (written.empty())
        return;
    win::CreateDirectoryA(recordFolder + "\\unin.bak");
    written.saveToFile(recordFolder + "\\unin.bak\\written.ini");
}

// Whether an added file is a DOS or Windows program: only a name that
// Windows starts (.EXE, .COM) is read to tell.
bool IsProgram(const DriveEntry& file) {
    const std::string name = Lower(file.relative);
    if (!name.ends_with(".exe") && !name.ends_with(".com"))
        return false;
    switch (win::GetProgramKind(file.host)) {
    case win::ProgramKind::Dos:
    case win::ProgramKind::Windows:
        return true;
    case win::ProgramKind::Host:
    case win::ProgramKind::Batch:
    case win::ProgramKind::Unknown:
        break;
    }
    return false;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// An empty list reads "none", so a summary line never ends after its colon.
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : ", ") + text;
    return joined.empty() ? "none" : joined;
}

} // namespace

std::string DeepestCommonFolder(const std::vector<std::string>& files) {
    if (files.empty())
        return {};
    // Starts with the first file's folder and cuts its last name until every file fits.
    // C:\APP\BIN\A.EXE and C:\APP\DOC\B.TXT shorten C:\APP\BIN to C:\APP. A file on D: cuts on
    // through C: to the empty string, which stops the loop and stays the result.
    std::string common = FolderOf(files.front());
    for (const std::string& file : files)
        while (!common.empty() && !IsWithin(FolderOf(file), common)) {
            const std::size_t slash = common.rfind('\\');
            common = slash == std::string::npos ? std::string() : common.substr(0, slash);
        }
    return common;
}

// The order matters: the folder must be known before the copies can move into it, and the group
// falls back to that folder when the setup added none to a Start Menu.
SetupRecord WriteSetupRecord(const std::string& title, const SetupChanges& changes,
                             SetupCopies& copies) {
    const std::string windowsDirectory = win::RequireWindowsDirectory(4096);
    const std::vector<std::string> files = PathsOf(changes.addedFiles);
    std::vector<std::string> folders = PathsOf(changes.addedFolders);
    SetupRecord record;
    record.folder = RecordFolder(files, windowsDirectory);
    const std::string group = GroupFolder(folders, record.folder);
    record.notRestorable = KeepEarlierFiles(changes, copies, record.folder);

    LineList un;
    un.add(title);
    for (std::size_t i = 0; i < files.size(); ++i) {
        un.add(files[i]);
        // files[i] is the Windows path of addedFiles[i], so the kind is read from the host file
        // while the record lists the Windows name.
        if (IsProgram(changes.addedFiles[i]))
            record.programs.push_back(files[i]);
    }
    // A folder's files and folders go before it.
    std::ranges::sort(folders, std::greater<>());
    // The group and the record's folder get lines of their own below and would otherwise be listed
    // twice. In descending order C:\APP\BIN comes before C:\APP, because a longer path sorts after
    // its own prefix.
    for (const std::string& folder : folders)
        if (Lower(folder) != Lower(group) && Lower(folder) != Lower(record.folder))
            un.add(':' + folder + '\\');
    un.add('+' + group + '\\');
    // Comes last because the record's folder holds unin.ini and unin.bak themselves.
    un.add(':' + record.folder + '\\');
    NoteWrittenFiles(changes.addedFiles, files, record.folder);
    // Saved after the backups and stamps, so the log does not appear before the files that belong
    // to it.
    un.saveToFile(record.folder + "\\unin.ini");
    return record;
}

std::vector<std::string> SetupSummary(const SetupChanges& changes, const SetupRecord& record) {
    std::vector<std::string> outermost;
    std::set<std::string> added;
    for (const DriveEntry& folder : changes.addedFolders) {
        const std::string path = folder.WindowsPath();
        added.insert(Lower(path));
        // A folder is outermost when its parent was not added before it, which relies on parents
        // being listed ahead of their subfolders: C:\APP followed by C:\APP\BIN gives only C:\APP.
        if (!added.contains(Lower(FolderOf(path))))
            outermost.push_back(path);
    }
    std::vector<std::string> lines = {
        "Added: " + Counted(changes.addedFiles.size(), "file", "files") + ", " +
            Counted(changes.addedFolders.size(), "folder", "folders"),
        "Changed: " + Counted(changes.changedFiles.size(), "file", "files"),
        "Deleted: " + Counted(changes.deletedFiles.size(), "file", "files") + ", " +
            Counted(changes.deletedFolders.size(), "folder", "folders"),
        "Folders: " + Joined(outermost),
        "Programs: " + Joined(record.programs),
    };
    // WriteSetupRecord leaves the registry counts unset, so these lines appear only when they were
    // filled in before this call.
    if (record.registry)
        lines.push_back("Registry: " + Counted(record.registry->added, "key", "keys") + " added, " +
                        std::to_string(record.registry->changed) + " changed, " +
                        std::to_string(record.registry->deleted) + " deleted (" + record.folder +
                        "\\unin.bak\\registry.ini)");
    lines.push_back("Record: " + record.folder + "\\unin.ini");
    // Left out when every earlier content was kept, so the line stands as a warning about files
    // that an undo cannot bring back.
    if (!record.notRestorable.empty())
        lines.push_back("Not restorable (no earlier copy): " + Joined(record.notRestorable));
    return lines;
}
