#include "installer/logic/install_run.h"

#include "installer/logic/copy_walk.h"
#include "installer/logic/file_wait.h"
#include "installer/logic/force_directory.h"
#include "installer/logic/install_copies.h"
#include "installer/logic/install_view.h"
#include "installer/logic/program_group.h"
#include "installer/logic/settings_file.h"
#include "installer/logic/uninstall_log.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/kept_files.h"

InstallRun::InstallRun(const LineList& script, std::string source, std::string destination,
                       LineList& un, InstallView& view, const InstallTimings& timings)
    : script_(script), source_(std::move(source)), destination_(std::move(destination)), un_(un),
      view_(view), timings_(timings) {}

InstallRun::~InstallRun() = default;

// Makes the program group, unless the main program file never showed up:
// the shortcut paths and the group line go into the log either way, so the
// log keeps the shape `remove` relies on.
void InstallRun::CreateProgramGroup(bool mainProgramPresent) {
    view_.SetStatus("Generating Icons.");
    view_.RepaintNow(); // Program Manager may take a while to answer
    const ProgramGroupFields fields = MakeProgramGroupFields(script_, destination_);
    view_.SetGroupFields(fields);
    for (const std::string& line : groupLines_)
        un_.add(line);
    copies_->Log().AddShortcuts({groupLines_[0], groupLines_[1]});
    if (!mainProgramPresent)
        return;
    RequireNoStop(view_);
    groupAsked_ = true;
    if (!SendToProgramManager(ProgramGroupCommands(fields), timings_.programManagerStart)) {
        view_.ShowMessage("Communication with the Program Manager failed!");
        return;
    }
    view_.Record("Group item " + fields.Edit1 + '\\' + fields.Edit2 + ": " + fields.Edit3);
    view_.Record("Group item " + fields.Edit1 + '\\' + fields.Edit4 + ": " + fields.Edit5);
}

void InstallRun::Perform() {
    un_.clear();
    un_.add(script_.at(2));
    const InstallDirectories directories{source_, destination_, win::RequireWindowsDirectory()};
    for (std::string& folder : ForceDirectories(destination_))
        if (const auto made = win::LookAtCopyTarget(folder); made && made->entry)
            madeFolders_.emplace_back(std::move(folder), *made->entry);
    view_.SetDoneVisible(false);

    groupLines_ =
        ProgramGroupLogLines(directories.windows, MakeProgramGroupFields(script_, destination_));
    earlierLog_ = win::ReadWholeFile(UninstallLogPath(destination_));
    LineList earlier;
    if (earlierLog_)
        earlier.setText(*earlierLog_);
    copies_ = std::make_unique<InstallCopies>(directories.windows, destination_, script_.at(2),
                                              groupLines_.back(), earlier);

    const WalkResult walk = WalkScript(script_, directories, un_, view_, *copies_);
    copies_->FinishWalk();
    view_.RepaintNow();
    // The copies are put on disk all at once, and before the final log
    // replaces the one written as the run went.
    if (!win::FlushCopiedFiles())
        throw win::Failure("The copied files could not be written to disk");
    if (!walk.failedDestination.empty()) {
        // The run stops at the copy that failed, with a log that `remove`
        // can act on: what was copied, then the lines the program group step
        // adds (the group itself is not made), then the directory line.
        for (const std::string& line : groupLines_)
            un_.add(line);
        SaveUninstallLog(un_, walk.lastTargetPrefix, destination_);
        throw win::Failure("Cannot create file " + walk.failedDestination);
    }

    // The group's program item needs its file; it is normally the walk's own
    // copy, so the first look finds it.
    const std::string mainProgram = destination_ + '\\' + script_.at(3);
    const bool mainProgramPresent =
        WaitForFile(mainProgram, timings_.mainProgramWait, timings_.mainProgramPoll, [this] {
            RequireNoStop(view_);
            view_.RepaintNow();
        });
    if (!mainProgramPresent)
        view_.ShowMessage("The main program file " + mainProgram +
                          " was not found. The program group is not created.");

    CreateProgramGroup(mainProgramPresent);
    SaveUninstallLog(un_, walk.lastTargetPrefix, destination_);

    un_ = BuildSettingsFile(script_, destination_, directories.windows);
    un_.saveToFile(SettingsFilePath(directories.windows, script_));

    view_.SetDoneVisible(true);
    view_.SetProgress(100);
    view_.SetStatus("Click DONE to exit.");
}

std::vector<std::string> InstallRun::Undo() {
    std::vector<std::string> stayed;
    if (copies_)
        stayed = copies_->TakeBack();
    const std::string log = UninstallLogPath(destination_);
    if (earlierLog_) {
        if (!win::WriteWholeFile(log, *earlierLog_))
            stayed.push_back(log);
    } else {
        // Program Manager made the group for this run alone.
        if (groupAsked_) {
            win::DeleteFileA(groupLines_[0]);
            win::DeleteFileA(groupLines_[1]);
            win::RemoveDirectoryA(groupLines_[2].substr(1, groupLines_[2].size() - 2));
        }
        if (const auto there = win::LookAtCopyTarget(log);
            there && there->entry && !win::RemoveEntryA(log, *there->entry))
            stayed.push_back(log);
    }
    for (auto made = madeFolders_.rbegin(); made != madeFolders_.rend(); ++made)
        win::RemoveEntryA(made->first, made->second);
    return stayed;
}

void RunInstall(const LineList& script, const std::string& source, const std::string& destination,
                LineList& un, InstallView& view, const InstallTimings& timings) {
    InstallRun(script, source, destination, un, view, timings).Perform();
}
