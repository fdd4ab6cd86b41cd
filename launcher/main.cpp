// The launcher: a catalogue of DOS and Windows programs, kept in games.ini in
// the Windows directory, from which the user starts them; in its window or,
// with a catalogue command, from a shell.

#include "launcher/logic/catalogue_commands.h"
#include "launcher/logic/catalogue_lock.h"
#include "launcher/logic/drive_commands.h"
#include "launcher/logic/program_import.h"
#include "launcher/windows/launcher_windows.h"
#include "launcher/windows/window_service.h"
#include "platform/options/program_options.h"
#include "platform/processes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The options of the catalogue commands, each one line of the usage.
struct CommandOptions {
    // An option built with a value name as its last argument (NAME, CMD, N) takes a value from the
    // command line. One without it is a plain flag, of which the code asks no more than whether it
    // is set.
    QCommandLineOption list{"list",
                            "List every entry: kind (DOS or Windows), name, RUN file, SETUP "
                            "file, separated by tabs, in the catalogue's order. A tab, a line "
                            "break or a % in a text is written as %09, %0A, %0D or %25."};
    QCommandLineOption json{"json", "With --list: a JSON array of objects instead."};
    QCommandLineOption run{"run",
                           "Run the entry named NAME (letter case aside); of several so named, "
                           "--dos, --windows or --index N chooses. With --search, NAME is typed "
                           "into the search box instead.",
                           "NAME"};
    QCommandLineOption setup{
        "setup", "Start the setup program of the entry named NAME; chosen as with --run.", "NAME"};
    QCommandLineOption record{
        "record", "With --setup: record what the setup program writes on the drives until it "
                  "and everything it started have ended, print the summary and keep the record "
                  "as an uninstall log (unin.ini) in the folder of its files. Exit status 1 when "
                  "the setup failed; its record is kept for --undo-setup."};
    QCommandLineOption undoSetup{"undo-setup",
                                 "Undo the latest recorded setup of the entry named NAME: what "
                                 "it added goes, what it changed or deleted comes back "
                                 "(remove --unattended on its record).",
                                 "NAME"};
    // This is a flag and holds no text itself: the search text arrives as the value of --run or
    // --setup. SearchFlagFirst makes the order that a user types fit this.
    QCommandLineOption search{"search",
                              "With --run or --setup: start the entry that typing the text into "
                              "the search box selects, as the window finds it (--run --search "
                              "TEXT)."};
    QCommandLineOption find{"find",
                            "Print the entry that typing TEXT into the search box selects, as a "
                            "line of --list; start nothing.",
                            "TEXT"};
    QCommandLineOption add{"add", "Add an entry named NAME (needs --run-file).", "NAME"};
    QCommandLineOption runFile{"run-file", "With --add: the command line that runs the program.",
                               "CMD"};
    QCommandLineOption setupFile{
        "setup-file", "With --add: the command line of its setup program (default: none).", "CMD"};
    QCommandLineOption windows{"windows",
                               "With --add, --delete, --run or --setup: a Windows program."};
    QCommandLineOption dos{"dos",
                           "With --add, --delete, --run, --setup or --settings: a DOS program "
                           "(the default of --add and --delete)."};
    QCommandLineOption remove{"delete",
                              "Delete the DOS (or, with --windows, Windows) entry "
                              "named exactly NAME.",
                              "NAME"};
    QCommandLineOption all{"all", "With --delete: delete every entry of that name."};
    QCommandLineOption index{"index",
                             "With --delete, --run, --setup or --settings: the Nth entry of that "
                             "name, from 1, in the order in which the refusal lists them.",
                             "N"};
    QCommandLineOption exportCsv{"export-csv",
                                 "Write the catalogue to FILE as CSV (UTF-8); never onto the "
                                 "catalogue itself.",
                                 "FILE"};
    QCommandLineOption importCsv{"import-csv",
                                 "Add the entries of the CSV FILE, skipping those "
                                 "already in the catalogue; names as --list writes them.",
                                 "FILE"};
    QCommandLineOption import{"import",
                              "Add an entry for every folder of DOS or Windows programs in FOLDER "
                              "and below it (the rules are in the README); texts are written as "
                              "by --list.",
                              "FOLDER"};
    QCommandLineOption dryRun{"dry-run", "With --import: print the entries, write nothing."};
    // Just the letter is the value of this option. The folder or the images after it reach the
    // program as positional arguments, which ChosenCommand therefore lets through for this
    // command.
    QCommandLineOption mapDrive{
        "map-drive",
        "Map drive LETTER of the Windows that programs see to the folder or the disc images "
        "given after it (--map-drive D game.iso, --map-drive D disc1.cue disc2.cue): CD images "
        "(.iso, .cue with its .bin) or FLOPPY images (.img, .ima, .vfd), a set of discs of one "
        "program in their order. C: cannot be mapped; an image that cannot be read is refused.",
        "LETTER"};
    QCommandLineOption discInDrive{"disc-in-drive",
                                   "With --map-drive: the Nth image (from 1) is in the drive at "
                                   "start (default: the first).",
                                   "N"};
    QCommandLineOption unmapDrive{"unmap-drive", "Take drive LETTER's mapping away (not C:).",
                                  "LETTER"};
    // NAME is the value, and each KEY=VALUE after it is a positional argument, as with the images
    // of --map-drive. With none given there are no changes to make, which ChosenCommand accepts.
    QCommandLineOption settings{"settings",
                                "Show the DOS entry NAME's own DOSBox settings and disc set "
                                "(chosen as with --run), or change them: --settings NAME "
                                "memsize=8 cpu.cycles=max D:image=disc1.iso D:image=disc2.iso; "
                                "KEY= removes one, discs= the disc set.",
                                "NAME"};

    // The parser looks options up by name, so a member left out of this list would be refused as
    // unknown on the command line, and isSet would report it as not set.
    void AddTo(QCommandLineParser& parser) const {
        parser.addOptions({list,   json,   run,      setup,       record,     undoSetup,
                           search, find,   add,      runFile,     setupFile,  windows,
                           dos,    remove, all,      index,       exportCsv,  importCsv,
                           import, dryRun, mapDrive, discInDrive, unmapDrive, settings});
    }
};

// The one command the options ask for, or none for the window. More than
// one, or an option without its command, is bad usage.
const QCommandLineOption* ChosenCommand(const QCommandLineParser& parser,
                                        const CommandOptions& options) {
    // The result points at a member of the caller's options, and RunCommand recognises the command
    // by that address. Both must therefore be given the same CommandOptions object, which has to
    // outlive the pointer.
    const QCommandLineOption* chosen = nullptr;
    // An option counts as a command by standing in this list. One that is missing here leaves
    // chosen null, so main would go on to open the window. Each one listed also needs its branch
    // in RunCommand.
    for (const QCommandLineOption* command :
         {&options.list, &options.run, &options.setup, &options.undoSetup, &options.find,
          &options.add, &options.remove, &options.exportCsv, &options.importCsv, &options.import,
          &options.mapDrive, &options.unmapDrive, &options.settings}) {
        if (!parser.isSet(*command))
            continue;
        // The code here and below goes on as if the refusal had not returned: chosen would simply
        // be replaced by the later command. The checks therefore depend on RefuseUsage ending the
        // program.
        if (chosen)
            win::RefuseUsage(parser, "--" + chosen->names().front() + " and --" +
                                         command->names().front() + " exclude each other.");
        chosen = command;
    }
    // Refuses an option that is set while the chosen command is not among those it belongs to.
    // With no command at all chosen is null and matches none of them, so --json alone is refused
    // too instead of opening the window.
    const auto needs = [&](const QCommandLineOption& option,
                           std::initializer_list<const QCommandLineOption*> commands,
                           const QString& text) {
        if (parser.isSet(option) && std::ranges::find(commands, chosen) == commands.end())
            win::RefuseUsage(parser, "--" + option.names().front() + " needs " + text + '.');
    };
    // Refuses two options that are both set; neither has to be a command. The order of the two
    // matters just for the wording of the message.
    const auto excludes = [&](const QCommandLineOption& one, const QCommandLineOption& other) {
        if (parser.isSet(one) && parser.isSet(other))
            win::RefuseUsage(parser, "--" + one.names().front() + " and --" +
                                         other.names().front() + " exclude each other.");
    };
    needs(options.json, {&options.list}, "--list");
    needs(options.record, {&options.setup}, "--setup");
    needs(options.runFile, {&options.add}, "--add");
    needs(options.setupFile, {&options.add}, "--add");
    // --settings is left out here but stands in the list for --dos below, because it works on DOS
    // entries. The help texts of both options name the same commands and have to change together
    // with these lists.
    needs(options.windows, {&options.add, &options.remove, &options.run, &options.setup},
          "--add, --delete, --run or --setup");
    needs(options.dos,
          {&options.add, &options.remove, &options.run, &options.setup, &options.settings},
          "--add, --delete, --run, --setup or --settings");
    needs(options.all, {&options.remove}, "--delete");
    needs(options.index, {&options.remove, &options.run, &options.setup, &options.settings},
          "--delete, --run, --setup or --settings");
    needs(options.search, {&options.run, &options.setup}, "--run or --setup");
    needs(options.dryRun, {&options.import}, "--import");
    needs(options.discInDrive, {&options.mapDrive}, "--map-drive");
    // Only --map-drive and --settings take more than their options: the
    // folder or images to map, the settings to change.
    if (chosen != &options.mapDrive && chosen != &options.settings &&
        !parser.positionalArguments().isEmpty())
        win::RefuseUsage(parser,
                         "Unexpected argument '" + parser.positionalArguments().front() + "'.");
    // --settings has no such check, since without further arguments it shows the settings.
    if (chosen == &options.mapDrive && parser.positionalArguments().isEmpty())
        win::RefuseUsage(parser, "--map-drive needs a folder or disc images after the letter.");
    if (chosen == &options.add && !parser.isSet(options.runFile))
        win::RefuseUsage(parser, "--add needs --run-file.");
    // The one asks for every entry of the name and the other for a single one of them, so together
    // they would contradict each other.
    excludes(options.all, options.index);
    excludes(options.dos, options.windows);
    // The search selects one entry of either kind by itself.
    for (const QCommandLineOption* choice : {&options.dos, &options.windows, &options.index})
        excludes(options.search, *choice);
    return chosen;
}

// "--run --search TEXT" as a user types it: the parser would take --search
// for the value of --run, so the flag is moved in front of the command.
std::vector<char*> SearchFlagFirst(int argc, char** argv) {
    // Copies the pointers and not the strings, so argv itself keeps its order for QApplication
    // later on, and the strings must stay where they are while the vector is in use.
    std::vector<char*> arguments(argv, argv + argc);
    // Starts behind the program's name and ends one before the last argument, so that arguments[i
    // + 1] exists. With a single argument the loop does not run.
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Everything after "--" is positional to the parser, so a "--run" found there is no
        // command and must keep its place.
        if (argument == "--")
            break;
        // "--run --search doom" becomes "--search --run doom", and the parser then takes doom as
        // the value of --run. The form "--run=--search" is one argument that matches neither text,
        // so an entry that is really named --search can still be asked for that way.
        if ((argument == "--run" || argument == "--setup") &&
            std::string_view(arguments[i + 1]) == "--search")
            std::swap(arguments[i], arguments[i + 1]);
    }
    return arguments;
}

// Gives the value as UTF-8. It is empty when the option was not given, and when it was given
// several times the parser returns the last one.
std::string Value(const QCommandLineParser& parser, const QCommandLineOption& option) {
    return parser.value(option).toStdString();
}

// The kind --dos or --windows asks for, if any.
std::optional<EntryKind> ChosenKind(const QCommandLineParser& parser,
                                    const CommandOptions& options) {
    // The order of the two tests decides nothing, since ChosenCommand has already refused --dos
    // together with --windows. With neither set the result is empty, which leaves the kind open
    // instead of choosing DOS.
    if (parser.isSet(options.windows))
        return EntryKind::Win;
    if (parser.isSet(options.dos))
        return EntryKind::Dos;
    return std::nullopt;
}

// The number --index gives, if it is given.
std::optional<std::size_t> ChosenIndex(const QCommandLineParser& parser,
                                       const CommandOptions& options) {
    if (!parser.isSet(options.index))
        return std::nullopt;
    // A text such as "two" leaves number false, while "0" converts well and has to be refused by
    // its own test. The index stays counted from 1 when it is handed on.
    bool number = false;
    const qulonglong index = parser.value(options.index).toULongLong(&number);
    if (!number || index == 0)
        win::RefuseUsage(parser, "--index needs a number from 1 on.");
    return index;
}

// A DOS program started without a display runs in DOSBox without a window.
void StartEnginesHeadlessWithoutDisplay() {
    // Either variable is enough to count as a display. The last argument 0 keeps an
    // SDL_VIDEODRIVER that the user has already set. The variable is set in this process, so the
    // programs it starts inherit it.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
}

// Runs one command and returns its exit status. The combinations of options were checked by
// ChosenCommand, so the branches read them without asking again; just the numbers are still
// checked here, as they are converted.
int RunCommand(const QCommandLineParser& parser, const CommandOptions& options,
               const QCommandLineOption& command) {
    // Has to come before the first output, because the effect of a later call is left to the
    // implementation. From here on, output through C's stdio is no longer kept in order with
    // std::cout.
    std::ios::sync_with_stdio(false);
    if (&command == &options.list)
        return ListCatalogue(parser.isSet(options.json) ? ListForm::Json : ListForm::Table,
                             std::cout, std::cerr);
    // Both commands take the same way and differ in the action alone. The environment is prepared
    // before the start, as a program that is already running would not see the change.
    if (&command == &options.run || &command == &options.setup) {
        win::InstallSystemPrograms();
        StartEnginesHeadlessWithoutDisplay();
        // --record is looked at for a setup only; ChosenCommand has refused it beside --run.
        const StartAction action = &command == &options.run       ? StartAction::Run
                                   : parser.isSet(options.record) ? StartAction::RecordedSetup
                                                                  : StartAction::Setup;
        // The text is the value of whichever command was given. With search set it is what would
        // be typed into the search box, and kind and index are then empty, since ChosenCommand
        // refuses them beside --search.
        return StartChosenEntry(action,
                                {.text = Value(parser, command),
                                 .search = parser.isSet(options.search),
                                 .kind = ChosenKind(parser, options),
                                 .index = ChosenIndex(parser, options)},
                                std::cout, std::cerr);
    }
    if (&command == &options.undoSetup) {
        win::InstallSystemPrograms();
        return UndoRecordedSetup(Value(parser, options.undoSetup), std::cout, std::cerr);
    }
    if (&command == &options.find)
        return FindEntry(Value(parser, options.find), std::cout, std::cerr);
    // ChosenCommand has made sure that --run-file was given. Without --setup-file the setup text
    // is the word "none" and not an empty string, and without --windows the entry is a DOS
    // program.
    if (&command == &options.add)
        return AddCatalogueEntry({.name = Value(parser, options.add),
                                  .run = Value(parser, options.runFile),
                                  .setup = parser.isSet(options.setupFile)
                                               ? Value(parser, options.setupFile)
                                               : std::string("none"),
                                  .windowsProgram = parser.isSet(options.windows)},
                                 std::cout, std::cerr);
    // The kind is a plain yes or no here, unlike the optional kind of --run: without --windows the
    // DOS entry is meant, and giving --dos changes nothing.
    if (&command == &options.remove) {
        return DeleteCatalogueEntries({.name = Value(parser, options.remove),
                                       .windows = parser.isSet(options.windows),
                                       .all = parser.isSet(options.all),
                                       .index = ChosenIndex(parser, options)},
                                      std::cout, std::cerr);
    }
    if (&command == &options.import)
        return RunImportCommand(
            {.folder = Value(parser, options.import), .dryRun = parser.isSet(options.dryRun)},
            std::cout, std::cerr);
    if (&command == &options.mapDrive) {
        MapDriveRequest request{
            .letter = Value(parser, options.mapDrive), .paths = {}, .inDrive = 1};
        // Paths are passed on in the system's local 8-bit encoding, because they name files of the
        // host. The letter and the texts of the other commands go through toStdString as UTF-8.
        // The order of the arguments is kept, and it is the order of the discs.
        for (const QString& path : parser.positionalArguments())
            request.paths.push_back(path.toLocal8Bit().toStdString());
        if (parser.isSet(options.discInDrive)) {
            bool number = false;
            // The conversion overwrites the default of 1 even when it fails, so the value must not
            // be used before the test below. How many images there are is not compared here.
            request.inDrive = parser.value(options.discInDrive).toULongLong(&number);
            if (!number || request.inDrive == 0)
                win::RefuseUsage(parser, "--disc-in-drive needs a number from 1 on.");
        }
        return MapDrive(request, std::cout, std::cerr);
    }
    if (&command == &options.unmapDrive)
        return UnmapDrive(Value(parser, options.unmapDrive), std::cout, std::cerr);
    if (&command == &options.settings) {
        std::vector<std::string> changes;
        for (const QString& change : parser.positionalArguments())
            changes.push_back(change.toStdString());
        // The kind can be DOS or open at this point, never Windows, since ChosenCommand refuses
        // --windows beside --settings.
        return EntrySettingsCommand({.text = Value(parser, options.settings),
                                     .kind = ChosenKind(parser, options),
                                     .index = ChosenIndex(parser, options)},
                                    changes, std::cout, std::cerr);
    }
    if (&command == &options.exportCsv)
        return ExportCatalogueCsv(Value(parser, options.exportCsv), std::cout, std::cerr);
    if (&command == &options.importCsv)
        return ImportCatalogueCsv(Value(parser, options.importCsv), std::cout, std::cerr);
    // Reached only by a command that stands in ChosenCommand's list but has no branch above.
    return kCommandBadUsage;
}

} // namespace

// Parses the options first and returns from a catalogue command before the QApplication is made,
// so those commands need no display. The objects made after that are destroyed in reverse order:
// the windows, the application, the lock, and last the service. The lock and the service thus
// outlast the windows they protect.
int main(int argc, char** argv) {
    QCommandLineParser parser;
    const CommandOptions options;
    options.AddTo(parser);
    std::vector<char*> arguments = SearchFlagFirst(argc, argv);
    // argc still fits the rearranged arguments, because SearchFlagFirst swaps neighbours and
    // neither adds nor removes any.
    win::ParseProgramArguments(
        parser, argc, arguments.data(),
        "The Tessaline 95: a catalogue of DOS and Windows programs, kept in games.ini in the "
        "Windows directory, from which they are started. Without options it opens its window. "
        "--run and --setup take an entry's name; --find and --search walk the catalogue as the "
        "window's search box does. "
        "Exit status of a command: 0 done, 1 refused or failed, 2 bad usage, 3 the catalogue is "
        "in use by a launcher window.",
        std::numeric_limits<int>::max()); // --map-drive's folder or images, --settings' changes
    if (const QCommandLineOption* command = ChosenCommand(parser, options))
        return RunCommand(parser, options, *command);

    win::RequireDisplay("--list, --run NAME, --add NAME --run-file CMD, --delete NAME, --import "
                        "FOLDER and the other catalogue commands of --help");
    // One window per root: a second start brings the first one up.
    WindowService service;
    // A status means that this start is over and is the program's exit status. It is returned
    // before the lock is tried and before any window is made.
    if (const std::optional<int> status = service.Claim())
        return *status;

    // The window saves the catalogue at exit: no command and no other window
    // may change it meanwhile.
    CatalogueLock lock;
    // Without the lock the window opens all the same. The user is told, because a change made by a
    // command during that time can be lost when the window saves.
    if (lock.HoldForWindow(std::cerr) != CatalogueLock::Outcome::Held)
        std::cerr << "launcher: " << lock.Failure() << "; commands may change the catalogue "
                  << "while the window runs.\n";

    // Qt keeps references to argc and argv, so both must live as long as the application does; the
    // parameters of main do.
    QApplication app(argc, argv);
    QApplication::setApplicationName("launcher");
    QApplication::setDesktopFileName("vantorel-launcher"); // its windows' desktop entry
    win::InstallSystemPrograms();

    // Widgets can only be made once the QApplication exists and must be gone before it, which the
    // order of these two declarations ensures.
    LauncherWindows windows;
    windows.main.MakeMainForm();
    // The service is tied to the main window before the event loop starts, so that requests of
    // later starts find a window to bring up.
    service.Serve(windows.main);
    windows.main.show();
    return QApplication::exec();
}
