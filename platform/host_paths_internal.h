#pragma once
// A Windows path resolved to its host path together with what the
// resolution learnt on the way, for the file calls that need it.

#include "platform/host_names_internal.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::detail {

// The root directory the environment names, laid out or not.
const std::filesystem::path& NamedRootDirectory();

// nullopt where ToHostPath gives nullopt.
std::optional<Resolution> ResolveHostPath(std::string_view windowsPath,
                                          LastName last = LastName::LookUp);

// The same for the folder that holds the path's last name: the path without
// its last name. nullopt also for a drive's root, which has no such folder.
std::optional<Resolution> ResolveHoldingFolder(std::string_view windowsPath);

// A full Windows path as names below its drive's folder: each name as
// Windows spells it and as ResolveHostPath finds it on the host.
struct NamesBelowDrive {
    std::string driveFolder;
    std::vector<std::string> windowsNames;
    std::vector<std::string> hostNames;
    // The lookup found every folder on the way (false also below one that
    // is a file).
    bool foldersFound = false;
    // It found those folders and the last name missing from the last one.
    bool lastMissing = false;
    // As in Resolution.
    std::optional<std::pair<dev_t, ino_t>> holdingFolder;
};

// nullopt where ToHostPath gives nullopt.
std::optional<NamesBelowDrive> ResolveNamesBelowDrive(std::string_view windowsPath,
                                                      LastName last = LastName::LookUp);

} // namespace win::detail
