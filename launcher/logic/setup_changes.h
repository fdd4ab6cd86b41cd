#pragma once
// What a setup program did to the drives, from the snapshots taken before
// and after it ran. An entry is the same only when its identity (device and
// inode) and its kind stayed; a file whose size or time stamps moved is
// changed, unless its earlier copy shows the same bytes (a setup that wrote
// a file over with what it held). Where the stamps cannot tell, because the
// file had changed just before the first snapshot, within the stamps'
// granularity, its copy is compared. A rename is a delete and an add; a
// folder swapped for a link is a deleted folder and an added link, and
// nothing behind the link is looked at.

#include "launcher/logic/drive_snapshot.h"
#include "launcher/logic/setup_copies.h"

#include <string>
#include <vector>

// One entry of a drive, as the snapshots name it, with its state in the
// later snapshot (the earlier one for an entry that is gone) and its host
// path.
struct DriveEntry {
    char letter = 'C';
    std::string relative;
    EntryState state;
    std::filesystem::path host;
    std::string WindowsPath() const { return WindowsPathOf(letter, relative); }
    bool operator<(const DriveEntry& other) const {
        return letter != other.letter ? letter < other.letter : relative < other.relative;
    }
};

struct SetupChanges {
    // Each sorted by drive and path. Links and other entries that are not
    // folders count as files.
    std::vector<DriveEntry> addedFiles;
    std::vector<DriveEntry> addedFolders;
    std::vector<DriveEntry> changedFiles;
    std::vector<DriveEntry> deletedFiles;
    std::vector<DriveEntry> deletedFolders;

    bool empty() const {
        return addedFiles.empty() && addedFolders.empty() && changedFiles.empty() &&
               deletedFiles.empty() && deletedFolders.empty();
    }
};

SetupChanges CompareSnapshots(const Snapshot& before, const Snapshot& after,
                              const SetupCopies& copies);
