#pragma once
// Program Manager's groups as the Start Menu keeps them: each group a folder
// under C:\WINDOWS\Start Menu\Programs, each item a shortcut file in it. The
// commands of the command language work on these folders and files.

#include "platform/progman/progman_commands.h"

#include "common/text_order.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace progman {

// The folder that holds the groups.
std::string ProgramsFolder();

class ProgramGroups {
  public:
    // Carries out the commands of one transaction in order. Processing ends
    // at text that does not parse and at a command that is unknown or fails;
    // the commands before it stay done.
    void RunTransaction(std::string_view text);

    const std::string& currentGroup() const { return current_; }

    // Told of every ShowGroup carried out: the group's folder name and its
    // show command (1, show normally, when none is given).
    using ShowHandler = std::function<void(const std::string& group, int showCommand)>;
    void SetShowHandler(ShowHandler handler) { onShow_ = std::move(handler); }

  private:
    // One command; false when it is unknown or fails.
    bool Execute(const Command& command);
    // Deletes the old shortcuts of the items whose ReplaceItem no AddItem
    // of the transaction followed.
    void FinishReplacements();
    bool CreateGroup(const std::vector<std::string>& parameters);
    bool ShowGroup(const std::vector<std::string>& parameters);
    bool AddItem(const std::vector<std::string>& parameters);
    bool ReplaceItem(const std::vector<std::string>& parameters);
    bool DeleteItem(const std::vector<std::string>& parameters);
    bool DeleteGroup(const std::vector<std::string>& parameters);
    // Both take a usable name (platform/item_names.h).
    std::string GroupFolder(std::string_view group) const;
    std::string ItemFile(std::string_view item) const;

    std::string current_; // the current group's folder name; empty: none
    // The shortcut files that ReplaceItem gave up in this transaction. Each
    // stays on disk until the AddItem that replaces it has written the new
    // one over it, so that a crash in between never loses the item.
    std::set<std::string, bool (*)(std::string_view, std::string_view)> replaced_{TextLess};
    ShowHandler onShow_;
};

struct GroupListing {
    std::string name;               // folder name
    std::vector<std::string> items; // shortcut names without ".lnk"
    bool operator==(const GroupListing&) const = default;
};

// The items of one group's host folder, in the suite's sorted order. It
// touches nothing but that folder, so a rescan never lays out a root that is
// being removed.
std::vector<std::string> ListGroupItems(const std::filesystem::path& groupFolder);

} // namespace progman
