#pragma once
// The deltree command's work: a directory with everything in it.

#include "platform/kept_folders.h"

#include <optional>
#include <string_view>

namespace command {

enum class DeleteTreeOutcome { Deleted, NotFound, Kept, Failed };

struct DeleteTreeResult {
    DeleteTreeOutcome outcome;
    std::optional<win::KeptReason> kept; // why, when the outcome is Kept
};

// Deletes the file or directory that a Windows path names, with everything
// below it, read-only files included. The program file of a running process
// is in use: it stays, with the folders that hold it, and the rest goes
// (the result is then Failed). The tree is reached and walked one folder at
// a time, each opened relative to the one before without following a
// link, so a symbolic link inside it is removed as a link and what it
// points to is left alone, even when another process swaps a folder for a
// link while the tree is deleted; a path through a linked folder is not
// deleted at all (Failed). A folder the stand-in keeps (see KeptFolders: a
// drive's root and any folder that holds a drive's folder, "/" included,
// the Windows directory, the Start Menu's Programs folder and those above
// it, the root's own data), by whatever path and told by identity, is
// refused (Kept): on this stand-in a drive may map a whole host file
// system. Inside a tree such a folder is never entered, and stays.
DeleteTreeResult DeleteTree(std::string_view windowsPath);

} // namespace command
