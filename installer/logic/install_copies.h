#pragma once
// The walk's copies, made so that they can be taken back: each file's path
// goes into the uninstall log on disk before its copy, a file there that
// the installation does not own is kept first (see install_backups.h), and
// the copy replaces exactly what was looked at. The suite's own files are
// refused (see protected_targets.h).

#include "common/line_list.h"
#include "installer/logic/install_backups.h"
#include "installer/logic/protected_targets.h"
#include "installer/logic/uninstall_log.h"
#include "platform/kept_files.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class InstallCopies {
  public:
    // For the destination directory, in which an earlier installation may
    // have left its log (its lines, empty when none): the files that log
    // and the kept files' index name are the installation's own, replaced
    // without being kept.
    InstallCopies(const std::string& windowsDirectory, const std::string& destination,
                  const std::string& title, const std::string& groupLine, const LineList& earlier);

    // Logs destination and copies source there, over what stands there.
    // False when the copy failed; raises "Cannot create file <destination>"
    // for a refused target, and the file error of the log or of a kept file
    // that cannot be written.
    bool Copy(const std::string& source, const std::string& destination);

    RunningUninstallLog& Log() { return log_; }

    // Writes what the copies left to write once the walk is over (the
    // stamps of the last copies); raises the file error of a stamp that
    // cannot be written.
    void FinishWalk() { backups_.WriteStamps(); }

    // Deletes the copies made that are still there (by identity: a file
    // that another process put there since stays), except those that took
    // the place of the installation's own files, and puts back what was
    // kept. Returns the paths that could not be taken back.
    std::vector<std::string> TakeBack();

  private:
    win::CopyTargets targets_;
    ProtectedTargets protected_;
    RunningUninstallLog log_;
    InstallBackups backups_;
    std::set<win::FileId> owned_;
    std::vector<std::pair<std::string, win::FileId>> made_;
};
