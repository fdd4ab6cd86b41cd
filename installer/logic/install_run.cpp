#include "installer/logic/install_run.h"

#include "installer/logic/copy_walk.h"
#include "installer/logic/file_wait.h"
#include "installer/logic/force_directory.h"
#include "installer/logic/install_view.h"
#include "installer/logic/program_group.h"
#include "installer/logic/settings_file.h"
#include "installer/logic/uninstall_log.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace {

void AddProgramGroupLogLines(const std::string& windowsDirectory, const ProgramGroupFields& fields,
                             LineList& un) {
    for (std::string& line : ProgramGroupLogLines(windowsDirectory, fields))
        un.add(std::move(line));
}

// Makes the program group, unless the main program file never showed up:
// the shortcut paths and the group line go into the log either way, so the
// log keeps the shape `remove` relies on.
void CreateProgramGroup(const LineList& script, const std::string& destination,
                        const std::string& windowsDirectory, bool mainProgramPresent, LineList& un,
                        InstallView& view, const InstallTimings& timings) {
    view.SetStatus("Generating Icons.");
    view.RepaintNow(); // Program Manager may take a while to answer
    const ProgramGroupFields fields = MakeProgramGroupFields(script, destination);
    view.SetGroupFields(fields);
    AddProgramGroupLogLines(windowsDirectory, fields, un);
    if (!mainProgramPresent)
        return;
    if (!SendToProgramManager(ProgramGroupCommands(fields), timings.programManagerStart)) {
        view.ShowMessage("Communication with the Program Manager failed!");
        return;
    }
    view.Record("Group item " + fields.Edit1 + '\\' + fields.Edit2 + ": " + fields.Edit3);
    view.Record("Group item " + fields.Edit1 + '\\' + fields.Edit4 + ": " + fields.Edit5);
}

} // namespace

void RunInstall(const LineList& script, const std::string& source, const std::string& destination,
                LineList& un, InstallView& view, const InstallTimings& timings) {
    un.clear();
    un.add(script.at(2));
    const InstallDirectories directories{source, destination, win::RequireWindowsDirectory()};
    ForceDirectories(destination);
    view.SetDoneVisible(false);

    const WalkResult walk = WalkScript(script, directories, un, view);
    view.RepaintNow();
    // The copies are put on disk all at once, and before the uninstall log
    // names them, so that the log never lists a file a power loss took back.
    if (!win::FlushCopiedFiles())
        throw win::Failure("The copied files could not be written to disk");
    if (!walk.failedDestination.empty()) {
        // The run stops at the copy that failed, with a log that `remove`
        // can act on: what was copied, then the lines the program group step
        // adds (the group itself is not made), then the directory line.
        AddProgramGroupLogLines(directories.windows, MakeProgramGroupFields(script, destination),
                                un);
        SaveUninstallLog(un, walk.lastTargetPrefix, destination);
        throw win::Failure("Cannot create file " + walk.failedDestination);
    }

    // The group's program item needs its file; it is normally the walk's own
    // copy, so the first look finds it.
    const std::string mainProgram = destination + '\\' + script.at(3);
    const bool mainProgramPresent =
        WaitForFile(mainProgram, timings.mainProgramWait, timings.mainProgramPoll,
                    [&view] { view.RepaintNow(); });
    if (!mainProgramPresent)
        view.ShowMessage("The main program file " + mainProgram +
                         " was not found. The program group is not created.");

    CreateProgramGroup(script, destination, directories.windows, mainProgramPresent, un, view,
                       timings);
    SaveUninstallLog(un, walk.lastTargetPrefix, destination);

    un = BuildSettingsFile(script, destination, directories.windows);
    un.saveToFile(SettingsFilePath(directories.windows, script));

    view.SetDoneVisible(true);
    view.SetProgress(100);
    view.SetStatus("Click DONE to exit.");
}
