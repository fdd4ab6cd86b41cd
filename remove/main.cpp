// The uninstaller: removes an installation that its log in the current
// directory describes.

#include "platform/processes.h"
#include "remove/windows/main_form.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("remove");
    win::InstallSystemPrograms();
    TMain Main;
    Main.MakeMainForm();
    Main.show();
    return app.exec();
}
