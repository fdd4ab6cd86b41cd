/*
 * Turns the log's lines into paths and decides whether they may be acted on. The checks count
 * positions in the list from Entries, so blank lines never shift the group line's place.
 * RequireSafeLog demands a complete log first and then compares folder identities; GroupFolder
 * goes through it, so a log that fails either test yields no group path.
 */
#include "remove/logic/uninstall_log.h"

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/find_files.h"

#include <algorithm>

namespace uninstall {

bool IsDirectoryEntry(std::string_view entry) {
    return !entry.empty() && (entry.front() == ':' || entry.front() == '+');
}

std::string DirectoryOfEntry(std::string_view entry) {
    // An entry this short has nothing between its ends, and substr(1) would throw on an empty one.
    // Of a longer one such as "+C:\Games;" the result is "C:\Games".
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
    // Two entries are also what keeps the index size() - 2 from wrapping round, here and in the
    // functions that run after this check.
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

// Call this only after RequireCompleteLog has passed, as the index is not checked again.
std::string GroupFolderOfCompleteLog(const LineList& un) {
    const std::vector<std::string> entries = Entries(un);
    return DirectoryOfEntry(entries[entries.size() - 2]);
}

} // namespace

std::string ProgramsFolder() {
    return win::RequireWindowsDirectory() + "\\Start Menu\\Programs";
}

std::vector<win::FileId> ProgramsFolderAndHolders() {
    return win::GetFolderAndHolderIds(ProgramsFolder());
}

// A path for which GetFileId finds no identity is among none of the folders, so such a group line
// is not refused.
bool IsAmong(const std::vector<win::FileId>& folders, std::string_view path) {
    const auto id = win::GetFileId(path);
    return id && std::ranges::find(folders, *id) != folders.end();
}

void RequireSafeLog(const LineList& un) {
    RequireCompleteLog(un);
    const std::vector<std::string> entries = Entries(un);
    const std::vector<win::FileId> kept = ProgramsFolderAndHolders();
    // With five entries, index 3 is checked even if it starts with ':', because the script removes
    // that folder whatever its prefix.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Every group line, and the line in the group line's place.
        if (!entries[i].starts_with('+') && i != entries.size() - 2)
            continue;
        const std::string group = DirectoryOfEntry(entries[i]);
        if (IsAmong(kept, group))
            throw win::Failure(std::string(kLogName) + " is unsafe: its group line names " + group +
                               ", which is not a folder inside " +
                               win::GetFullPathNameA(ProgramsFolder()).value_or(ProgramsFolder()));
    }
}

std::string GroupFolder(const LineList& un) {
    RequireSafeLog(un);
    return GroupFolderOfCompleteLog(un);
}

} // namespace uninstall
