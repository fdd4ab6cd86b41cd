#pragma once
// The files that a setup script's file lines may never replace: the suite's
// own settings and catalogue in the Windows directory (games.ini, tess.ini,
// progman.ini), everything of the root that lies outside the drives' folders
// (drives, runners, the dde folder, ...), and this installation's own log
// and kept files. Told by identity, whatever the spelling or drive letter
// (Z: reaches the root through the host). The run's own settings file step
// writes tess.ini as before; only file lines are refused.

#include "platform/find_files.h"
#include "platform/kept_files.h"

#include <map>
#include <optional>
#include <set>
#include <string>

class ProtectedTargets {
  public:
    ProtectedTargets(const std::string& windowsDirectory, const std::string& destination);

    // True when a copy to path, which LookAtCopyTarget found as target, is
    // to be refused.
    bool Refuses(const std::string& path, const win::CopyTarget& target);

  private:
    bool InRootData(const std::string& path, win::FileId folder);

    std::optional<win::FileId> windows_;
    std::optional<win::FileId> destination_;
    std::optional<win::FileId> root_;
    std::set<win::FileId> driveFolders_;
    std::set<win::FileId> files_;
    // Folders already judged, so that each is walked up from once.
    std::map<win::FileId, bool> inRootData_;
};
