#pragma once
// The files that an installation wrote, as it left them (the installer's
// run and a recorded setup): unin.bak\written.ini, a line "inode<TAB>size<TAB>modified
// (ns)<TAB>full path" each. A logged file that no longer matches its line was changed since (by the
// user, by the program it installed, or by a later installation that replaced it): it is not the
// installation's any more, so the removal keeps it and counts it with the files it did not put
// there, which it asks about. A file with no line (a log written before stamps were kept, or a run
// killed between a copy and its line) is the installation's. When a path has several lines (a
// reinstall), the last one counts.

#include "platform/kept_files.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace uninstall {

// The file's name in the backups folder, which the removal takes away.
inline constexpr std::string_view kWrittenFilesName = "written.ini";

using WrittenStamp = win::EntryStamp;

class WrittenFiles {
  public:
    // The lines of the installation directory's record; none without one.
    static WrittenFiles Read(std::string_view installDir);

    // Whether the file at path is one the setup wrote that has changed
    // since; false for a path the record does not name or that is gone.
    bool ChangedSince(std::string_view path) const;
    // The same for the file at path as it is now, `now`.
    bool ChangedSince(std::string_view path, const WrittenStamp& now) const;
    // The stamp the record notes for the file at path; nullptr when it
    // notes none.
    const WrittenStamp* StampOf(std::string_view path) const;

  private:
    std::unordered_map<std::string, WrittenStamp> stamps_; // by full path
};

} // namespace uninstall
