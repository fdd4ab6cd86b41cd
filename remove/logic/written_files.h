#pragma once
// The files that a recorded setup wrote, as it left them: the record's
// unin.bak\written.ini, a line "inode<TAB>size<TAB>modified (ns)<TAB>full
// path" each. A logged file that no longer matches its line was changed
// since the setup (by the user, or by the program it installed): it is the
// user's now, so the removal keeps it and counts it with the files it did
// not put there, which it asks about. An installer's own log has no such
// file, and then every logged file is the installation's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace uninstall {

// The file's name in the backups folder, which the removal takes away.
inline constexpr std::string_view kWrittenFilesName = "written.ini";

// What tells a file as the setup left it from the same file changed later.
struct WrittenStamp {
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const WrittenStamp&) const = default;
};

// The stamp of the file (not followed if a link) at a Windows path.
std::optional<WrittenStamp> StampOf(std::string_view path);

// The line for a file.
std::string WrittenLine(const WrittenStamp& stamp, std::string_view fullPath);

class WrittenFiles {
  public:
    // The lines of the installation directory's record; none without one.
    static WrittenFiles Read(std::string_view installDir);

    // Whether the file at path is one the setup wrote that has changed
    // since; false for a path the record does not name or that is gone.
    bool ChangedSince(std::string_view path) const;

  private:
    std::unordered_map<std::string, WrittenStamp> stamps_; // by full path
};

} // namespace uninstall
