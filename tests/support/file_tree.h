#pragma once
// What a folder holds, for tests that show that a refused command wrote
// nothing anywhere: every entry below it by relative path.

#include <filesystem>
#include <map>
#include <string>

// Folders map to "folder", symbolic links (never followed) to "link to "
// and their target, regular files to their bytes, anything else to
// "special".
std::map<std::string, std::string> TreeUnder(const std::filesystem::path& folder);
