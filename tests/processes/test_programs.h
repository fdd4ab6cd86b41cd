#pragma once
// Small host programs that tests start to see what a start gave them.

#include "tests/support/temp_root.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

// Writes its working directory and then each argument, one a line, to
// out.txt beside itself, renamed into place whole.
inline constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/out.txt\"\n"
    "pwd -P > \"$out.tmp\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
    "mv \"$out.tmp\" \"$out\"\n";

inline void WriteProgram(const std::filesystem::path& file, std::string_view text) {
    TempRoot::writeFile(file, text);
    namespace fs = std::filesystem;
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
}

// The lines a recorder wrote, as one text.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
