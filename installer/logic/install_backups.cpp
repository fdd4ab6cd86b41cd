/*
 * Keeps the files a run is about to replace, records the copies made, and can reverse both.
 * Construction only reads what earlier runs left; the folder and its two record files are opened
 * at the first write that needs them. `InstallCopies::Copy` calls `Keep` before a copy and
 * `NoteWritten` after it, and `WriteStamps` must follow the last copy because stamps are gathered
 * in memory. `PutBack` relies on the state gathered on the way: the earlier bytes of both files,
 * the files kept now, and whether this run made the folder.
 */
#include "installer/logic/install_backups.h"

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/kept_files.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char kSeparator = '\t';
// The stamps written at once: well within a page of the file, so that each
// batch is one record (see record_file.h).
constexpr std::size_t kStampBatch = 2048;

// Eight digits are the least width, so 12 gives "00000012" and larger numbers simply grow longer.
std::string NumberName(std::size_t number) {
    char name[16];
    std::snprintf(name, sizeof name, "%08zu", number);
    return name;
}

// Characters other than digits are skipped, so "00000012" gives 12 and a name without digits gives
// 0.
std::size_t NumberOf(const std::string& name) {
    std::size_t number = 0;
    for (const char digit : name)
        number = digit >= '0' && digit <= '9' ? number * 10 + static_cast<std::size_t>(digit - '0')
                                              : number;
    return number;
}

} // namespace

std::string BackupFolderPath(const std::string& destination) {
    return destination + "\\unin.bak";
}

std::string BackupIndexPath(const std::string& destination) {
    return BackupFolderPath(destination) + "\\index.ini";
}

std::string WrittenStampsPath(const std::string& destination) {
    return BackupFolderPath(destination) + "\\written.ini";
}

// Splits at the first tab, so a further tab would stay in the path. A line with nothing before or
// after that tab is dropped.
std::vector<KeptFile> ReadBackupIndex(const std::string& indexBytes) {
    LineList lines;
    lines.setText(indexBytes);
    std::vector<KeptFile> kept;
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const std::string& line = lines.at(i);
        const std::size_t separator = line.find(kSeparator);
        if (separator == std::string::npos || separator == 0 || separator + 1 == line.size())
            continue;
        kept.push_back({line.substr(0, separator), line.substr(separator + 1)});
    }
    return kept;
}

InstallBackups::InstallBackups(const std::string& destination)
    : destination_(destination), earlierIndex_(win::ReadWholeFile(BackupIndexPath(destination))),
      earlierWritten_(win::ReadWholeFile(WrittenStampsPath(destination))) {
    if (earlierIndex_)
        earlier_ = ReadBackupIndex(*earlierIndex_);
    // Numbering goes on after the highest number, whatever the order of the lines: 3, 7, 5 gives
    // 8. With no earlier entries it starts at 1.
    for (const KeptFile& kept : earlier_)
        nextNumber_ = std::max(nextNumber_, NumberOf(kept.number) + 1);
}

// `madeFolder_` is set only when this call created the folder. A folder that was already there
// leaves it unset, and `PutBack` then does not remove it.
void InstallBackups::OpenFolder() {
    const std::string folder = BackupFolderPath(destination_);
    if (win::CreateDirectoryA(folder))
        if (const auto made = win::LookAtCopyTarget(folder))
            madeFolder_ = made->entry;
}

void InstallBackups::Open() {
    OpenFolder();
    index_ = win::RecordFile::Open(BackupIndexPath(destination_), '\n');
    if (!index_)
        throw win::Failure("Cannot create file " + BackupIndexPath(destination_));
}

void InstallBackups::Keep(const std::string& original, win::FileId entry) {
    if (!index_)
        Open();
    // A number that a stopped run used without naming it in the index is
    // passed over.
    std::string number = NumberName(nextNumber_++);
    std::string kept = BackupFolderPath(destination_) + '\\' + number;
    // Gives up when the first name and 1000 further ones are all taken.
    for (int tries = 0; win::GetFileAttributesA(kept) != win::INVALID_FILE_ATTRIBUTES; ++tries) {
        if (tries == 1000)
            throw win::Failure("Cannot create file " + kept);
        number = NumberName(nextNumber_++);
        kept = BackupFolderPath(destination_) + '\\' + number;
    }
    // The full path: a relative one would mean another folder to `remove`,
    // which runs in the installation directory.
    const std::string full = win::GetFullPathNameA(original).value_or(original);
    if (!win::KeepFileA(full, kept, entry))
        throw win::Failure("Cannot create file " + kept);
    if (!index_->Append(number + kSeparator + full + "\r\n"))
        throw win::Failure("Cannot create file " + BackupIndexPath(destination_));
    keptNow_.push_back({std::move(number), full});
}

void InstallBackups::NoteWritten(const std::string& path, const win::EntryStamp& made) {
    const std::string full = win::GetFullPathNameA(path).value_or(path);
    const std::string line = std::to_string(made.inode) + kSeparator + std::to_string(made.size) +
                             kSeparator + std::to_string(made.modifiedNs) + kSeparator + full +
                             "\r\n";
    // With 2000 bytes pending, a line of 100 would make 2100, so the 2000 are written first and
    // the line starts the next batch. A single line longer than the limit still goes out whole, as
    // its own batch.
    if (pendingStamps_.size() + line.size() > kStampBatch)
        WriteStamps();
    pendingStamps_ += line;
}

void InstallBackups::WriteStamps() {
    if (pendingStamps_.empty())
        return;
    const std::string stampsPath = WrittenStampsPath(destination_);
    if (!written_) {
        OpenFolder();
        written_ = win::RecordFile::Open(stampsPath, '\n');
        if (!written_)
            throw win::Failure("Cannot create file " + stampsPath);
    }
    // The pending text is cleared only after this succeeds, so a failure does not lose it.
    if (!written_->Append(pendingStamps_))
        throw win::Failure("Cannot create file " + stampsPath);
    pendingStamps_.clear();
}

std::vector<std::string> InstallBackups::PutBack() {
    pendingStamps_.clear(); // their copies are taken back
    std::vector<std::string> notPutBack;
    const std::string folder = BackupFolderPath(destination_);
    // Going backwards matters when one path was kept twice: the file kept first is moved last and
    // so ends up in place.
    for (auto kept = keptNow_.rbegin(); kept != keptNow_.rend(); ++kept)
        if (!win::MoveFileExA(folder + '\\' + kept->number, kept->original,
                              win::MOVEFILE_REPLACE_EXISTING | win::MOVEFILE_COPY_ALLOWED))
            notPutBack.push_back(kept->original);
    // The stamps go back first: the copies they name are gone.
    if (written_) {
        // The identity is read before the reset, which ends the open record file; the removal
        // below needs it.
        const win::FileId writtenId = written_->id();
        written_.reset();
        if (earlierWritten_)
            win::WriteWholeFile(WrittenStampsPath(destination_), *earlierWritten_);
        else
            win::RemoveEntryA(WrittenStampsPath(destination_), writtenId);
    }
    // Without an index nothing was kept, so `notPutBack` is empty here; the folder may still have
    // been made for the stamps alone.
    if (!index_) {
        if (madeFolder_)
            win::RemoveEntryA(folder, *madeFolder_);
        return notPutBack;
    }
    const std::string indexPath = BackupIndexPath(destination_);
    const win::FileId indexId = index_->id();
    index_.reset();
    if (!notPutBack.empty())
        return notPutBack; // the index still names what stays kept
    // Writing the earlier bytes back drops the lines this run appended.
    if (earlierIndex_)
        win::WriteWholeFile(indexPath, *earlierIndex_);
    else
        win::RemoveEntryA(indexPath, indexId);
    if (madeFolder_)
        win::RemoveEntryA(folder, *madeFolder_);
    return notPutBack;
}
