#include "platform/find_files.h"

#include "platform/drives.h"
#include "platform/host_names_internal.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace win {
namespace {

DWORD AttributesOf(const fs::directory_entry& entry) {
    std::error_code error;
    if (entry.is_symlink(error))
        return FILE_ATTRIBUTE_REPARSE_POINT;
    if (entry.is_directory(error))
        return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_NORMAL;
}

std::optional<fs::path> DriveFolderOf(std::string_view path) {
    const auto full = GetFullPathNameA(path);
    if (!full || full->size() < 2 || (*full)[1] != ':')
        return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(full->front())));
    for (const Drive& drive : GetDrives())
        if (drive.letter == letter)
            return drive.host;
    return std::nullopt;
}

} // namespace

std::optional<std::vector<FoundFile>> FindFiles(std::string_view folder) {
    const auto host = ToHostPath(folder);
    if (!host)
        return std::nullopt;
    std::error_code error;
    fs::directory_iterator it(*host, error);
    std::vector<FoundFile> found;
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = detail::ToWindowsName(it->path().filename());
        if (!detail::IsWindowsName(name))
            name.clear();
        found.push_back({std::move(name), AttributesOf(*it)});
    }
    if (error)
        return std::nullopt;
    return found;
}

bool PassesThroughSymbolicLink(std::string_view path) {
    const auto host = ToHostPath(path);
    const auto driveFolder = DriveFolderOf(path);
    if (!host || !driveFolder)
        return false;
    const fs::path below = host->lexically_relative(*driveFolder);
    if (below.empty() || *below.begin() == "..")
        return true; // not below its own drive: nothing here can vouch for it
    fs::path folder = *driveFolder;
    const auto last = std::prev(below.end());
    for (auto name = below.begin(); name != last; ++name) {
        folder /= *name;
        struct stat info {};
        if (lstat(folder.c_str(), &info) != 0)
            return false;
        if (S_ISLNK(info.st_mode))
            return true;
    }
    return false;
}

} // namespace win
