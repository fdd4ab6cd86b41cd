#pragma once
// Wine's registry files in the prefix (system.reg, user.reg, userdef.reg),
// which Wine's server reads at its start and writes back once its last
// program has ended: a header, then one section per key, its line
// "[KEY] STAMP", a "#time=" line and its values, one line each (long ones
// go on over lines that start with blanks), an empty line after. Edited
// only while no server runs for the prefix (SettleWinePrefix, wine.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win {

// The prefix's registry files by name.
std::vector<std::string> WineRegistryFileNames();
std::filesystem::path WineRegistryFile(const std::string& name);

struct RegistryText {
    std::string header;            // everything before the first key
    std::vector<std::string> keys; // in the file's order
    // Each key's section, its header line to its empty line.
    std::unordered_map<std::string, std::string> sections;
};

RegistryText ParseRegistryText(std::string_view text);
std::string PrintRegistryText(const RegistryText& registry);

// Whether two sections of a key hold the same values, their time stamps
// aside.
bool SameRegistryValues(std::string_view one, std::string_view other);

} // namespace win
