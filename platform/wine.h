#pragma once
// Windows programs run in Wine, in a prefix of their own under the root
// (the root's `wine` folder), made on first use. Wine keeps its drive letters
// as links in the prefix's `dosdevices` folder; before each start they are
// made to match the stand-in's drives, so a Windows program sees the same
// paths under Wine as under the stand-in.

#include "platform/runners.h"

#include <filesystem>
#include <string>
#include <vector>

namespace win {

// The prefix, with one "x:" link in `dosdevices` for each drive of the
// stand-in, pointing at its host directory; links of letters that are no
// longer mapped are removed, Wine's other devices left alone.
std::filesystem::path PrepareWinePrefix();

// What the host runs to start a Windows program (full Windows path) with its
// arguments on the engine given.
HostCommand WineCommand(const std::filesystem::path& engine, const std::string& program,
                        const std::vector<std::string>& arguments);

} // namespace win
