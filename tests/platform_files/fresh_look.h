#pragma once
// What a Windows path means, found the slow way, for tests that compare the
// platform's cached answers with it; and whether this test process may mount
// file systems.

#include <filesystem>
#include <string>

struct FreshLook {
    std::filesystem::path host;
    // A name on the way to the folder that holds the last name is a link.
    bool throughLink = false;
};

// Below drive (its folder as the drives file names it; links on its own
// path followed now), each name of below (separated by backslashes) with
// its exact spelling when that exists, else found by reading the folder;
// below a missing name, the names as typed.
FreshLook LookFreshly(const std::filesystem::path& drive, const std::string& below);

// Whether this test program may mount file systems: it runs in a mount
// namespace of its own (so that nothing mounted leaks to the machine),
// taken as it starts. False, with why in reason, when it may not (no right
// to it, no namespaces).
bool MountsPossible(std::string& reason);
