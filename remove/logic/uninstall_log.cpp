#include "remove/logic/uninstall_log.h"

#include "common/text_order.h"
#include "platform/drives.h"
#include "platform/failure.h"

namespace uninstall {

bool IsDirectoryEntry(std::string_view entry) {
    return !entry.empty() && (entry.front() == ':' || entry.front() == '+');
}

std::string DirectoryOfEntry(std::string_view entry) {
    if (entry.size() < 2)
        return {};
    return std::string(entry.substr(1, entry.size() - 2));
}

std::vector<std::string> Entries(const LineList& un) {
    std::vector<std::string> entries;
    for (std::size_t line = 1; line < un.count(); ++line)
        if (!un.at(line).empty())
            entries.push_back(un.at(line));
    return entries;
}

void RequireCompleteLog(const LineList& un) {
    const std::vector<std::string> entries = Entries(un);
    if (un.empty() || entries.size() < 2)
        throw win::Failure(
            std::string(kLogName) +
            " is incomplete: it needs a title, at least one entry and the group line");
    // The script removes this folder at the end; a file line in its place
    // means the log was cut short or is not an uninstall log.
    if (!IsDirectoryEntry(entries[entries.size() - 2]))
        throw win::Failure(std::string(kLogName) +
                           " is incomplete: the entry before the last is not the group line");
}

namespace {

std::string GroupFolderOfCompleteLog(const LineList& un) {
    const std::vector<std::string> entries = Entries(un);
    return DirectoryOfEntry(entries[entries.size() - 2]);
}

// True when the full path `folder` is `path` itself or a folder above it.
bool IsSameOrAbove(std::string_view folder, std::string_view path) {
    if (folder.empty() || folder.size() > path.size() ||
        CompareText(path.substr(0, folder.size()), folder) != 0)
        return false;
    return folder.size() == path.size() || folder.back() == '\\' || path[folder.size()] == '\\';
}

} // namespace

void RequireSafeLog(const LineList& un) {
    RequireCompleteLog(un);
    const std::string group = GroupFolderOfCompleteLog(un);
    // "." and ".." are resolved first: Programs\.\ names Programs itself.
    const auto fullGroup = win::GetFullPathNameA(group);
    const auto programs =
        win::GetFullPathNameA(win::RequireWindowsDirectory() + "\\Start Menu\\Programs");
    if (fullGroup && programs && IsSameOrAbove(*fullGroup, *programs))
        throw win::Failure(std::string(kLogName) + " is unsafe: its group line names " + group +
                           ", which is not a folder inside " + *programs);
}

std::string GroupFolder(const LineList& un) {
    RequireSafeLog(un);
    return GroupFolderOfCompleteLog(un);
}

} // namespace uninstall
