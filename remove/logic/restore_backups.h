#pragma once
// Putting back the files that the installer replaced although the
// installation did not own them. The installer keeps each in the folder
// unin.bak of the installation directory under a number, and names it in
// that folder's index.ini, a line "number<TAB>original full path" each.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

struct KeptFile {
    std::string number;
    std::string original;
};

// The kept files that the index names; none when there is no index.
std::vector<KeptFile> ReadKeptFiles(std::string_view installDir);

// The folder of the kept files and everything in it: the installation's
// own, never the user's leftovers.
std::vector<std::string> KeptFilesFolderPaths(std::string_view installDir);

// How many kept files go back into the installation directory's tree: the
// user's files, which its removal must count as leftovers.
std::size_t KeptFilesInside(std::string_view installDir);

// Puts every kept file back at its original path, making the folders on
// the way that are gone, then deletes the index (and the stamps of the
// files the installation wrote) and the folder. A kept file never replaces
// what stands at its path after the logged files were deleted (a file the
// user put there, or one a later installation replaced the logged one
// with): it is kept beside it under the first free backup name (path.bak,
// path.001.bak, ...), and the message that names both is returned. Raises
// a failure that names each file that could not be put back; those stay
// kept, with the index and the folder.
std::vector<std::string> RestoreKeptFiles(std::string_view installDir);

} // namespace uninstall
