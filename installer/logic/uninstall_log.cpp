/*
 * Keeps the uninstall log on disk in two stages: a running log that exists from the start of a run
 * and grows record by record, and the final list saved over it. Both use the path from
 * UninstallLogPath. The running log's constructor writes its opening through StartLog; AddFile and
 * AddShortcuts then pass through Append, which ends each record with the same closing lines.
 */
#include "installer/logic/uninstall_log.h"

#include "platform/failure.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

win::RecordFile StartLog(const std::string& path, const std::string& title,
                         const std::string& closing, const LineList& earlier) {
    std::string start = title + std::string(kLineEnd);
    for (std::size_t line = 1; line < earlier.count(); ++line)
        if (!earlier.at(line).empty())
            start += earlier.at(line) + std::string(kLineEnd);
    start += closing;
    auto file = win::RecordFile::Replace(path, start, '\n');
    if (!file)
        throw win::Failure("Cannot create file " + path);
    return std::move(*file);
}

} // namespace

std::string UninstallLogPath(const std::string& destination) {
    return destination + "\\unin.ini";
}

void SaveUninstallLog(LineList& un, const std::string& lastTargetPrefix,
                      const std::string& destination) {
    un.add(':' + lastTargetPrefix);
    un.saveToFile(UninstallLogPath(destination));
}

// The members initialise in declaration order, and file_ needs path_ and closing_ ready.
RunningUninstallLog::RunningUninstallLog(const std::string& destination, const std::string& title,
                                         std::string groupLine, const LineList& earlier)
    : path_(UninstallLogPath(destination)),
      closing_(std::move(groupLine) + std::string(kLineEnd) + ':' + destination + '\\' +
               std::string(kLineEnd)),
      file_(StartLog(path_, title, closing_, earlier)) {}

void RunningUninstallLog::AddFile(const std::string& path) {
    Append(path + std::string(kLineEnd));
}

void RunningUninstallLog::AddShortcuts(const std::vector<std::string>& shortcuts) {
    std::string record;
    for (const std::string& shortcut : shortcuts)
        record += shortcut + std::string(kLineEnd);
    Append(std::move(record));
}

void RunningUninstallLog::Append(std::string record) {
    record += closing_;
    if (!file_.Append(record))
        throw win::Failure("Cannot create file " + path_);
}
