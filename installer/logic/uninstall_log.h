#pragma once
// The uninstall log unin.ini in the destination directory. `remove` reads
// it: the title first, then the paths to delete, the group folder
// second-to-last and the installation directory last.

#include "common/line_list.h"
#include "platform/record_file.h"

#include <string>
#include <vector>

std::string UninstallLogPath(const std::string& destination);

// Closes the log with its directory line (":" and the walk's last target
// prefix) and saves it whole, in place of the log written as the run went;
// raises "Cannot create file <path>" when it cannot be written.
void SaveUninstallLog(LineList& un, const std::string& lastTargetPrefix,
                      const std::string& destination);

// The log on disk while the run goes, so that a run stopped at any moment,
// by a kill too, leaves a log with which `remove` takes back what it did.
// Each path is in it before its file is made, and every record ends with
// the group line and the directory line of the destination directory, so
// the log has the form `remove` relies on after each record; the padding
// between records is empty lines, which `remove` passes over.
// SaveUninstallLog writes the final log in its place at the end of the run.
class RunningUninstallLog {
  public:
    // Replaces the log in the destination with its start: the title, the
    // entries of a log that an earlier installation left there (so that a
    // reinstall stopped early still lists them), the group line and the
    // directory line.
    // Raises "Cannot create file <path>" when it cannot be written.
    RunningUninstallLog(const std::string& destination, const std::string& title,
                        std::string groupLine, const LineList& earlier);

    // A file line of the walk, before its copy.
    void AddFile(const std::string& path);
    // The program group's shortcut lines, before Program Manager is asked.
    void AddShortcuts(const std::vector<std::string>& shortcuts);

    win::FileId id() const { return file_.id(); }

  private:
    void Append(std::string record);

    std::string path_;
    // The group line and the directory line, each with its line break.
    std::string closing_;
    win::RecordFile file_;
};
