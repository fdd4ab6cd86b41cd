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

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// What the host runs for a start: a program, its arguments (argv[0] first)
// and the variables added to the starter's environment.
struct HostCommand {
    std::string program; // host path
    std::vector<std::string> argv;
    std::vector<std::string> environment; // "NAME=value" each
};

// The runners file's names of the kinds that run in an engine; which kind
// of program file runs where is chosen in processes.cpp.
constexpr std::string_view kDosRunner = "DOS";
constexpr std::string_view kWindowsRunner = "WINDOWS";

// The host path of the engine that the runners file names for a kind (its
// name there, in any case), or nullopt.
std::optional<std::filesystem::path> FindRunner(std::string_view kind);

} // namespace win
