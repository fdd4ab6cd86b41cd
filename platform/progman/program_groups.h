#pragma once
// Program Manager's groups as the Start Menu keeps them: each group a folder
// under C:\WINDOWS\Start Menu\Programs, each item a shortcut file in it. The
// commands of the command language work on these folders and files.

#include "platform/progman/progman_commands.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace progman {

// The folder that holds the groups.
std::string ProgramsFolder();

// A group or item name as a file name: the characters Windows forbids in
// names become '_', and so does a name made only of dots, which would name
// a folder above the group instead.
std::string FileName(std::string_view name);

class ProgramGroups {
  public:
    // Carries out the commands of one transaction in order. Processing ends
    // at text that does not parse and at a command that is unknown or fails;
    // the commands before it stay done.
    void RunTransaction(std::string_view text);

    // One command; false when it is unknown or fails.
    bool Execute(const Command& command);

    const std::string& currentGroup() const { return current_; }

  private:
    bool CreateGroup(const std::vector<std::string>& parameters);
    bool ShowGroup(const std::vector<std::string>& parameters);
    bool AddItem(const std::vector<std::string>& parameters);
    bool ReplaceItem(const std::vector<std::string>& parameters);
    bool DeleteItem(const std::vector<std::string>& parameters);
    bool DeleteGroup(const std::vector<std::string>& parameters);
    std::string GroupFolder(std::string_view group) const;
    std::string ItemFile(std::string_view item) const;

    std::string current_; // the current group's folder name; empty: none
};

struct GroupListing {
    std::string name;               // folder name
    std::vector<std::string> items; // shortcut names without ".lnk"
    bool operator==(const GroupListing&) const = default;
};

// The groups and their items in the host folder of the Programs folder as
// they are on disk now, each in the suite's sorted order. It touches nothing
// but that folder, so a rescan never lays out a root that is being removed.
std::vector<GroupListing> ListGroups(const std::filesystem::path& programsFolder);

} // namespace progman
