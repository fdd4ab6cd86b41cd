// Program Manager stand-in: serves DDE service and topic "PROGMAN", carries
// out the command language on the Start Menu folders and shows the groups as
// group windows of icons, remembering their places in progman.ini under the root.
// A second copy finds the service taken and ends at once. It ends by itself
// when its root directory is removed. It keeps the host desktop's menu in
// step with the groups.
//
// With --start-item it only starts one item, as a click on it does, and
// ends: the desktop's menu entries start the items that way.
//
// Started without a display (for an unattended install on a machine without
// a desktop), it runs without a window, serves the conversations and ends
// once none has come for a while.

#include "platform/ansi.h"
#include "platform/dde_server.h"
#include "platform/drives.h"
#include "platform/options/program_options.h"
#include "platform/processes.h"
#include "platform/progman/desktop_menu_worker.h"
#include "platform/progman/progman_window.h"
#include "platform/progman/program_groups.h"
#include "platform/progman/start_item.h"
#include "platform/ui/handlers.h"
#include "platform/ui/show_as_started.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <optional>

int main(int argc, char** argv) {
    QCommandLineParser options;
    const QCommandLineOption rootOption("root", "Work on the root <folder>.", "folder");
    const QCommandLineOption startOption(
        "start-item",
        "Start the item <item> of the group <group> as a click on it does, then end.");
    options.addOption(rootOption);
    options.addOption(startOption);
    // A DDE client that starts it names its topic as the one argument.
    options.addPositionalArgument("group", "With --start-item: the group's folder name.",
                                  "[group]");
    options.addPositionalArgument("item", "With --start-item: the item's name.", "[item]");
    win::ParseProgramArguments(options, argc, argv,
                               "Program Manager of the stand-in root: serves the DDE service "
                               "PROGMAN and shows the Start Menu folders as group windows.",
                               2);
    const bool headless = !win::HasDisplay();
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("progman");
    QApplication::setDesktopFileName("vantorel-progman"); // its windows' desktop entry
    // No one could close a box: a failure is said and the program goes on
    // (or, starting an item, ends).
    if (headless)
        win::ShowFailuresOnStandardError();

    if (options.isSet(rootOption))
        setenv("VANTOREL_ROOT", options.value(rootOption).toStdString().c_str(), 1);
    if (options.isSet(startOption)) {
        const QStringList names = options.positionalArguments();
        if (names.size() != 2)
            win::RefuseUsage(options, "--start-item needs a group and an item.");
        bool itemStarted = false;
        win::RunHandler([&] {
            progman::StartItem(win::Utf8ToAnsi(names[0].toStdString()),
                               win::Utf8ToAnsi(names[1].toStdString()));
            itemStarted = true;
        });
        return itemStarted ? 0 : 1;
    }

    std::unique_ptr<win::DdeServer> server;
    std::filesystem::path root;
    std::filesystem::path programsFolder;
    progman::ProgramGroups groups;
    ProgmanWindow* window = nullptr;
    bool started = false;
    // The desktop's menu follows the groups, in the background: once the
    // window is up, after each transaction and with each look at the disk.
    std::optional<progman::DesktopMenuWorker> menu;
    const auto updateDesktopMenu = [&] {
        if (menu)
            menu->Request();
    };
    win::RunHandler([&] {
        root = win::RootDirectory();
        programsFolder =
            win::ToHostPath(progman::ProgramsFolder()).value_or(std::filesystem::path());
        win::InstallSystemPrograms();
        server = win::DdeServer::Start("PROGMAN", "PROGMAN", [&](const std::string& text) {
            // A box shown from here would run its event loop inside the
            // server's handler.
            win::RunHandlerShowingFailureLater([&] { groups.RunTransaction(text); });
            window->Refresh();
            updateDesktopMenu();
        });
        started = true;
    });
    if (!started || !server)
        return started ? 0 : 1; // another copy serves, or no service could be set up

    menu.emplace();

    ProgmanWindow mainWindow(programsFolder, root / "progman.ini");
    window = &mainWindow;
    groups.SetShowHandler([&](const std::string& group, int showCommand) {
        mainWindow.ShowGroup(group, showCommand);
    });
    // Without a display no one sees the groups: it stays only while
    // conversations come.
    QTimer idle;
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, &QApplication::quit);
    constexpr int kHeadlessIdleMs = 10000;
    if (headless)
        idle.start(kHeadlessIdleMs);

    QSocketNotifier conversations(server->WaitFd(), QSocketNotifier::Read);
    // A failure while serving is shown and the service goes on.
    win::ConnectHandler(&conversations, &QSocketNotifier::activated, &conversations, [&] {
        if (headless)
            idle.start(kHeadlessIdleMs);
        server->ProcessEvents(0);
    });

    // Follows the Start Menu on disk, and leaves when the root has gone.
    QTimer rescan;
    QObject::connect(&rescan, &QTimer::timeout, [&] {
        std::error_code error;
        if (!std::filesystem::exists(root, error))
            QApplication::quit();
        else {
            mainWindow.Refresh();
            updateDesktopMenu();
        }
    });
    rescan.start(500);

    // Started by a DDE client, it comes up minimised and leaves the focus
    // where it was.
    win::ShowAsStarted(mainWindow);
    QTimer::singleShot(0, updateDesktopMenu);
    return QApplication::exec();
}
