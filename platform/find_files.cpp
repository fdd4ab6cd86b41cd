#include "platform/find_files.h"

#include "platform/drives.h"
#include "platform/host_paths_internal.h"

#include <filesystem>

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
    const auto folder = detail::ResolveHoldingFolder(path);
    return folder && folder->throughLink;
}

} // namespace win
