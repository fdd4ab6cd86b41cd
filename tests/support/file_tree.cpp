/*
 * Flattens a folder tree into a map of strings, file contents included, so that tests can compare
 * whole trees with ==.
 */
#include "tests/support/file_tree.h"

#include "tests/support/temp_root.h"

namespace fs = std::filesystem;

std::map<std::string, std::string> TreeUnder(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        // Links are tested first because is_directory and is_regular_file follow them: a link to a
        // folder would otherwise be recorded as "folder".
        if (entry.is_symlink())
            entries[relative] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[relative] = "folder";
        else if (entry.is_regular_file())
            entries[relative] = TempRoot::readFile(entry.path());
        else
            entries[relative] = "special";
    }
    return entries;
}
