// Help engine stand-in: serves DDE service and topic "WINHELP" and shows
// each help file asked for in a window of its own (see platform/help.h).
// A second copy finds the service taken and ends at once. It ends when its
// last window is closed, or when its root directory is removed.

#include "platform/dde_server.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "platform/options/program_options.h"
#include "platform/ui/handlers.h"
#include "platform/winhelp/help_windows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QTimer>
#include <filesystem>

int main(int argc, char** argv) {
    QCommandLineParser parser;
    // A DDE client that starts it names the topic after the program.
    parser.addPositionalArgument("topic",
                                 "The conversation's topic, as a DDE client that starts "
                                 "it names it; WINHELP is the only one served.",
                                 "[topic]");
    win::ParseProgramArguments(parser, argc, argv,
                               "The help engine: serves the DDE service WINHELP and shows the help "
                               "files asked for.",
                               1);
    QApplication app(argc, argv);
    QApplication::setApplicationName("winhelp");
    QApplication::setDesktopFileName("vantorel-help"); // its windows' desktop entry

    HelpWindows windows;
    std::unique_ptr<win::DdeServer> server;
    std::filesystem::path root;
    bool started = false;
    win::RunHandler([&] {
        root = win::RootDirectory();
        server = win::DdeServer::Start("WINHELP", "WINHELP", [&](const std::string& text) {
            // A request that is not one is ignored.
            if (const auto request = win::ParseHelpRequest(text))
                win::RunHandler([&] { windows.Handle(*request); });
        });
        started = true;
    });
    if (!started || !server)
        return started ? 0 : 1; // another copy serves, or no service could be set up

    QSocketNotifier conversations(server->WaitFd(), QSocketNotifier::Read);
    QObject::connect(&conversations, &QSocketNotifier::activated,
                     [&] { win::RunHandler([&] { server->ProcessEvents(0); }); });

    QTimer rootWatch;
    QObject::connect(&rootWatch, &QTimer::timeout, [&] {
        std::error_code error;
        if (!std::filesystem::exists(root, error))
            QApplication::quit();
    });
    rootWatch.start(500);
    return QApplication::exec();
}
