/*
 * Opens or replaces a file and appends records at an end position kept in memory. Replace and Open
 * both yield a RecordFile with an open descriptor and the file's length; Append writes at that
 * length and then moves it on, so another writer growing the file would be overwritten. Append
 * does not sync: records survive a system crash for certain only after Flush.
 */
#include "platform/record_file.h"

#include "platform/disc_copies.h"

#include "platform/files.h"
#include "platform/folder_handles_internal.h"
#include "platform/host_files_internal.h"
#include "platform/host_paths_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

std::optional<RecordFile> RecordFile::Replace(std::string_view path, std::string_view start,
                                              char filler) {
    const auto resolution = detail::ResolveHostPath(path);
    if (!resolution || !resolution->folderExists)
        return std::nullopt;
    // A read-only log is not replaced, as Windows would not replace it.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return std::nullopt;
    UniqueFd kept;
    const bool written =
        detail::ReplaceFile(resolution->host, 0644, detail::Durability::Now, [&](int out) {
            // The duplicate refers to the same open file, so it stays usable after out is closed,
            // and fstat and later records reach the new file without opening the path again.
            kept.reset(fcntl(out, F_DUPFD_CLOEXEC, 0));
            return kept && detail::WriteAll(out, start.data(), start.size());
        });
    struct stat info {};
    if (!written || fstat(kept.get(), &info) != 0)
        return std::nullopt;
    return RecordFile(std::move(kept), detail::IdOf(info), start.size(), filler);
}

std::optional<RecordFile> RecordFile::Open(std::string_view path, char filler) {
    const auto resolution = detail::ResolveHostPath(path);
    if (!resolution || !resolution->folderExists ||
        detail::IsWriteProtectedFolder(std::filesystem::path(resolution->host).parent_path()))
        return std::nullopt;
    UniqueFd fd(open(resolution->host.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    struct stat info {};
    if (!fd || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return RecordFile(std::move(fd), detail::IdOf(info), static_cast<std::size_t>(info.st_size),
                      filler);
}

bool RecordFile::Append(std::string_view record) {
    const std::size_t page = PageSize();
    const std::size_t used = size_ % page;
    std::string bytes;
    // With 4096-byte pages, size_ 4000 and a 200-byte record, 96 fillers go first and the record
    // starts at 4096. A 96-byte record fits exactly and gets none; one longer than a page must
    // cross anyway, so it is not padded.
    if (used != 0 && used + record.size() > page && record.size() <= page)
        bytes.assign(page - used, filler_);
    bytes.append(record);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(size_ + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    // Moved on only after the whole write, so after a failure the next Append starts at the same
    // offset, over any partial bytes.
    size_ += bytes.size();
    return true;
}

bool RecordFile::Flush() {
    return fdatasync(fd_.get()) == 0;
}

} // namespace win
