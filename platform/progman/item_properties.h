#pragma once
// What the window edits of the groups: an item's properties as its shortcut
// holds them, new items, renamed and deleted items and groups. Names are the
// folder and file names that GroupScan gives. Each call raises a Failure
// with a message for the user when it cannot be done.

#include <string>
#include <string_view>

namespace progman {

struct ItemProperties {
    std::string description;      // the item's name, also its shortcut's file name
    std::string commandLine;      // program and arguments, the program quoted when it has blanks
    std::string workingDirectory; // empty: the starter's current directory
    bool operator==(const ItemProperties&) const = default;
};

// The Windows path of an item's shortcut file.
std::string ItemLinkPath(std::string_view group, std::string_view item);

ItemProperties ReadItemProperties(std::string_view group, std::string_view item);

// Writes the item's shortcut; a description that names another file renames
// the item. An empty `item` makes a new one. Returns the item's name after.
std::string WriteItemProperties(std::string_view group, std::string_view item,
                                const ItemProperties& properties);

// Makes a group; returns its folder name.
std::string NewGroup(std::string_view name);
// Renames a group's folder; returns its folder name after.
std::string RenameGroup(std::string_view group, std::string_view name);
void DeleteGroup(std::string_view group);
void DeleteItem(std::string_view group, std::string_view item);

} // namespace progman
