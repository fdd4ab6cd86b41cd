#pragma once
// The small programs built from media/hello (HELLO.COM for DOS, HELLOWIN.EXE
// for Windows), and whether their engines are here to run them. A test
// target that uses them defines VANTOREL_HELLO_DIR.

#include "platform/runners.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path HelloProgram(const char* name) {
    return std::filesystem::path(VANTOREL_HELLO_DIR) / name;
}

// Why HELLO.COM cannot run here, or empty when it can. DOSBox is made to
// run headless: no window and no sound.
inline std::string DosEngineMissing() {
    if (!std::filesystem::exists(HelloProgram("HELLO.COM")))
        return "HELLO.COM was not built (nasm is missing)";
    if (!win::FindRunner(win::ProgramKind::Dos))
        return "DOSBox is not installed";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return {};
}

// Why HELLOWIN.EXE cannot run here, or empty when it can.
inline std::string WindowsEngineMissing() {
    if (!std::filesystem::exists(HelloProgram("HELLOWIN.EXE")))
        return "HELLOWIN.EXE was not built (nasm is missing)";
    if (!win::FindRunner(win::ProgramKind::Windows))
        return "Wine is not installed";
    return {};
}
