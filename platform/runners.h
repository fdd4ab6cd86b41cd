#pragma once
// Which engine runs which kind of program that the host cannot run itself.
//
// The root's `runners` file holds one "KIND=engine" line per kind, written
// with the defaults on first use:
//
//   DOS=dosbox
//   WINDOWS=wine
//
// An engine is a host program: a bare name is searched in PATH, a path is
// taken from the root when relative. A kind without a line, or whose engine
// is not there, has no engine, and its programs fail to start.

#include "platform/program_kind.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace win {

// What the host runs for a start: a program, its arguments (argv[0] first)
// and the variables added to the starter's environment.
struct HostCommand {
    std::string program; // host path
    std::vector<std::string> argv;
    std::vector<std::string> environment; // "NAME=value" each
};

// The host path of the engine that runs programs of this kind, or nullopt.
std::optional<std::filesystem::path> FindRunner(ProgramKind kind);

} // namespace win
