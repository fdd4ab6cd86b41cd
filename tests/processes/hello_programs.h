#pragma once
// The small programs built from media/hello (HELLO.COM and MACHINE.COM for
// DOS, HELLOWIN.EXE for Windows), and whether their engines are here to run
// them. A test
// target that uses them defines VANTOREL_HELLO_DIR.

#include "platform/runners.h"
#include "tests/processes/wait_until.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

inline std::filesystem::path HelloProgram(const char* name) {
    return std::filesystem::path(VANTOREL_HELLO_DIR) / name;
}

// Why HELLO.COM cannot run here, or empty when it can. DOSBox is made to
// run headless: no window and no sound.
inline std::string DosEngineMissing() {
    if (!std::filesystem::exists(HelloProgram("HELLO.COM")))
        return "HELLO.COM was not built (nasm is missing)";
    if (!win::FindRunner(win::kDosRunner))
        return "DOSBox is not installed";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return {};
}

// Why HELLOWIN.EXE cannot run here, or empty when it can.
inline std::string WindowsEngineMissing() {
    if (!std::filesystem::exists(HelloProgram("HELLOWIN.EXE")))
        return "HELLOWIN.EXE was not built (nasm is missing)";
    if (!win::FindRunner(win::kWindowsRunner))
        return "Wine is not installed";
    return {};
}

// Copies a hello program ("HELLO.COM" or "HELLOWIN.EXE") into a folder,
// made if need be.
inline void CopyHelloProgram(const char* name, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(HelloProgram(name), folder / name);
}

// A file of two lines that a program writes, once both are there, or
// nullopt when they did not come in time.
inline std::optional<std::string> WaitForTwoLines(const std::filesystem::path& file,
                                                  std::chrono::seconds timeout) {
    const auto complete = [&] { return std::ranges::count(TempRoot::readFile(file), '\n') == 2; };
    if (!WaitUntil(complete, timeout))
        return std::nullopt;
    return TempRoot::readFile(file);
}

// The HELLO.TXT that a hello program writes into a folder (Wine's first
// start in a new prefix takes a while).
inline std::optional<std::string> WaitForHelloFile(const std::filesystem::path& folder) {
    return WaitForTwoLines(folder / "HELLO.TXT", std::chrono::seconds(100));
}

// The MACHINE.TXT that MACHINE.COM writes into a folder: what machine DOSBox
// gave it.
inline std::optional<std::string> WaitForMachineFile(const std::filesystem::path& folder) {
    return WaitForTwoLines(folder / "MACHINE.TXT", std::chrono::seconds(60));
}
