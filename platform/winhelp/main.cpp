// Help engine stand-in: serves DDE service and topic "WINHELP" and shows
// each help file asked for in a window of its own (see platform/help.h).
// Given a help file, it shows that file: in the engine already serving the
// root when there is one (it then ends), else in its own windows. A second
// copy without a file finds the service taken and ends at once. It ends
// when its last window is closed, or when its root directory is removed.

#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "platform/options/program_options.h"
#include "platform/ui/handlers.h"
#include "platform/winhelp/help_engine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

// The help file named on the command line, as a full Windows path; nullopt
// when the argument is the topic a DDE client names, or none is given.
std::optional<std::string> HelpFileArgument(const QCommandLineParser& parser) {
    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty() || arguments.front().compare("WINHELP", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const std::string typed = arguments.front().toStdString();
    const auto path = win::TypedFolderToWindows(typed);
    const auto full = path ? win::GetFullPathNameA(*path) : std::nullopt;
    if (!full) {
        std::cerr << program_invocation_short_name << ": The file " << typed
                  << " lies on no drive of the root.\n";
        std::exit(1);
    }
    return full;
}

} // namespace

int main(int argc, char** argv) {
    QCommandLineParser parser;
    parser.addPositionalArgument("file",
                                 "The help file to show: a Windows path when it starts with a "
                                 "drive letter and a colon, else a host path. (A DDE client that "
                                 "starts the engine names its topic, WINHELP, here instead.)",
                                 "[file]");
    win::ParseProgramArguments(parser, argc, argv,
                               "The help engine: serves the DDE service WINHELP and shows the help "
                               "files asked for.",
                               1);
    win::RequireDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName("winhelp");
    QApplication::setDesktopFileName("vantorel-help"); // its windows' desktop entry

    std::unique_ptr<HelpEngine> engine;
    std::filesystem::path root;
    bool started = false;
    win::RunHandler([&] {
        root = win::RootDirectory();
        engine = HelpEngine::Start();
        started = true;
    });
    if (!started)
        return 1; // no service could be set up
    // The file is asked for as any program asks: from this engine, or from
    // the one already serving the root.
    if (const auto helpFile = HelpFileArgument(parser);
        helpFile && !win::WinHelpA(nullptr, *helpFile, win::HELP_CONTENTS)) {
        std::cerr << program_invocation_short_name << ": Cannot open file "
                  << win::AnsiToUtf8(*helpFile) << ".\n";
        return 1;
    }
    if (!engine)
        return 0; // another copy serves

    QTimer rootWatch;
    QObject::connect(&rootWatch, &QTimer::timeout, [&] {
        std::error_code error;
        if (!std::filesystem::exists(root, error))
            QApplication::quit();
    });
    rootWatch.start(500);
    return QApplication::exec();
}
