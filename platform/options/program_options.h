#pragma once
// The programs' command lines: GNU-style long options read by
// QCommandLineParser, with --help and --version on every program. The
// arguments are read before any application object exists, so that --help
// and --version need no display.

#include <QCommandLineParser>
#include <QString>

namespace win {

// The suite's version, one for every program, as the build gives it.
QString SuiteVersion();

// Reads the program's arguments with the options and positional arguments
// the parser was given, plus --help and --version. --help prints the usage
// (one line per option) to standard output and --version the program's name
// and the suite's version; both then end the program with status 0. An
// unknown option, an option without its value, or more than
// positionalLimit arguments besides the options, prints the reason and the
// usage to standard error and ends the program with status 2.
void ParseProgramArguments(QCommandLineParser& parser, int argc, char** argv,
                           const QString& description, int positionalLimit = 0);

// True when the program can show windows: a desktop is named (DISPLAY,
// WAYLAND_DISPLAY), or Qt's platform is chosen outright (QT_QPA_PLATFORM, as
// the tests choose their offscreen one).
bool HasDisplay();

// For a program that is about to open its window: without a display, says
// that the program needs a desktop and, when there is one, which form of it
// works without (withoutDesktop, the options after the program's name), and
// ends the program with status 1. Qt itself would abort.
void RequireDisplay(const QString& withoutDesktop = {});

// Ends the program with status 2 after printing the reason and the usage to
// standard error: for a combination of options the parser cannot refuse by
// itself.
[[noreturn]] void RefuseUsage(const QCommandLineParser& parser, const QString& reason);

} // namespace win
