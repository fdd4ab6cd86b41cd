/*
 * Turns a typed argument into the source folder or a reason for refusing it. The text is first
 * made a Windows path, then tried as a folder and last as a file, and exactly one of the two
 * result fields is filled.
 */
#include "installer/logic/script_argument.h"

#include "installer/logic/setup_script.h"
#include "platform/drives.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kNoScript =
    "is no setup script: give a file named setup.ini, or the folder that holds it";

bool NamesSetupScript(std::string_view path) {
    const std::size_t last = path.find_last_of("\\:");
    const std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
    // Only the typed side is lowered, which works because SetupScriptName is lower case already.
    return std::ranges::equal(name, std::string_view(SetupScriptName), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// The folder of a file's path: a root keeps its backslash (C:\\), a drive
// alone its colon (C:).
std::string FolderOfFile(const std::string& path) {
    const std::size_t last = path.find_last_of("\\:");
    if (last == std::string::npos)
        return ".";
    // In C:\setup.ini the last mark is at 2, after a colon, and stays: C:\. In C:\cd\setup.ini it
    // is at 5 and goes: C:\cd.
    const bool keepsMark = path[last] == ':' || (last == 2 && path[1] == ':');
    return path.substr(0, keepsMark ? last + 1 : last);
}

} // namespace

ScriptArgument ReadScriptArgument(const std::string& typed) {
    const auto path = win::TypedFolderToWindows(typed);
    if (!path)
        return {{}, kNoScript};
    if (win::DirectoryExists(*path)) {
        if (!win::FileExists(SetupScriptPath(*path)))
            return {{}, "holds no setup.ini"};
        return {*path, {}};
    }
    if (!win::FileExists(*path) || !NamesSetupScript(*path))
        return {{}, kNoScript};
    return {FolderOfFile(*path), {}};
}
