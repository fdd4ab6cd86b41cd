#include "installer/logic/force_directory.h"

#include "platform/files.h"

namespace {

void Force(std::string_view path, std::vector<std::string>& made) {
    if (path.ends_with('\\'))
        path.remove_suffix(1);
    if (path.size() < 3 || win::DirectoryExists(path))
        return;
    // The parent is the text up to and including its last backslash or
    // colon. A text whose parent is itself ("abc:") has no level left to
    // make; stopping there keeps the recursion finite.
    const std::size_t separator = path.find_last_of("\\:");
    const std::string_view parent =
        separator == std::string_view::npos ? std::string_view{} : path.substr(0, separator + 1);
    if (parent.size() >= path.size())
        return;
    Force(parent, made);
    if (win::CreateDirectoryA(path))
        made.emplace_back(path);
}

} // namespace

std::vector<std::string> ForceDirectories(std::string_view path) {
    std::vector<std::string> made;
    Force(path, made);
    return made;
}
