#pragma once
// A file that a long task writes as it goes, one record at a time, so that
// a kill at any moment leaves it holding every record written before, whole,
// and no part of a later one. Each record is one write; one that would
// cross a page of the file starts on the next page instead, the gap filled
// with a filler byte that the file's readers pass over, since the kernel may
// stop a killed process's write only between pages.

#include "platform/find_files.h"
#include "platform/unique_fd.h"

#include <optional>
#include <string_view>

namespace win {

class RecordFile {
  public:
    // Replaces the file at a Windows path with `start`, whole and on disk
    // (as WriteWholeFile does), and keeps it open for records.
    static std::optional<RecordFile> Replace(std::string_view path, std::string_view start,
                                             char filler);
    // Opens the file for records at its end, creating it empty when missing.
    static std::optional<RecordFile> Open(std::string_view path, char filler);

    // Adds a record at the end; false when it could not be written.
    bool Append(std::string_view record);
    // Puts what was written on disk.
    bool Flush();
    // The file, as opened.
    FileId id() const { return id_; }

  private:
    RecordFile(UniqueFd fd, FileId id, std::size_t size, char filler)
        : fd_(std::move(fd)), id_(id), size_(size), filler_(filler) {}

    UniqueFd fd_;
    FileId id_;
    std::size_t size_;
    char filler_;
};

} // namespace win
