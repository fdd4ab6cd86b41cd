#pragma once
// A Windows path resolved to its host path together with what the
// resolution learnt on the way, for the file calls that need it.

#include "platform/host_names_internal.h"

#include <optional>
#include <string_view>

namespace win::detail {

// nullopt where ToHostPath gives nullopt.
std::optional<Resolution> ResolveHostPath(std::string_view windowsPath,
                                          LastName last = LastName::LookUp);

// The same for the folder that holds the path's last name: the path without
// its last name. nullopt also for a drive's root, which has no such folder.
std::optional<Resolution> ResolveHoldingFolder(std::string_view windowsPath);

} // namespace win::detail
