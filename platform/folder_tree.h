#pragma once
// Walking a tree of folders below a Windows path, one folder handle at a time:
// every folder is opened relative to the one that holds it and never through
// a symbolic link, so the walk stays inside the tree it started in whatever
// another process swaps in on the way. Links are reported, never followed.

#include "platform/program_kind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// A regular file of a folder met on the walk.
class TreeFile {
  public:
    TreeFile(int folder, std::string hostName, std::string name, std::uint64_t size)
        : folder_(folder), hostName_(std::move(hostName)), name_(std::move(name)), size_(size) {}

    // The Windows spelling of its name.
    const std::string& name() const { return name_; }
    std::uint64_t size() const { return size_; }
    // Its kind by its format, read through the folder's handle (only while
    // the walk reports its folder).
    ProgramKind Kind() const;

  private:
    int folder_;
    std::string hostName_;
    std::string name_;
    std::uint64_t size_;
};

// Why an entry met on the walk was left alone.
enum class TreeSkip {
    Link,        // a symbolic link: not followed
    TooDeep,     // a folder below the depth bound: not entered
    Unreadable,  // a folder that cannot be opened or read
    Unspellable, // a name that Windows cannot spell (or Windows-1252 cannot hold)
};

class FolderTreeVisitor {
  public:
    virtual ~FolderTreeVisitor() = default;
    // A folder and its regular files, sorted in the suite's order of names
    // (names that differ only in case in byte order).
    // depth is 0 for the folder the walk started in. The files can be read
    // only during the call.
    virtual void Folder(const std::string& path, int depth, const std::vector<TreeFile>& files) = 0;
    // An entry left alone; path is its Windows path ('?' for each character
    // that Windows-1252 cannot hold).
    virtual void Skipped(const std::string& path, TreeSkip why) = 0;
};

// Walks the folder (a full Windows path) and its folders down to maxDepth
// levels below it, each folder's files reported before its folders are
// entered, the folders in the order of their names as the files'. False when the
// folder itself cannot be reached without a link or cannot be read.
bool WalkFolderTree(std::string_view folder, int maxDepth, FolderTreeVisitor& visitor);

} // namespace win
