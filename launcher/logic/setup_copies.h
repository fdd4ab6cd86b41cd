#pragma once
// Copies, taken before a setup program starts, of the files that setups
// commonly change in place: the files in the root of drive C: (AUTOEXEC.BAT,
// CONFIG.SYS), in the Windows directory (WIN.INI, SYSTEM.INI) and in its
// system folder (shared DLLs), each up to kLargestCopiedFile. They are the
// earlier content that an undo puts back byte for byte. A copy shares its
// blocks with the original where the file system can (a reflink), so it
// costs no room until either changes; elsewhere it is a plain copy.
// A changed file that no copy covers is told, never restored on a guess.

#include "launcher/logic/drive_snapshot.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

inline constexpr std::uint64_t kLargestCopiedFile = 16 * 1024 * 1024;

class SetupCopies {
  public:
    // Copies the covered files of the snapshot into a new folder in the
    // root's own data (which no snapshot walks).
    explicit SetupCopies(const Snapshot& before);
    ~SetupCopies();
    SetupCopies(const SetupCopies&) = delete;
    SetupCopies& operator=(const SetupCopies&) = delete;

    // The copy of an entry of a drive, as it was in the snapshot; nullopt
    // when none was taken (or it was handed over).
    std::optional<std::filesystem::path> CopyOf(char letter, const std::string& relative) const;
    // Whether the file at host path holds the same bytes as its copy.
    bool SameAsCopy(char letter, const std::string& relative,
                    const std::filesystem::path& current) const;
    // Moves a copy to `kept` (a new name); false when it cannot.
    bool HandOver(char letter, const std::string& relative, const std::filesystem::path& kept);
    std::size_t count() const { return copies_.size(); }

  private:
    std::filesystem::path folder_;
    std::map<std::pair<char, std::string>, std::filesystem::path> copies_;
};

// Copies the open file `from` into a new file at `to` (a reflink where it
// can); false, with nothing left at `to`, on failure.
bool CopyOpenFile(int from, const std::filesystem::path& to);
