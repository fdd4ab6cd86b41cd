/*
 * Loads the recorded stamps into a map keyed by full path and compares a file's present stamp with
 * its recorded one. Read fills the map, and both forms of ChangedSince go through StampOf, whose
 * result a caller can also use directly. A path without a stamp counts as unchanged, so an empty
 * map answers without a look at the disk.
 */
#include "remove/logic/written_files.h"

#include "common/line_list.h"
#include "platform/drives.h"
#include "platform/files.h"

#include <charconv>

namespace uninstall {
namespace {

// The next field of a line up to its tab, as a number; false when it is
// none.
template <typename Number> bool NextNumber(std::string_view& rest, Number& number) {
    const std::size_t tab = rest.find('\t');
    if (tab == std::string_view::npos)
        return false;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + tab, number);
    rest.remove_prefix(tab + 1);
    // The tab is already cut off, so data() - 1 points at it: in "12<TAB>x" parsing must stop at
    // index 2. "12a" and an empty field fail.
    return error == std::errc() && end == rest.data() - 1;
}

} // namespace

WrittenFiles WrittenFiles::Read(std::string_view installDir) {
    WrittenFiles written;
    const auto bytes = win::ReadWholeFile(std::string(installDir) + "\\unin.bak\\" +
                                          std::string(kWrittenFilesName));
    if (!bytes)
        return written;
    LineList lines;
    lines.setText(*bytes);
    for (const std::string& line : lines.lines()) {
        std::string_view rest = line;
        WrittenStamp stamp;
        // What follows the third tab is the path; a malformed line is skipped and reading goes on.
        if (NextNumber(rest, stamp.inode) && NextNumber(rest, stamp.size) &&
            NextNumber(rest, stamp.modifiedNs) && !rest.empty())
            written.stamps_.insert_or_assign(std::string(rest), stamp);
    }
    return written;
}

const WrittenStamp* WrittenFiles::StampOf(std::string_view path) const {
    if (stamps_.empty())
        return nullptr;
    const auto full = win::GetFullPathNameA(path);
    const auto found = full ? stamps_.find(*full) : stamps_.end();
    // The pointer leads into the map, so it must not outlive this object.
    return found == stamps_.end() ? nullptr : &found->second;
}

bool WrittenFiles::ChangedSince(std::string_view path) const {
    if (stamps_.empty())
        return false;
    const auto now = win::GetEntryStampA(path);
    return now && ChangedSince(path, *now);
}

bool WrittenFiles::ChangedSince(std::string_view path, const WrittenStamp& now) const {
    const WrittenStamp* written = StampOf(path);
    return written && !win::IsAsWritten(now, *written);
}

} // namespace uninstall
