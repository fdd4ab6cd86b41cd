#pragma once
// The folders and files that the stand-in keeps for itself and that no
// deletion may take, whatever path reaches them: they are told by identity
// (device and inode), so another letter case, "..", drive Z: or a link
// leads to the same answer.

#include "platform/find_files.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win {

// Why a folder or file is kept.
enum class KeptReason {
    DriveFolder,      // a drive's folder, or a folder that holds one
    WindowsDirectory, // the Windows directory or its system folder
    StartMenu,        // the Start Menu's Programs folder or a folder that holds it
    RootData,         // the root's own data: an entry of the root that is no
                      // drive's folder (drives, runners, dde, ...), or inside one
};

// The words that name a reason, for messages: "a drive or a folder that
// holds one", and so on.
std::string DescribeKeptReason(KeptReason reason);

// The kept folders as they are now; a deletion that runs long takes one
// look at the start.
class KeptFolders {
  public:
    static KeptFolders Now();

    // Why what the path names is kept; nullopt when it may be deleted. For a
    // name that is not there, nothing is kept.
    std::optional<KeptReason> WhyKept(std::string_view windowsPath) const;
    // The same for an entry met while walking a tree, by its id.
    std::optional<KeptReason> WhyKept(const FileId& id) const;
    // Why a file in the folder is kept: the folder is the root or lies in
    // its data. Looked at once for each spelling of a folder, as a removal
    // deletes thousands of files from the same few folders.
    std::optional<KeptReason> WhyKeptFileIn(const std::string& folder) const;

  private:
    std::optional<KeptReason> WhyKeptInside(std::string_view folder) const;

    std::set<FileId> drives_;    // the drives' folders and their holders
    std::set<FileId> windows_;   // the Windows directory and its system folder
    std::set<FileId> startMenu_; // Programs and its holders
    std::set<FileId> rootData_;  // the root's entries that are no drive's folder
    std::optional<FileId> root_;
    mutable std::unordered_map<std::string, std::optional<KeptReason>> folders_;
};

} // namespace win
