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

// Makes the folder (its parents as needed, the last one 0700) and opens it
// for use by handle.
PrivateFolder OpenPrivateFolder(const std::filesystem::path& folder);

// A path that reaches the name in the open folder through the folder's
// handle, however long the folder's own path is, and that cannot lead
// elsewhere when the folder's path is changed meanwhile.
std::string PathThroughHandle(int folder, const std::string& name);

} // namespace win
