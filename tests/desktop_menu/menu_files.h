#pragma once
// The root's files in the desktop's menu folders, listed by name for exact
// comparisons, and the files that a menu of given groups and items makes.

#include "platform/desktop_menu.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The root's files in the four menu folders, by folder, with the root's
// prefix written as "@".
struct MenuFiles {
    std::set<std::string> applications, directories, menus, icons;
    bool operator==(const MenuFiles&) const = default;
};

inline void PrintTo(const MenuFiles& files, std::ostream* out) {
    for (const auto* set : {&files.applications, &files.directories, &files.menus, &files.icons}) {
        *out << "{";
        for (const std::string& name : *set)
            *out << " " << name;
        *out << " } ";
    }
}

// The names in a menu folder.
inline std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    const std::string prefix = win::DesktopMenuPrefix();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix))
            name = "@" + name.substr(prefix.size());
        names.insert(name);
    }
    return names;
}

inline MenuFiles ListMenuFiles() {
    const auto folders = win::GetDesktopMenuFolders();
    return {Names(folders->applications), Names(folders->directories), Names(folders->menus),
            Names(folders->icons)};
}

// The files of a menu whose groups each hold the items given, every item
// with an icon.
inline MenuFiles Expected(const std::map<std::string, std::vector<std::string>>& groups) {
    MenuFiles files;
    for (const auto& [group, items] : groups) {
        files.directories.insert("@" + group + ".directory");
        files.directories.insert("@" + group + ".items");
        files.menus.insert("@" + group + ".menu");
        files.icons.insert("@" + group + ".png");
        for (const std::string& item : items) {
            files.applications.insert("@" + group + "-" + item + ".desktop");
            files.icons.insert("@" + group + "-" + item + ".png");
        }
    }
    return files;
}
