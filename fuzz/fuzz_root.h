#pragma once
// A stand-in root for the fuzz targets that touch files: a fresh temporary
// directory whose drives file maps drive C only, so that no input can reach
// the host's own files through drive Z. The process works inside drive C.
// libFuzzer ends a run without running exit handlers, so each root is named
// after its process, and the roots of processes that have ended are removed
// when the next one starts.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

inline void RemoveRootsOfEndedRuns(const std::filesystem::path& folder) {
    constexpr std::string_view prefix = "vantorel-fuzz-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

inline const std::filesystem::path& FuzzRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        RemoveRootsOfEndedRuns(temporary);
        const std::filesystem::path made =
            temporary / ("vantorel-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made / "drive_c" / "WINDOWS" / "Start Menu" /
                                            "Programs");
        std::filesystem::create_directories(made / "drive_c" / "WINDOWS" / "system");
        std::filesystem::create_directories(made / "drive_c" / "APP");
        std::ofstream(made / "drives") << "C=drive_c\r\n";
        ::setenv("VANTOREL_ROOT", made.c_str(), 1);
        std::filesystem::current_path(made / "drive_c" / "APP");
        return made;
    }();
    return root;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
