// The uninstaller: removes an installation that its log in the current
// directory describes, in its window or, with --unattended, from a shell.

#include "platform/drives.h"
#include "platform/options/program_options.h"
#include "platform/processes.h"
#include "platform/progman/desktop_menu_update.h"
#include "remove/logic/unattended_removal.h"
#include "remove/windows/main_form.h"

#include <QApplication>
#include <QCommandLineParser>
#include <iostream>
#include <sys/stat.h>

namespace {

// True when this process runs from the installation's own remove.exe, the
// file that the self-removal script waits to delete.
bool RunsFromInstalledCopy(const std::string& installDir) {
    const auto installed = win::ToHostPath(installDir + "\\remove.exe");
    struct stat own {};
    struct stat file {};
    // stat follows the /proc link to the running program, and device and inode together identify a
    // file, so another spelling of the path, or a link, still matches. When there is no installed
    // remove.exe the answer is false and the process carries on as it is.
    return installed && stat("/proc/self/exe", &own) == 0 && stat(installed->c_str(), &file) == 0 &&
           own.st_dev == file.st_dev && own.st_ino == file.st_ino;
}

} // namespace

// Options are checked first, then control splits. With --unattended the chosen folder becomes the
// current directory, the removal runs there and the function returns before any QApplication
// exists, so no display is needed. Otherwise the window is shown and its buttons do the work
// inside the event loop.
int main(int argc, char** argv) {
    QCommandLineParser parser;
    const QCommandLineOption unattended(
        "unattended", "Remove without a window; what stayed is listed on standard error. Exit "
                      "status: 0 removed, 1 refused or something stayed, 2 bad usage.");
    const QCommandLineOption folder(
        "folder", "The installation folder that holds unin.ini (default: the current one).", "DIR");
    const QCommandLineOption deleteUnlogged(
        "delete-unlogged", "Delete the files in the installation folder that the installation "
                           "did not put there.");
    const QCommandLineOption keepUnlogged(
        "keep-unlogged", "Keep those files, and with them the folder (the default).");
    parser.addOptions({unattended, folder, deleteUnlogged, keepUnlogged});
    win::ParseProgramArguments(
        parser, argc, argv,
        "Removes the installation that the uninstall log unin.ini in the current directory "
        "describes. A folder is a Windows path when it starts with a drive letter and a colon, "
        "else a host path.");
    // None of the three has an effect on the window, which works in the current directory and asks
    // about leftovers itself, so they are refused rather than silently ignored.
    for (const QCommandLineOption* option : {&folder, &deleteUnlogged, &keepUnlogged})
        if (parser.isSet(*option) && !parser.isSet(unattended))
            win::RefuseUsage(parser, "--" + option->names().front() + " needs --unattended.");
    // After this check --keep-unlogged need not be looked at again: whatever is not
    // --delete-unlogged becomes Keep below.
    if (parser.isSet(deleteUnlogged) && parser.isSet(keepUnlogged))
        win::RefuseUsage(parser, "--delete-unlogged and --keep-unlogged exclude each other.");

    if (parser.isSet(unattended)) {
        win::InstallSystemPrograms();
        const std::string typed = parser.value(folder).toStdString();
        const auto installDir = parser.isSet(folder) ? win::TypedFolderToWindows(typed)
                                                     : win::GetCurrentDirectoryA(4096);
        // The script waits until it can delete the installation's remove.exe,
        // and this process waits for the script.
        if (installDir && RunsFromInstalledCopy(*installDir))
            win::RunFromCopyOfOwnProgram(argv);
        // RunUnattendedRemoval takes no path and finds the log through the current directory, so
        // the folder has to be entered before the call.
        if (!installDir || !win::SetCurrentDirectoryA(*installDir)) {
            std::cerr << "The folder " << typed << " cannot be entered.\n";
            return 1;
        }
        // The status is held while the menu is brought up to date, which happens even after a
        // refused removal. A failure on either side gives 1: a removal that returned 0 still ends
        // in 1 when the menu update reports a failure.
        const int status = uninstall::RunUnattendedRemoval(parser.isSet(deleteUnlogged)
                                                               ? uninstall::LeftoverAnswer::Delete
                                                               : uninstall::LeftoverAnswer::Keep,
                                                           std::cerr);
        // The command ends once the desktop's menu has lost the group too.
        return progman::UpdateDesktopMenuWithoutWindow(argv[0],
                                                       win::DesktopMenuScope::ChangedGroups)
                       .failures.empty()
                   ? status
                   : 1;
    }

    // This has to come before QApplication, whose constructor ends the process when it cannot
    // reach a display. The text passed on shows the usage that needs none.
    win::RequireDisplay("--unattended [--folder DIR]");
    QApplication app(argc, argv);
    QApplication::setApplicationName("remove");
    QApplication::setDesktopFileName("vantorel-remove"); // its windows' desktop entry
    win::InstallSystemPrograms();
    TMain Main;
    Main.MakeMainForm();
    Main.show();
    // This exit status comes from the event loop, not from the removal, whose messages the window
    // shows in boxes.
    return app.exec();
}
