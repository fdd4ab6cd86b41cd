#pragma once
// A group "Big" of many items under the root's Start Menu, made once for
// each size. Their programs are a few real files of different kinds, and
// every third one names a file that is not there.

#include "platform/drives.h"
#include "platform/progman/program_groups.h"
#include "platform/shell_links.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline std::filesystem::path BigGroupFolder() {
    return *win::ToHostPath(progman::ProgramsFolder()) / "Big";
}

inline void MakeBigGroup(std::int64_t items) {
    namespace fs = std::filesystem;
    static std::int64_t made = -1;
    if (made == items)
        return;
    const fs::path big = BigGroupFolder();
    fs::remove_all(big);
    fs::create_directories(big);
    const fs::path drive = *win::ToHostPath("C:\\");
    std::ofstream(drive / "tool.bat") << "@echo off\r\n";
    std::ofstream(drive / "readme.txt") << "text";
    const char* const targets[] = {"C:\\tool.bat", "C:\\readme.txt", "C:\\gone.exe"};
    // Written as plain files: the platform's write makes each one durable,
    // which would make the set-up take minutes.
    for (std::int64_t i = 0; i < items; ++i) {
        win::ShellLink link;
        link.targetPath = targets[i % 3];
        link.description = "Item " + std::to_string(i);
        std::ofstream(big / ("Item " + std::to_string(i) + ".lnk"), std::ios::binary)
            << win::EncodeShellLink(link);
    }
    // A folder that changed long ago, as a group is between installs.
    fs::last_write_time(big, fs::last_write_time(big) - std::chrono::hours(1));
    made = items;
}
