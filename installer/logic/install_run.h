#pragma once
// The install run: everything the copy window does on its first activation,
// from creating the destination directory to the final "Click DONE to exit.".

#include "common/line_list.h"

#include <chrono>
#include <string>

class InstallView;

struct InstallTimings {
    // How long the run waits for the main program file before it gives up
    // on the program group, and how often it looks.
    std::chrono::milliseconds mainProgramWait = std::chrono::seconds(10);
    std::chrono::milliseconds mainProgramPoll = std::chrono::milliseconds(100);
    // How long Program Manager may take to start when it is not running.
    std::chrono::milliseconds programManagerStart = std::chrono::seconds(10);
};

// Runs the install for the script (line 1 already the chosen Start Menu
// folder) from the source to the destination directory. `un` is the window's
// log list; it ends holding the settings file's lines. The copies are
// synced to disk once, after the walk. A failure of that sync, or a file
// that cannot be written (the uninstall log, the settings file), raises a
// win::Failure and leaves the later steps undone: Done stays hidden. A copy
// of a file that is there which fails (a full disk) stops the run after the
// walk's sync with "Cannot create file <destination>", once the uninstall
// log of what was copied so far has been saved, so `remove` can take it
// away again.
void RunInstall(const LineList& script, const std::string& source, const std::string& destination,
                LineList& un, InstallView& view, const InstallTimings& timings = {});
