// The launcher: a catalogue of DOS and Windows programs, kept in games.ini in
// the Windows directory, from which the user starts them; in its window or,
// with a catalogue command, from a shell.

#include "launcher/logic/catalogue_commands.h"
#include "launcher/logic/catalogue_lock.h"
#include "launcher/logic/program_import.h"
#include "launcher/windows/launcher_windows.h"
#include "platform/options/program_options.h"
#include "platform/processes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdlib>
#include <iostream>

namespace {

// The options of the catalogue commands, each one line of the usage.
struct CommandOptions {
    // An option with a value name, such as TEXT, takes an argument; one without is a plain switch.
    QCommandLineOption list{"list", "List every entry: kind, name, RUN file, SETUP file, "
                                    "separated by tabs, in the catalogue's order."};
    QCommandLineOption json{"json", "With --list: a JSON array of objects instead."};
    QCommandLineOption run{"run", "Run the entry that typing TEXT into the search box selects.",
                           "TEXT"};
    QCommandLineOption setup{"setup", "Start the setup program of the entry TEXT selects.", "TEXT"};
    QCommandLineOption add{"add", "Add an entry named NAME (needs --run-file).", "NAME"};
    QCommandLineOption runFile{"run-file", "With --add: the command line that runs the program.",
                               "CMD"};
    QCommandLineOption setupFile{
        "setup-file", "With --add: the command line of its setup program (default: none).", "CMD"};
    QCommandLineOption windows{"windows", "With --add or --delete: a Windows program."};
    // Named remove because delete is a C++ keyword.
    QCommandLineOption remove{"delete",
                              "Delete the DOS (or, with --windows, Windows) entry "
                              "named exactly NAME.",
                              "NAME"};
    QCommandLineOption all{"all", "With --delete: delete every entry of that name."};
    QCommandLineOption index{"index", "With --delete: delete the Nth entry of that name.", "N"};
    QCommandLineOption exportCsv{"export-csv", "Write the catalogue to FILE as CSV (UTF-8).",
                                 "FILE"};
    QCommandLineOption importCsv{"import-csv",
                                 "Add the entries of the CSV FILE, skipping those "
                                 "already in the catalogue.",
                                 "FILE"};
    QCommandLineOption import{"import",
                              "Add an entry for every folder of DOS or Windows programs in FOLDER "
                              "and below it (the rules are in the README).",
                              "FOLDER"};
    QCommandLineOption dryRun{"dry-run", "With --import: print the entries, write nothing."};

    // An option left out of this list is unknown to the parser. The members stay in use
    // afterwards, since isSet and value look an option up by its names.
    void AddTo(QCommandLineParser& parser) const {
        parser.addOptions({list, json, run, setup, add, runFile, setupFile, windows, remove, all,
                           index, exportCsv, importCsv, import, dryRun});
    }
};

// The one command the options ask for, or none for the window. More than
// one, or an option without its command, is bad usage.
const QCommandLineOption* ChosenCommand(const QCommandLineParser& parser,
                                        const CommandOptions& options) {
    // The result points into options, which must therefore outlive it, and RunCommand recognises
    // the command by that address.
    const QCommandLineOption* chosen = nullptr;
    for (const QCommandLineOption* command :
         {&options.list, &options.run, &options.setup, &options.add, &options.remove,
          &options.exportCsv, &options.importCsv, &options.import}) {
        if (!parser.isSet(*command))
            continue;
        // The list above sets the order of the names in the message: --add with --run is reported
        // as --run and --add, whichever was typed first.
        if (chosen)
            win::RefuseUsage(parser, "--" + chosen->names().front() + " and --" +
                                         command->names().front() + " exclude each other.");
        chosen = command;
    }
    // Refuses an option that is set while the chosen command is not among those it belongs to.
    // Without a command chosen is null and matches none of them, so --json alone is refused too.
    const auto needs = [&](const QCommandLineOption& option,
                           std::initializer_list<const QCommandLineOption*> commands,
                           const QString& text) {
        if (parser.isSet(option) && std::ranges::find(commands, chosen) == commands.end())
            win::RefuseUsage(parser, "--" + option.names().front() + " needs " + text + '.');
    };
    needs(options.json, {&options.list}, "--list");
    needs(options.runFile, {&options.add}, "--add");
    needs(options.setupFile, {&options.add}, "--add");
    needs(options.windows, {&options.add, &options.remove}, "--add or --delete");
    needs(options.all, {&options.remove}, "--delete");
    needs(options.index, {&options.remove}, "--delete");
    needs(options.dryRun, {&options.import}, "--import");
    // The check above refuses --run-file without --add; this one refuses --add without --run-file.
    if (chosen == &options.add && !parser.isSet(options.runFile))
        win::RefuseUsage(parser, "--add needs --run-file.");
    if (parser.isSet(options.all) && parser.isSet(options.index))
        win::RefuseUsage(parser, "--all and --index exclude each other.");
    return chosen;
}

// The value as UTF-8. An option given more than once counts with its last value, so --add A --add
// B names the entry B; one that was not given has an empty value.
std::string Value(const QCommandLineParser& parser, const QCommandLineOption& option) {
    return parser.value(option).toStdString();
}

// A DOS program started without a display runs in DOSBox without a window.
void StartEnginesHeadlessWithoutDisplay() {
    // Either variable alone is enough to count as a display. The final 0 keeps an SDL_VIDEODRIVER
    // that is already set.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
}

// Runs one catalogue command and gives the exit status for main. The command must be a member of
// options itself, since the branches compare addresses and a copy would match none of them.
int RunCommand(const QCommandLineParser& parser, const CommandOptions& options,
               const QCommandLineOption& command) {
    // This has to come before the first output on the streams. From here on std::cout and C stdio
    // buffer separately, so mixing the two could put output out of order.
    std::ios::sync_with_stdio(false);
    if (&command == &options.list)
        return ListCatalogue(parser.isSet(options.json) ? ListForm::Json : ListForm::Table,
                             std::cout, std::cerr);
    if (&command == &options.run || &command == &options.setup) {
        win::InstallSystemPrograms();
        // Done before the start, because a program inherits the environment as it stands when it
        // is started.
        StartEnginesHeadlessWithoutDisplay();
        return StartFoundEntry(&command == &options.run ? StartAction::Run : StartAction::Setup,
                               Value(parser, command), std::cout, std::cerr);
    }
    // ChosenCommand has already checked that --run-file is there. Without --setup-file the entry
    // gets the exact text "none", for which SetupStartOf makes no start.
    if (&command == &options.add)
        return AddCatalogueEntry({.name = Value(parser, options.add),
                                  .run = Value(parser, options.runFile),
                                  .setup = parser.isSet(options.setupFile)
                                               ? Value(parser, options.setupFile)
                                               : std::string("none"),
                                  .windowsProgram = parser.isSet(options.windows)},
                                 std::cout, std::cerr);
    if (&command == &options.remove) {
        DeleteRequest request{.name = Value(parser, options.remove),
                              .windows = parser.isSet(options.windows),
                              .all = parser.isSet(options.all),
                              .index = std::nullopt};
        // Without --index the request keeps nullopt, so that a missing number stays distinct from
        // a given one.
        if (parser.isSet(options.index)) {
            bool number = false;
            const qulonglong index = parser.value(options.index).toULongLong(&number);
            // toULongLong clears number for text such as "two" and for values beyond 64 bits. The
            // assignment below relies on RefuseUsage not returning; otherwise index 0 would go
            // through.
            if (!number || index == 0)
                win::RefuseUsage(parser, "--index needs a number from 1 on.");
            request.index = index;
        }
        return DeleteCatalogueEntries(request, std::cout, std::cerr);
    }
    if (&command == &options.import)
        return RunImportCommand(
            {.folder = Value(parser, options.import), .dryRun = parser.isSet(options.dryRun)},
            std::cout, std::cerr);
    if (&command == &options.exportCsv)
        return ExportCatalogueCsv(Value(parser, options.exportCsv), std::cout, std::cerr);
    if (&command == &options.importCsv)
        return ImportCatalogueCsv(Value(parser, options.importCsv), std::cout, std::cerr);
    // Each command in ChosenCommand's list has its branch above. One added to that list without a
    // branch here would end as bad usage.
    return kCommandBadUsage;
}

} // namespace

// A catalogue command runs and returns before the window's lock is taken and the QApplication is
// made; only a start without a command goes on to the window.
int main(int argc, char** argv) {
    QCommandLineParser parser;
    const CommandOptions options;
    options.AddTo(parser);
    win::ParseProgramArguments(
        parser, argc, argv,
        "The Tessaline 95: a catalogue of DOS and Windows programs, kept in games.ini in the "
        "Windows directory, from which they are started. Without options it opens its window. "
        "Exit status of a command: 0 done, 1 refused or failed, 2 bad usage, 3 the catalogue is "
        "in use by a launcher window.");
    if (const QCommandLineOption* command = ChosenCommand(parser, options))
        return RunCommand(parser, options, *command);

    // The window saves the catalogue at exit: no command may change it
    // meanwhile.
    CatalogueLock lock;
    // Failing to get the lock does not stop the launcher: it warns and opens the window all the
    // same. The lock is declared before the application and the windows, so it is destroyed after
    // both.
    if (lock.HoldForWindow() != CatalogueLock::Outcome::Held)
        std::cerr << "launcher: " << lock.Failure() << "; commands may change the catalogue "
                  << "while the window runs.\n";

    // Qt needs the application object before the first widget. LauncherWindows holds its windows
    // as members, so it has to be built after this line, and it is destroyed before app.
    QApplication app(argc, argv);
    QApplication::setApplicationName("launcher");
    win::InstallSystemPrograms();

    LauncherWindows windows;
    windows.main.MakeMainForm();
    windows.main.show();
    return QApplication::exec();
}
