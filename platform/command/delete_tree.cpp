#include "platform/command/delete_tree.h"

#include "platform/drives.h"
#include "platform/folder_handles_internal.h"
#include "platform/kept_folders.h"
#include "platform/running_programs.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace command {
namespace {

using win::detail::IdOf;

// What a deletion must leave: the program files of running processes (in
// use, as on Windows) and the folders the stand-in keeps, which it never
// enters.
class Kept {
  public:
    win::KeptFolders folders = win::KeptFolders::Now();

    // Whether the file is the program of a running process. The kernel runs
    // no file without an execute bit, so the process table is read only
    // for the first file that has one: a tree of data files costs no look
    // at it.
    bool InUse(const struct stat& file) {
        if (!S_ISREG(file.st_mode) || (file.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
            return false;
        if (!running_)
            running_ = win::RunningPrograms::Now();
        return running_->Holds(file.st_dev, file.st_ino);
    }

  private:
    std::optional<win::RunningPrograms> running_;
};

bool DeleteEntry(int folder, const std::string& name, const struct stat& entry, Kept& kept);

// Deletes everything inside an open folder, as rm -r does: each entry
// is looked at and removed relative to the folder, and each sub-folder is
// opened relative to it without following a link. False when anything
// stayed.
bool DeleteContents(int folder, Kept& kept) {
    const auto names = win::detail::NamesIn(folder);
    if (!names)
        return false;
    bool all = true;
    for (const std::string& name : *names) {
        struct stat entry {};
        if (fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            all = all && errno == ENOENT;
            continue;
        }
        all = DeleteEntry(folder, name, entry, kept) && all;
    }
    return all;
}

// Deletes the entry name of folder, whose status (a link not followed) is
// entry, with everything below it. A symbolic link is removed as a link.
bool DeleteEntry(int folder, const std::string& name, const struct stat& entry, Kept& kept) {
    if (!S_ISDIR(entry.st_mode)) {
        if (kept.InUse(entry))
            return false;
        return unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
    }
    if (kept.folders.WhyKept(IdOf(entry)))
        return false;
    const win::UniqueFd inside(
        openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    // Swapped for something else since it was looked at: left alone.
    if (!inside || fstat(inside.get(), &opened) != 0 || IdOf(opened) != IdOf(entry))
        return false;
    return DeleteContents(inside.get(), kept) && unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

// The status of what a path names as the host reaches it, links on the way
// followed and one at the end not.
std::optional<struct stat> StatusAsReached(std::string_view windowsPath) {
    const auto host = win::ToHostPath(windowsPath);
    struct stat info {};
    if (!host || lstat(host->c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

DeleteTreeResult DeleteTree(std::string_view windowsPath) {
    // By identity, whatever path reaches it: a folder the stand-in keeps is
    // refused before anything is deleted.
    Kept kept;
    const auto refused = [](win::KeptReason reason) {
        return DeleteTreeResult{DeleteTreeOutcome::Kept, reason};
    };
    if (const auto reason = kept.folders.WhyKept(windowsPath))
        return refused(*reason);
    const auto reached = StatusAsReached(windowsPath);
    const auto held = win::detail::HoldName(windowsPath);
    if (!held)
        return {reached ? DeleteTreeOutcome::Failed : DeleteTreeOutcome::NotFound, std::nullopt};
    if (held->name.empty())
        return refused(win::KeptReason::DriveFolder);
    if (!held->status)
        return {DeleteTreeOutcome::NotFound, std::nullopt};
    if (const auto reason = kept.folders.WhyKept(IdOf(*held->status)))
        return refused(*reason);
    return {DeleteEntry(held->folderFd(), held->name, *held->status, kept)
                ? DeleteTreeOutcome::Deleted
                : DeleteTreeOutcome::Failed,
            std::nullopt};
}

} // namespace command
