// The installer: installs a product from the setup.ini of the directory it is
// started in.

#include "installer/windows/installer_windows.h"
#include "platform/processes.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("installer");
    win::InstallSystemPrograms();

    InstallerWindows windows;
    windows.main.MakeMainForm();
    windows.main.show();
    return QApplication::exec();
}
