#include "platform/options/program_options.h"

#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace win {
namespace {

// The name the program was started by, for the usage line: a command on the
// PATH may be a link with a name of its own.
QString& ProgramName() {
    static QString name;
    return name;
}

QString Usage(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    // The parser names the program by its path, or, before an application
    // object exists, not at all: the usage names it as it was started.
    const QString usage = "Usage: ";
    if (text.startsWith(usage)) {
        const qsizetype nameEnd = text.indexOf(' ', usage.size());
        text.replace(usage.size(), nameEnd - usage.size(), ProgramName());
    }
    return text;
}

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

QString SuiteVersion() {
    return QStringLiteral(VANTOREL_VERSION);
}

void ParseProgramArguments(QCommandLineParser& parser, int argc, char** argv,
                           const QString& description, int positionalLimit) {
    QStringList arguments;
    for (int at = 0; at < argc; ++at)
        arguments << QString::fromLocal8Bit(argv[at]);
    ProgramName() = arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).fileName();

    // Every program works on the root, so every usage says where it is.
    parser.setApplicationDescription(
        description +
        "\nThe root, the folder of the Windows that the programs see, is $VANTOREL_ROOT, "
        "else $XDG_DATA_HOME/vantorel (~/.local/share/vantorel).");
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version("version", "Show the version and exit.");
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments))
        RefuseUsage(parser, parser.errorText());
    if (parser.isSet(help)) {
        Print(stdout, Usage(parser));
        std::exit(0);
    }
    if (parser.isSet(version)) {
        Print(stdout, ProgramName() + ' ' + SuiteVersion() + '\n');
        std::exit(0);
    }
    if (parser.positionalArguments().size() > positionalLimit)
        RefuseUsage(parser, "Unexpected argument '" + parser.positionalArguments().back() + "'.");
}

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void RequireDisplay(const QString& withoutDesktop) {
    if (HasDisplay())
        return;
    QString text = ProgramName() + ": needs a desktop to show its window, and neither DISPLAY nor "
                                   "WAYLAND_DISPLAY is set.";
    if (!withoutDesktop.isEmpty())
        text += " Without a desktop: " + ProgramName() + ' ' + withoutDesktop;
    Print(stderr, text + '\n');
    std::exit(1);
}

void RefuseUsage(const QCommandLineParser& parser, const QString& reason) {
    Print(stderr, ProgramName() + ": " + reason + "\n\n" + Usage(parser));
    std::exit(2);
}

} // namespace win
