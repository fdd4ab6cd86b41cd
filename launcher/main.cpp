// The launcher: a catalogue of DOS and Windows programs, kept in games.ini in
// the Windows directory, from which the user starts them.

#include "launcher/windows/launcher_windows.h"
#include "platform/options/program_options.h"
#include "platform/processes.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv) {
    QCommandLineParser parser;
    win::ParseProgramArguments(parser, argc, argv,
                               "The Tessaline 95: a catalogue of DOS and Windows programs, kept in "
                               "games.ini in the Windows directory, from which they are started.");
    QApplication app(argc, argv);
    QApplication::setApplicationName("launcher");
    win::InstallSystemPrograms();

    LauncherWindows windows;
    windows.main.MakeMainForm();
    windows.main.show();
    return QApplication::exec();
}
