// Program Manager stand-in: serves DDE service and topic "PROGMAN", carries
// out the command language on the Start Menu folders and shows the groups as
// group windows of icons, remembering their places in progman.ini under the root.
// A second copy finds the service taken and ends at once. It ends by itself
// when its root directory is removed.

#include "platform/dde_server.h"
#include "platform/drives.h"
#include "platform/processes.h"
#include "platform/progman/progman_window.h"
#include "platform/progman/program_groups.h"
#include "platform/ui/handlers.h"
#include "platform/ui/show_as_started.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <filesystem>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("progman");

    std::unique_ptr<win::DdeServer> server;
    std::filesystem::path root;
    std::filesystem::path programsFolder;
    progman::ProgramGroups groups;
    ProgmanWindow* window = nullptr;
    bool started = false;
    win::RunHandler([&] {
        root = win::RootDirectory();
        programsFolder =
            win::ToHostPath(progman::ProgramsFolder()).value_or(std::filesystem::path());
        win::InstallSystemPrograms();
        server = win::DdeServer::Start("PROGMAN", "PROGMAN", [&](const std::string& text) {
            win::RunHandler([&] { groups.RunTransaction(text); });
            window->Refresh();
        });
        started = true;
    });
    if (!started || !server)
        return started ? 0 : 1; // another copy serves, or no service could be set up

    ProgmanWindow mainWindow(programsFolder, root / "progman.ini");
    window = &mainWindow;
    groups.SetShowHandler([&](const std::string& group, int showCommand) {
        mainWindow.ShowGroup(group, showCommand);
    });
    QSocketNotifier conversations(server->WaitFd(), QSocketNotifier::Read);
    // A failure while serving is shown and the service goes on.
    win::ConnectHandler(&conversations, &QSocketNotifier::activated, &conversations,
                        [&] { server->ProcessEvents(0); });

    // Follows the Start Menu on disk, and leaves when the root has gone.
    QTimer rescan;
    QObject::connect(&rescan, &QTimer::timeout, [&] {
        std::error_code error;
        if (!std::filesystem::exists(root, error))
            QApplication::quit();
        else
            mainWindow.Refresh();
    });
    rescan.start(500);

    // Started by a DDE client, it comes up minimised and leaves the focus
    // where it was.
    win::ShowAsStarted(mainWindow);
    return QApplication::exec();
}
