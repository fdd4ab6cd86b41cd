#pragma once
// The launcher's catalogue and settings for one run of the program: the
// start-up sequence that fills them and the exit routine that offers to save
// them.

#include "common/line_list.h"
#include "launcher/logic/catalogue.h"
#include "launcher/logic/current_entry.h"

#include <optional>
#include <string>

class LauncherView;

class LauncherSession {
  public:
    Catalogue catalogue;
    // The settings file's lines as last read or written.
    LineList ini;
    // Set by a saved Add or Edit and a confirmed Delete; cleared at start-up
    // and at the end of every exit routine.
    bool changed = false;
    // The entry the window shows and its commands act on.
    CurrentEntry current;

    const std::string& WindowsDirectory() const { return windowsDirectory_; }
    // The ":run" value of the settings file; empty until it has been read.
    const std::string& InstallDirectory() const { return installDirectory_; }

    // The start-up sequence, run once when the main window is first shown.
    // A missing settings file raises "Cannot open file %s" as its last step,
    // with everything before it done.
    void Startup(LauncherView& view);

    // The exit routine: asks "Save Changes?" when the catalogue changed and
    // saves it on "Yes", then rewrites the settings file. A file that cannot
    // be written stops it there with `changed` kept.
    void saveonexit(LauncherView& view);

    // The progress bar's steps after loading and after saving; no pause
    // between steps.
    void fillbar(LauncherView& view) const;
    void emptybar(LauncherView& view) const;

  private:
    void savecatalogue(LauncherView& view);

    std::string windowsDirectory_;
    std::string installDirectory_;
    // The catalogue file as loaded, when it was damaged; it is copied beside
    // the catalogue before the first save overwrites it.
    std::optional<std::string> damagedOriginal_;
};
