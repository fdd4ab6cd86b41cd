#pragma once
// The bridge between the root's Start Menu and the host desktop's own menu.
//
// Each group folder under C:\WINDOWS\Start Menu\Programs becomes a submenu of
// the desktop's application menu (a ".directory" file and a merged ".menu"
// file), each shortcut in it whose target exists a desktop entry that starts
// the shortcut through the root's Program Manager, as a click on the item
// does. All files go under the XDG base directories (XDG_DATA_HOME,
// XDG_CONFIG_HOME), their names begin with "vantorel-" and a short hash of the
// root, and each carries the root's key (X-Vantorel-Root) and the root's
// folder (X-Vantorel-Root-Folder, of which the key is a hash); a file without
// our key is never rewritten or removed, whatever its name. The files of a
// root whose folder has gone are removed by the next reconcile of any root.
//
// The root's file `desktop_menu` turns the mirror off when its first line is
// "off"; the next reconcile then removes what the root had put there.
//
// A group's ".directory" file also records the group folder as the mirror
// last read it (device, inode and change time), so a later reconcile can
// leave the groups alone that did not change since, whatever their size.
// Reconciles of any root take turns: each holds a lock on the applications
// folder while it reads and writes.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The host folders that the mirror writes, from the XDG base directories.
struct DesktopMenuFolders {
    std::filesystem::path applications; // $XDG_DATA_HOME/applications
    std::filesystem::path directories;  // $XDG_DATA_HOME/desktop-directories
    std::filesystem::path menus;        // $XDG_CONFIG_HOME/menus/applications-merged
    std::filesystem::path icons;        // $XDG_DATA_HOME/icons/hicolor/32x32/apps
};

// nullopt when neither the XDG variables nor HOME give an absolute folder.
std::optional<DesktopMenuFolders> GetDesktopMenuFolders();

// The icons of the mirror as 32x32 PNG bytes; empty bytes: no icon. They
// are asked for only when a group or an item is mirrored.
struct DesktopMenuIcons {
    // The icon of an item whose shortcut's target is the Windows path given.
    std::function<std::string(std::string_view targetPath)> item;
    std::function<std::string()> group;
};

// The root's key that every file written carries, and the prefix of their
// names: "vantorel-" and the first eight digits of the key, then "-".
std::string DesktopMenuKey();
std::string DesktopMenuPrefix();

struct DesktopMenuResult {
    std::size_t written = 0; // files made or rewritten
    std::size_t removed = 0;
    // A file that could not be written or removed, or one of ours by name
    // that carries another key, with what went wrong.
    std::vector<std::string> failures;
};

// Brings the desktop's menu files to exactly what the root's Start Menu asks
// for: writes what is missing or differs, removes the root's files that no
// group or shortcut asks for any more, leaves equal files untouched, and
// removes the files of roots that have gone. After a change it touches the
// applications folder, as menu caches expect; it makes no MIME cache (the
// entries declare no file types) and removes one that maps no type at all.
//
// With DesktopMenuScope::ChangedGroups only the groups are brought to the
// Start Menu whose folder is not as their ".directory" file records it (new
// groups, changed ones, gone ones): a shortcut rewritten in place, or a
// target that came or went, is then seen only with the group's next change
// or the next reconcile of everything.
enum class DesktopMenuScope { Everything, ChangedGroups };

DesktopMenuResult ReconcileDesktopMenu(const DesktopMenuIcons& icons,
                                       DesktopMenuScope scope = DesktopMenuScope::Everything);

// A command line argument quoted for an Exec key, as the Desktop Entry
// format reads it (before the key's own string escapes).
std::string QuoteExecArgument(std::string_view argument);

} // namespace win
