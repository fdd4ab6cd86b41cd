#pragma once
// The engine's windows: one for each help file, found again by the file
// itself (however its path is spelt), and brought forward when asked for
// again.

#include "platform/help.h"

#include <QPointer>
#include <filesystem>
#include <map>

class HelpWindow;

class HelpWindows {
  public:
    // Carries out one request. Raises the standard file error when the
    // help file cannot be read.
    void Handle(const win::HelpRequest& request);

    // The open window of a help file (by its host path); null when none.
    HelpWindow* WindowFor(const std::filesystem::path& hostFile) const;
    std::size_t OpenWindows() const;

  private:
    HelpWindow* OpenWindow(const win::HelpRequest& request, bool& opened);

    // By the file's canonical host path; a closed window drops out by itself.
    std::map<std::filesystem::path, QPointer<HelpWindow>> windows_;
};
