/*
 * Sorts the differences between two snapshots into added, changed and deleted entries, one drive
 * at a time. A first pass over the later entries finds additions, changes and paths that switched
 * between folder and file; a second over the earlier entries finds what is gone. Identity and
 * stamps are compared first, and the copies' bytes are consulted only where these do not settle
 * the matter.
 */
#include "launcher/logic/setup_changes.h"

#include "platform/time_stamps.h"

#include <algorithm>

namespace {

bool IsFolder(const EntryState& state) {
    return state.kind == DiskEntryKind::Folder;
}

bool SameStamps(const EntryState& one, const EntryState& other) {
    return one.size == other.size && one.modifiedNs == other.modifiedNs &&
           one.changedNs == other.changedNs;
}

// Whether the snapshot was taken so soon after the file last changed that a
// change within the same stamp would not show.
bool StampUnsettled(const EntryState& state, const Snapshot& snapshot) {
    // Brought to nanoseconds to match `changedNs`: a file changed at 5,000,000 in a snapshot taken
    // at 7,000,000 has a stamp 2,000,000 ns old, and that age is what gets judged.
    const auto taken =
        std::chrono::duration_cast<std::chrono::nanoseconds>(snapshot.taken.time_since_epoch())
            .count();
    return !win::IsSettledStamp(std::chrono::nanoseconds(taken - state.changedNs));
}

const DriveSnapshot* DriveOf(const Snapshot& snapshot, char letter) {
    for (const DriveSnapshot& drive : snapshot.drives)
        if (drive.letter == letter)
            return &drive;
    return nullptr;
}

void Sort(std::vector<DriveEntry>& entries) {
    std::sort(entries.begin(), entries.end());
}

} // namespace

SetupChanges CompareSnapshots(const Snapshot& before, const Snapshot& after,
                              const SetupCopies& copies) {
    SetupChanges changes;
    for (const DriveSnapshot& now : after.drives) {
        // Stands in for a drive that the earlier snapshot lacks, so everything on it counts as
        // added.
        static const DriveSnapshot kNothing;
        const DriveSnapshot* earlier = DriveOf(before, now.letter);
        const DriveSnapshot& was = earlier ? *earlier : kNothing;
        for (const auto& [relative, state] : now.entries) {
            const DriveEntry entry{now.letter, relative, state, now.host / relative};
            const auto found = was.entries.find(relative);
            if (found == was.entries.end()) {
                (IsFolder(state) ? changes.addedFolders : changes.addedFiles).push_back(entry);
                continue;
            }
            const EntryState& old = found->second;
            if (IsFolder(old) != IsFolder(state)) {
                (IsFolder(old) ? changes.deletedFolders : changes.deletedFiles).push_back(entry);
                (IsFolder(state) ? changes.addedFolders : changes.addedFiles).push_back(entry);
                continue;
            }
            // A folder present both times is never reported as changed; what happened inside it
            // shows in the entries below it.
            if (IsFolder(state))
                continue;
            const bool sameEntry =
                old.kind == state.kind && old.device == state.device && old.inode == state.inode;
            // A new identity is a change without a look at the bytes. With moved stamps the bytes
            // decide: a file written over with its own contents is left out. With equal stamps the
            // copy is compared only if the stamp was unsettled and a copy exists.
            const bool changed =
                !sameEntry ||
                (!SameStamps(old, state)
                     ? !copies.SameAsCopy(now.letter, relative, now.host / relative)
                     : StampUnsettled(old, before) && copies.CopyOf(now.letter, relative) &&
                           !copies.SameAsCopy(now.letter, relative, now.host / relative));
            if (changed)
                changes.changedFiles.push_back(entry);
        }
        for (const auto& [relative, state] : was.entries)
            if (!now.entries.contains(relative))
                (IsFolder(state) ? changes.deletedFolders : changes.deletedFiles)
                    .push_back({now.letter, relative, state, now.host / relative});
    }
    // Deletions come from both passes, so the order of the walk is not enough to keep those lists
    // sorted.
    for (auto* entries : {&changes.addedFiles, &changes.addedFolders, &changes.changedFiles,
                          &changes.deletedFiles, &changes.deletedFolders})
        Sort(*entries);
    return changes;
}
