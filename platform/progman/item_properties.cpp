/*
 * Group and item names become Windows paths under the programs folder, and the shortcuts and
 * folders there are read or changed. Names for new or renamed things pass through NewFileName
 * before anything on disk is touched. The name that is used can differ from the one typed, so
 * callers go on with the returned one.
 */
#include "platform/progman/item_properties.h"

#include "common/text_order.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/item_names.h"
#include "platform/processes.h"
#include "platform/progman/program_groups.h"
#include "platform/shell_links.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace progman {
namespace {

std::string GroupPath(std::string_view group) {
    return ProgramsFolder() + "\\" + std::string(group);
}

// A name for a new file: empty is refused, and so is one that another item
// or group already has (told without regard to case, as Windows tells it).
std::string NewFileName(std::string_view name, std::string_view what, std::string_view current,
                        std::string_view existingPathPrefix, std::string_view suffix) {
    const std::string file = win::UsableItemName(name);
    if (file.empty())
        throw win::Failure("The description of " + std::string(what) + " cannot be empty");
    // Keeping the present name, or changing only its case, must not clash with itself: with
    // current "Notes", typing "notes" skips the lookup. For something new, current is empty and
    // the lookup is made.
    if (CompareText(file, current) != 0 &&
        win::GetFileAttributesA(std::string(existingPathPrefix) + file + std::string(suffix)) !=
            win::INVALID_FILE_ATTRIBUTES)
        throw win::Failure("There is already " + std::string(what) + " named " + file);
    return file;
}

fs::path HostPath(const std::string& windowsPath) {
    const auto host = win::ToHostPath(windowsPath);
    if (!host)
        throw win::Failure("Cannot open file " + windowsPath);
    return *host;
}

} // namespace

std::string ItemLinkPath(std::string_view group, std::string_view item) {
    return GroupPath(group) + "\\" + std::string(item) + ".lnk";
}

ItemProperties ReadItemProperties(std::string_view group, std::string_view item) {
    const std::string path = ItemLinkPath(group, item);
    const auto link = win::ReadShellLink(path);
    if (!link)
        throw win::Failure("Cannot open file " + path);
    ItemProperties properties;
    // A shortcut without a description shows its file name, so the field is filled either way.
    properties.description = link->description.empty() ? std::string(item) : link->description;
    // Quoted so that the program can be told from its arguments again when the line is parsed on
    // writing: C:\My Apps\a.exe with /x becomes "C:\My Apps\a.exe" /x.
    const bool quote = link->targetPath.find(' ') != std::string::npos;
    properties.commandLine = quote ? "\"" + link->targetPath + "\"" : link->targetPath;
    if (!link->arguments.empty())
        properties.commandLine += " " + link->arguments;
    properties.workingDirectory = link->workingDirectory;
    return properties;
}

std::string WriteItemProperties(std::string_view group, std::string_view item,
                                const ItemProperties& properties) {
    // Parsed first, so a line without a program is refused before any file is written.
    const auto parsed = win::ParseCommandLine(properties.commandLine);
    if (!parsed)
        throw win::Failure("The item needs a command line");
    const std::string file =
        NewFileName(properties.description, "an item", item, GroupPath(group) + "\\", ".lnk");
    win::ShellLink link;
    link.targetPath = parsed->program;
    link.arguments = parsed->argumentText;
    link.workingDirectory = properties.workingDirectory;
    // The description stored is the usable file name, not the text typed, which keeps the two
    // alike.
    link.description = file;
    const std::string path = ItemLinkPath(group, file);
    // The new shortcut is written before the old one goes, so a failure
    // leaves the item as it was.
    if (!win::WriteShellLink(path, link))
        throw win::Failure("Cannot create file " + path);
    // A change of case alone names the same file.
    if (!item.empty() && CompareText(file, item) != 0)
        win::DeleteFileA(ItemLinkPath(group, item));
    return file;
}

std::string NewGroup(std::string_view name) {
    const std::string folder = NewFileName(name, "a group", {}, ProgramsFolder() + "\\", "");
    ProgramGroups groups;
    // A usable name holds no double quote, so quoted it is one parameter.
    groups.RunTransaction("[CreateGroup(\"" + folder + "\")]");
    // The transaction's result is read from the current group of this local object: none after the
    // command counts as failure.
    if (groups.currentGroup().empty())
        throw win::Failure("Cannot create folder " + GroupPath(folder));
    return groups.currentGroup();
}

std::string RenameGroup(std::string_view group, std::string_view name) {
    const std::string folder = NewFileName(name, "a group", group, ProgramsFolder() + "\\", "");
    // A change of case alone leaves the folder untouched and returns the old name: "games" for
    // "Games" gives "Games".
    if (CompareText(folder, group) == 0)
        return std::string(group);
    std::error_code error;
    // The folder moves whole, with the shortcuts in it. HostPath raises its own Failure when
    // either path has no host counterpart.
    fs::rename(HostPath(GroupPath(group)), HostPath(GroupPath(folder)), error);
    if (error)
        throw win::Failure("Cannot rename folder " + GroupPath(group));
    return folder;
}

void DeleteGroup(std::string_view group) {
    const auto folder = win::ToHostPath(GroupPath(group));
    std::error_code error;
    // Everything in the folder goes, not only shortcuts. A folder that is already gone is no
    // error, while a failure partway can leave some of its files deleted.
    if (folder)
        fs::remove_all(*folder, error);
    if (!folder || error)
        throw win::Failure("Cannot delete folder " + GroupPath(group));
}

// Only the shortcut is deleted; the program it points to stays.
void DeleteItem(std::string_view group, std::string_view item) {
    const std::string path = ItemLinkPath(group, item);
    if (!win::DeleteFileA(path))
        throw win::Failure("Cannot delete file " + path);
}

} // namespace progman
