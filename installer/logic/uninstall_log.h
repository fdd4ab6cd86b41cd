#pragma once
// The uninstall log unin.ini in the destination directory. `remove` reads
// it: the title first, then the paths to delete, the group folder
// second-to-last and the installation directory last.

#include "common/line_list.h"

#include <string>

std::string UninstallLogPath(const std::string& destination);

// Closes the log with its directory line (":" and the walk's last target
// prefix) and saves it; raises "Cannot create file <path>" when it cannot be
// written.
void SaveUninstallLog(LineList& un, const std::string& lastTargetPrefix,
                      const std::string& destination);
