// The installer: installs a product from the setup.ini of the directory it is
// started in, in its window or, with --unattended, from a shell.

#include "installer/logic/script_argument.h"
#include "installer/logic/unattended_install.h"
#include "installer/windows/installer_windows.h"
#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/options/program_options.h"
#include "platform/processes.h"
#include "platform/progman/desktop_menu_update.h"

#include <QApplication>
#include <QCommandLineParser>
#include <iostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The width of the terminal that standard error writes to; 0 when it is
// none, and the run then draws no progress.
int ErrorTerminalColumns() {
    if (!isatty(STDERR_FILENO))
        return 0;
    winsize size{};
    // A terminal whose size cannot be read, or that reports no columns, counts as 80 wide, because
    // 0 would tell the run that there is no terminal.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return 80;
    return size.ws_col;
}

// Keeps an option that was not given apart from one given with an empty value: only the first
// yields nullopt, for which the install run uses its default.
std::optional<std::string> Value(const QCommandLineParser& parser,
                                 const QCommandLineOption& option) {
    if (!parser.isSet(option))
        return std::nullopt;
    return parser.value(option).toStdString();
}

} // namespace

// Usage is settled first, for both ways of running. The unattended branch then returns before a
// QApplication exists, so it needs no display; the rest is the windowed run.
int main(int argc, char** argv) {
    QCommandLineParser parser;
    const QCommandLineOption unattended(
        "unattended", "Install without a window; messages go to standard error. Exit status: 0 "
                      "installed, 1 refused or failed, 2 bad usage.");
    const QCommandLineOption source(
        "source", "The folder that holds setup.ini (default: the current one).", "DIR");
    const QCommandLineOption destination(
        "dest", "The destination folder (default: the one the setup script names).", "DIR");
    const QCommandLineOption group(
        "group", "The Start Menu folder (default: the one the setup script names).", "NAME");
    const QCommandLineOption log("log", "Append a line per file copied and per group item to FILE.",
                                 "FILE");
    parser.addOptions({unattended, source, destination, group, log});
    // A file manager opening a setup.ini hands over its path.
    parser.addPositionalArgument(
        "setup.ini",
        "A setup script, a file named setup.ini in any letter case, or the folder "
        "that holds one: that folder is the source. Anything else is refused.",
        "[setup.ini|FOLDER]");
    win::ParseProgramArguments(
        parser, argc, argv,
        "Installs the product whose setup script setup.ini lies in the current directory. A "
        "folder is a Windows path when it starts with a drive letter and a colon, else a host "
        "path. A script out of the installer's form is refused before anything is written, "
        "naming its line at fault (lines count from 0), and so is an install that would write "
        "into its source folder.",
        1);
    // These four are refused in a windowed run, while the positional setup script works in both.
    for (const QCommandLineOption* option : {&source, &destination, &group, &log})
        if (parser.isSet(*option) && !parser.isSet(unattended))
            win::RefuseUsage(parser, "--" + option->names().front() + " needs --unattended.");

    std::optional<std::string> sourceFolder = Value(parser, source);
    if (!parser.positionalArguments().isEmpty()) {
        if (sourceFolder)
            win::RefuseUsage(parser, "--source and a setup script exclude each other.");
        const QString typed = parser.positionalArguments().front();
        // A non-empty refusal is the reason the argument was turned down, and it completes a
        // sentence that begins with the text as typed. The folder is used only when there is no
        // refusal.
        const ScriptArgument script = ReadScriptArgument(typed.toStdString());
        if (!script.refusal.empty())
            win::RefuseUsage(parser, typed + ' ' + QString::fromStdString(script.refusal) + '.');
        // The script's folder is in the ANSI code page, whereas --source arrives as UTF-8;
        // converting it here lets both modes treat sourceFolder alike.
        sourceFolder = win::AnsiToUtf8(script.folder);
    }

    if (parser.isSet(unattended)) {
        win::InstallSystemPrograms();
        UnattendedInstall options{sourceFolder, Value(parser, destination), {}, {}};
        // The group is the one option converted to the ANSI code page, as UnattendedInstall
        // expects Windows-1252 there. The folders stay as typed.
        if (const auto name = Value(parser, group))
            options.group = win::Utf8ToAnsi(*name);
        if (const auto file = Value(parser, log))
            options.log = std::filesystem::path(*file);
        // The status is held back because the menu update runs whatever the install returned. A
        // failure in that update turns 0 into 1, and a failed install stays at 1 either way.
        const int status = RunUnattendedInstall(options, std::cerr, ErrorTerminalColumns());
        // The command ends once the new group is in the desktop's menu too.
        return progman::UpdateDesktopMenuWithoutWindow(argv[0],
                                                       win::DesktopMenuScope::ChangedGroups)
                       .failures.empty()
                   ? status
                   : 1;
    }

    // The window's start-up takes the current directory as the source.
    if (sourceFolder) {
        // Tmain::FormActivate reads the current directory and loads the script from it, so the
        // change has to come before the window is shown. A folder that has no Windows form, or
        // that cannot be entered, ends the program with 1.
        const auto folder = win::TypedFolderToWindows(*sourceFolder);
        if (!folder || !win::SetCurrentDirectoryA(*folder)) {
            std::cerr << "The folder " << *sourceFolder << " cannot be entered.\n";
            return 1;
        }
    }
    // Has to precede QApplication, whose constructor aborts the process when it can reach no
    // display.
    win::RequireDisplay("--unattended [--source DIR] [--dest DIR] [--group NAME]");
    QApplication app(argc, argv);
    QApplication::setApplicationName("installer");
    QApplication::setDesktopFileName("vantorel-installer"); // its windows' desktop entry
    win::InstallSystemPrograms();

    // Declared after app, so the windows are destroyed before it; widgets must not outlive the
    // QApplication.
    InstallerWindows windows;
    windows.main.MakeMainForm();
    windows.main.show();
    return QApplication::exec();
}
