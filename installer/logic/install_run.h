#pragma once
// The install run: everything the copy window does on its first activation,
// from creating the destination directory to the final "Click DONE to exit.".

#include "common/line_list.h"
#include "platform/find_files.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class InstallCopies;
class InstallView;

struct InstallTimings {
    // How long the run waits for the main program file before it gives up
    // on the program group, and how often it looks.
    std::chrono::milliseconds mainProgramWait = std::chrono::seconds(10);
    std::chrono::milliseconds mainProgramPoll = std::chrono::milliseconds(100);
    // How long Program Manager may take to start when it is not running.
    std::chrono::milliseconds programManagerStart = std::chrono::seconds(10);
};

// One install of the script (line 1 already the chosen Start Menu folder)
// from the source to the destination directory. `un` is the window's log
// list; it ends holding the settings file's lines.
//
// The uninstall log is on disk from the start and names each file before
// its copy (see RunningUninstallLog), so that a run stopped in any way, a
// kill included, leaves a log with which `remove` takes back what it did; a
// file there that the installation does not own is kept first, for `remove`
// to put back. The copies are synced to disk once, after the walk, and only
// then is the final log written in its place.
class InstallRun {
  public:
    InstallRun(const LineList& script, std::string source, std::string destination, LineList& un,
               InstallView& view, const InstallTimings& timings = {});
    ~InstallRun();
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;

    // Runs the install. A failure of the sync, a file that cannot be
    // written (the uninstall log, a kept file, the settings file), a file
    // line that names one of the suite's own files ("Cannot create file
    // <path>"), a copy of a file that is there which fails (a full disk:
    // "Cannot create file <destination>", after the sync) or a stop that
    // the view asks for raises a win::Failure and leaves the later steps
    // undone: Done stays hidden.
    void Perform();

    // Takes back what a Perform that raised had done: deletes the files it
    // made (those still there as it made them), puts back the files it
    // kept, takes the log and the kept files' index back to what was there
    // before (none, or an earlier installation's), deletes the program
    // group's shortcuts and folder when this run made the first log there,
    // and the folders it made when they are empty. Returns the paths that
    // could not be taken back.
    std::vector<std::string> Undo();

  private:
    void CreateProgramGroup(bool mainProgramPresent);

    const LineList& script_;
    const std::string source_;
    const std::string destination_;
    LineList& un_;
    InstallView& view_;
    const InstallTimings timings_;

    std::optional<std::string> earlierLog_;
    std::vector<std::pair<std::string, win::FileId>> madeFolders_;
    std::unique_ptr<InstallCopies> copies_;
    std::vector<std::string> groupLines_;
    bool groupAsked_ = false;
};

// An InstallRun performed at once, for a caller that takes nothing back.
void RunInstall(const LineList& script, const std::string& source, const std::string& destination,
                LineList& un, InstallView& view, const InstallTimings& timings = {});
