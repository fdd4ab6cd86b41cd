// The launcher: a catalogue of DOS and Windows programs, kept in games.ini in
// the Windows directory, from which the user starts them.

#include "launcher/windows/launcher_windows.h"
#include "platform/processes.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("launcher");
    win::InstallSystemPrograms();

    LauncherWindows windows;
    windows.main.MakeMainForm();
    windows.main.show();
    return QApplication::exec();
}
