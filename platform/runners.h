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

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// What the host runs for a start: a program, its arguments (argv[0] first)
// and the variables added to the starter's environment.
//
// An engine's start is watched for a while: an engine that cannot start its
// program ends within that time, and its output tells why.
struct HostCommand {
    std::string program; // host path
    std::vector<std::string> argv;
    std::vector<std::string> environment; // "NAME=value" each
    std::chrono::milliseconds failureWindow{0};
    // The name (as /proc/PID/comm shows it) that the engine's process takes
    // once it runs the program, which ends the watch early; empty for none.
    std::string runningName;
    // Why the start failed when the engine ended within the window with
    // that wait status and output; empty when that end was a success.
    std::string (*failureOfQuickEnd)(int waitStatus, std::string_view output) = nullptr;
};

// The runners file's names of the kinds that run in an engine; which kind
// of program file runs where is chosen in processes.cpp.
constexpr std::string_view kDosRunner = "DOS";
constexpr std::string_view kWindowsRunner = "WINDOWS";

// The host path of the engine that the runners file names for a kind (its
// name there, in any case), or nullopt.
std::optional<std::filesystem::path> FindRunner(std::string_view kind);

// Why FindRunner finds no engine for a kind, in plain words, and what to do:
// `engine` is its usual name ("DOSBox") and `package` the Debian package
// that brings it.
std::string WhyRunnerIsMissing(std::string_view kind, std::string_view engine,
                               std::string_view package);

// An engine's output made into one line of plain words: its lines joined,
// blanks and control characters squeezed, only its last part when long,
// without a full stop at its end.
std::string EngineOutputText(std::string_view output);

// "exit status 1" or "signal 9": how a process ended, from its wait status.
std::string HowItEnded(int waitStatus);

} // namespace win
