#pragma once
// A folder that only this user can enter: made with mode 0700 when missing,
// and trusted only when it is a real folder (no link), owned by this user,
// and open to nobody else. What lies in it (sockets, notes) cannot then be
// made, taken or swapped by another local user.

#include "platform/unique_fd.h"

#include <filesystem>
#include <string>

namespace win {

struct PrivateFolder {
    UniqueFd fd;        // the folder, opened without following a link
    std::string reason; // why it is not usable, when fd is empty
};

// Makes the folder (and its missing parents, all 0700) and opens it for use
// by handle.
PrivateFolder OpenPrivateFolder(const std::filesystem::path& folder);

// The user's private folder for what matters only while programs run or
// until the next one does (the DDE sockets, the notes of unfinished writes):
// "vantorel" in $XDG_RUNTIME_DIR when that is an absolute folder of this
// user (one kept from another user, by su say, is theirs), else the root's
// "dde/runtime". Open it with OpenPrivateFolder.
std::filesystem::path RuntimeFolder();

// A path that reaches the name in the open folder through the folder's
// handle, however long the folder's own path is, and that cannot lead
// elsewhere when the folder's path is changed meanwhile.
std::string PathThroughHandle(int folder, const std::string& name);

} // namespace win
