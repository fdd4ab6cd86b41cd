/*
 * Runs an installation from the command line without a window and turns its outcome into an exit
 * code. Install prepares the log, source folder and script, makes every check, and only then
 * starts the run. A failure inside the run is reported and undone there; one raised earlier
 * reaches RunUnattendedInstall, which only reports it.
 */
#include "installer/logic/unattended_install.h"

#include "common/line_list.h"
#include "installer/logic/console_view.h"
#include "installer/logic/install_run.h"
#include "installer/logic/item_names_check.h"
#include "installer/logic/script_form.h"
#include "installer/logic/setup_script.h"
#include "installer/logic/source_guard.h"
#include "installer/logic/stop_signals.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/failure.h"

#include <fstream>
#include <vector>

namespace {

// What the Install command says of the Start Menu folder before it installs
// anything; empty when the folder is usable. The window asks for an empty
// one; here it is refused with the same words.
std::string StartMenuFolderRefusal(const std::string& folder) {
    if (folder.empty())
        return "Please enter a Start Menu Folder";
    return StartMenuFolderMessage(folder);
}

std::string RequireFolder(const std::string& typed) {
    const auto folder = win::TypedFolderToWindows(typed);
    if (!folder)
        throw win::Failure("The folder " + typed + " is on no drive");
    return *folder;
}

// An empty list means that the undo left nothing behind; otherwise each remaining path gets its
// own line.
void ReportUndo(const std::vector<std::string>& stayed, std::ostream& messages) {
    if (stayed.empty())
        messages << "Everything the installation had done is undone.\n";
    for (const std::string& path : stayed)
        messages << "Not undone: " << win::AnsiToUtf8(path) << '\n';
    messages << std::flush;
}

int Install(const UnattendedInstall& options, std::ostream& messages, int terminalColumns) {
    std::ofstream log;
    if (options.log) {
        // Opened before the source folder is entered, so a relative log path counts from the
        // directory the command was started in. Appending keeps the records of earlier runs.
        log.open(*options.log, std::ios::app | std::ios::binary);
        if (!log)
            throw win::Failure("Cannot open file " + win::Utf8ToAnsi(options.log->string()));
    }
    if (options.source) {
        const std::string source = RequireFolder(*options.source);
        if (!win::SetCurrentDirectoryA(source))
            throw win::Failure("The folder " + win::Utf8ToAnsi(*options.source) +
                               " cannot be entered"); // as typed: a host path stays one
    }
    // The main window's start-up.
    const std::string source = win::RequireCurrentDirectory(255);
    const std::string script = SetupScriptPath(source);
    LineList ini;
    ini.loadFromFile(script);
    RequireSetupScript(ini, script);
    const std::string destination =
        options.destination ? RequireFolder(*options.destination) : DefaultDestination(ini);
    const std::string windows = win::RequireWindowsDirectory(144);

    // Its Install command.
    std::string folder = options.group.value_or(ini.at(1));
    if (const std::string refusal = StartMenuFolderRefusal(folder); !refusal.empty()) {
        messages << win::AnsiToUtf8(refusal) << '\n' << std::flush;
        return 1;
    }
    RequireUsableTitle(ini);
    RefuseWritingIntoSource(ini, {source, destination, windows}, folder);
    ReplaceStartMenuFolder(ini, std::move(folder));
    ConsoleView view(messages, terminalColumns, options.log ? &log : nullptr);
    LineList un;
    // Made before the run and alive until the function returns, so a signal during the undo does
    // not end the process either.
    const StopSignals stops;
    InstallRun run(ini, source, destination, un, view);
    try {
        run.Perform();
    } catch (const std::exception& failure) {
        // Nothing is left half done: what the run did is taken back.
        view.Finish();
        messages << win::AnsiToUtf8(failure.what()) << ".\n" << std::flush;
        ReportUndo(run.Undo(), messages);
        return 1;
    }
    view.Finish();
    // A run can return normally and still give 1, when it showed a message or never reached its
    // done state; nothing is undone here in that case.
    return view.DoneVisible() && view.MessagesShown() == 0 ? 0 : 1;
}

} // namespace

int RunUnattendedInstall(const UnattendedInstall& options, std::ostream& messages,
                         int terminalColumns) {
    try {
        return Install(options, messages, terminalColumns);
    } catch (const std::exception& failure) {
        messages << win::AnsiToUtf8(failure.what()) << ".\n" << std::flush;
        return 1;
    }
}
