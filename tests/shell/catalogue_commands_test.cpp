// The launcher's catalogue commands from a shell, run as real processes on a
// temporary root without a display: each change leaves games.ini byte for
// byte as the window's logic leaves it for the same change, refusals leave
// it untouched, a running window's lock refuses every writer, and --run and
// --setup start a DOS program through DOSBox.

#include "launcher/logic/catalogue.h"
#include "launcher/logic/catalogue_lock.h"
#include "launcher/logic/entry_commands.h"
#include "launcher/logic/shell_text.h"
#include "tests/processes/hello_programs.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <QProcess>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>

namespace fs = std::filesystem;

namespace {

// Two DOS entries of one name, a name with a lower-case first letter (the
// window writes it back with a capital), a Windows entry and a name with a
// Windows-1252 letter (é).
const std::string kCatalogue = "Chess\r\nC:\\A\\CHESS.EXE\r\nNONE\r\n \r\n"
                               "Chess\r\nC:\\B\\CHESS.EXE\r\nNONE\r\n \r\n"
                               "doom\r\nC:\\DOOM.EXE\r\nnone\r\n \r\n"
                               "Write+\r\nC:\\WRITE.EXE\r\nC:\\W.EXE\r\n \r\n"
                               "Caf\xE9\r\nC:\\CAFE\\CAFE.COM\r\nnone\r\n \r\n";

// The host path of the file that messages call C:\WINDOWS\games.ini.
fs::path CatalogueFile(const TempRoot& root) {
    return root.driveC() / "WINDOWS/games.ini";
}

// The catalogue file after the window's logic made a change to kCatalogue
// and saved it.
std::string AfterWindowChange(const std::function<void(Catalogue&)>& change) {
    // Runs in memory, without a launcher process. The raw text is set first because loadlists
    // fills the lists from it; `change` then works on the lists, and the text read back must
    // already contain the change.
    Catalogue catalogue;
    catalogue.rawdata.setText(kCatalogue);
    catalogue.loadlists();
    change(catalogue);
    return catalogue.rawdata.text();
}

// The window's Delete of the first item of a kind's list named exactly so.
void DeleteFirstNamed(Catalogue& catalogue, EntryKind kind, const std::string& name) {
    // The comparison is exact, so "Doom" would not find "doom". The position is counted from 0 in
    // the kind's own list, not in the file. When the name is missing, the assertion leaves only
    // this function and the catalogue stays as it was.
    const auto& names = catalogue.names(kind);
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    DeleteEntry(catalogue, kind, static_cast<std::size_t>(at - names.begin()));
}

// One command line with its exit code and its effects. Arguments are UTF-8 text, while
// `windowChange` works with the catalogue's Windows-1252 bytes. Both outputs are compared whole,
// so an unexpected extra line on standard error fails the case as well.
struct CommandCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    std::string out; // standard output, whole
    std::string err; // what standard error holds
    // The window's change that gives the same file; none: the file stays.
    std::function<void(Catalogue&)> windowChange;
};

void PrintTo(const CommandCase& command, std::ostream* out) {
    *out << command.name;
}

// The listing is not in file order: Café stands last in kCatalogue but first here, and the DOS
// entries come before the Windows one. The '+' that marks "Write+" as a Windows entry turns into
// the kind and leaves the name. The byte E9 is printed as C3 A9, while "doom" and "NONE" keep
// their spelling.
const std::string kTable = "DOS\tCaf\xC3\xA9\tC:\\CAFE\\CAFE.COM\tnone\n"
                           "DOS\tChess\tC:\\A\\CHESS.EXE\tNONE\n"
                           "DOS\tChess\tC:\\B\\CHESS.EXE\tNONE\n"
                           "DOS\tdoom\tC:\\DOOM.EXE\tnone\n"
                           "Windows\tWrite\tC:\\WRITE.EXE\tC:\\W.EXE\n";

const std::string kJson =
    "[\n"
    "{\"kind\": \"DOS\", \"name\": \"Caf\xC3\xA9\", \"run\": \"C:\\\\CAFE\\\\CAFE.COM\", "
    "\"setup\": \"none\", \"program\": \"missing\"},\n"
    "{\"kind\": \"DOS\", \"name\": \"Chess\", \"run\": \"C:\\\\A\\\\CHESS.EXE\", \"setup\": "
    "\"NONE\", \"program\": \"missing\"},\n"
    "{\"kind\": \"DOS\", \"name\": \"Chess\", \"run\": \"C:\\\\B\\\\CHESS.EXE\", \"setup\": "
    "\"NONE\", \"program\": \"missing\"},\n"
    "{\"kind\": \"DOS\", \"name\": \"doom\", \"run\": \"C:\\\\DOOM.EXE\", \"setup\": \"none\", "
    "\"program\": \"missing\"},\n"
    "{\"kind\": \"Windows\", \"name\": \"Write\", \"run\": \"C:\\\\WRITE.EXE\", \"setup\": "
    "\"C:\\\\W.EXE\", \"program\": \"missing\"}\n"
    "]\n";

const std::string kSaved = " to C:\\WINDOWS\\games.ini.\n";
const std::string kDeleted = " from C:\\WINDOWS\\games.ini.\n";

std::vector<CommandCase> Commands() {
    return {
        {"List", {"--list"}, 0, kTable, "", nullptr},
        {"ListJson", {"--list", "--json"}, 0, kJson, "", nullptr},
        {"AddDos",
         {"--add", "Tetris", "--run-file", "C:\\T\\TETRIS.EXE"},
         0,
         "Added the DOS entry Tetris" + kSaved,
         "",
         [](Catalogue& c) {
             AddEntry(c, {"Tetris", "C:\\T\\TETRIS.EXE", "none", false});
         }},
        {"AddWindowsWithSetupAndAccent",
         {"--add",
          "\xC3\x89"
          "crire",
          "--windows", "--run-file", "C:\\E\\E.EXE", "--setup-file", "C:\\E\\SETUP.EXE"},
         0,
         "Added the Windows entry \xC3\x89"
         "crire" +
             kSaved,
         "",
         [](Catalogue& c) {
             AddEntry(c, {"\xC9"
                          "crire",
                          "C:\\E\\E.EXE", "C:\\E\\SETUP.EXE", true});
         }},
        // The editor drops one trailing marker from a typed name; the
        // command would then say it added a name other than the one stored.
        {"AddMarkedNameAsDos",
         {"--add", "paint+", "--run-file", "C:\\PAINT.EXE"},
         1,
         "",
         "\"+\" cannot end the Program Name: it marks a Windows program (give --windows "
         "instead).\n",
         nullptr},
        {"AddWithoutRunFile",
         {"--add", "Tetris", "--run-file", ""},
         1,
         "",
         "Please supply the following information: RUN file name.\n",
         nullptr},
        {"AddOnlyTheMarker",
         {"--add", "+", "--run-file", "x", "--setup-file", ""},
         1,
         "",
         "Please supply the following information: Program Name, SETUP File name.\n",
         nullptr},
        {"AddWithCaret",
         {"--add", "Tetris", "--run-file", "C:\\T^2"},
         1,
         "",
         "\"^\" cannot be used in the RUN file name.\n",
         nullptr},
        {"AddCjkName",
         {"--add",
          "\xE4\xB8\xAD"
          "Chess",
          "--run-file", "C:\\C.EXE"},
         1,
         "",
         "The Program Name holds \"\xE4\xB8\xAD\", which the catalogue's code page, Windows-1252, "
         "cannot hold.\n",
         nullptr},
        {"DeleteOne",
         {"--delete", "doom"},
         0,
         "Deleted 1 DOS entry doom" + kDeleted,
         "",
         [](Catalogue& c) { DeleteFirstNamed(c, EntryKind::Dos, "doom"); }},
        {"DeleteWindows",
         {"--delete", "Write", "--windows"},
         0,
         "Deleted 1 Windows entry Write" + kDeleted,
         "",
         [](Catalogue& c) { DeleteFirstNamed(c, EntryKind::Win, "Write"); }},
        {"DeleteAccented",
         {"--delete", "Caf\xC3\xA9"},
         0,
         "Deleted 1 DOS entry Caf\xC3\xA9" + kDeleted,
         "",
         [](Catalogue& c) { DeleteFirstNamed(c, EntryKind::Dos, "Caf\xE9"); }},
        {"DeleteOfSeveralAsksWhich",
         {"--delete", "Chess"},
         1,
         "",
         "2 DOS entries are named Chess; delete one with --index N or all of them with --all:\n"
         "  1\tC:\\A\\CHESS.EXE\tNONE\n  2\tC:\\B\\CHESS.EXE\tNONE\n",
         nullptr},
        {"DeleteTheSecond",
         {"--delete", "Chess", "--index", "2"},
         0,
         "Deleted 1 DOS entry Chess" + kDeleted,
         "",
         [](Catalogue& c) { DeleteEntry(c, EntryKind::Dos, 2); }},
        {"DeleteAll",
         {"--delete", "Chess", "--all"},
         0,
         "Deleted 2 DOS entries Chess" + kDeleted,
         "",
         [](Catalogue& c) {
             DeleteFirstNamed(c, EntryKind::Dos, "Chess");
             DeleteFirstNamed(c, EntryKind::Dos, "Chess");
         }},
        {"DeleteIndexOutOfRange",
         {"--delete", "Chess", "--index", "3"},
         1,
         "",
         "There is no DOS entry Chess with the index 3: the index goes from 1 to 2.\n",
         nullptr},
        // Exact name and kind.
        {"DeleteOtherCase", {"--delete", "Doom"}, 1, "", "No DOS entry is named Doom.\n", nullptr},
        {"DeleteOtherKind",
         {"--delete", "Write"},
         1,
         "",
         "No DOS entry is named Write.\n",
         nullptr},
    };
}

// Adds nothing to RootTest; it gives the tests without parameters a suite name of their own.
class LauncherShell : public RootTest {};

class CatalogueCommand : public RootTest, public ::testing::WithParamInterface<CommandCase> {};

// Runs one row of Commands() against a fresh copy of kCatalogue and compares the result with the
// same change made directly through the window's logic.
TEST_P(CatalogueCommand, ChangesTheFileAsTheWindowDoes) {
    const CommandCase& command = GetParam();
    TempRoot::writeFile(CatalogueFile(root), kCatalogue);
    const ProgramRun run = RunProgram("launcher", command.arguments, root.path(), root.path());
    // Fatal, since the exit code and the output of a run that did not finish say nothing about the
    // command.
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, command.exitCode) << run.err;
    EXPECT_EQ(run.out, command.out);
    EXPECT_EQ(run.err, command.err);
    const std::string expected =
        command.windowChange ? AfterWindowChange(command.windowChange) : kCatalogue;
    // Compared byte for byte. An unchanged file also proves that nothing was saved needlessly,
    // because a save would have written "doom" back as "Doom".
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), expected);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, which new rows have to respect.
INSTANTIATE_TEST_SUITE_P(Table, CatalogueCommand, ::testing::ValuesIn(Commands()),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing games.ini counts as an empty catalogue: listing succeeds and prints nothing, or an
// empty array as JSON.
TEST_F(LauncherShell, ListingNoCatalogueListsNothingAndAddingMakesIt) {
    const ProgramRun table = RunProgram("launcher", {"--list"}, root.path(), root.path());
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.out, "");
    const ProgramRun json = RunProgram("launcher", {"--list", "--json"}, root.path(), root.path());
    EXPECT_EQ(json.out, "[]\n");
    // Checked before the add, because only a writing command may create the file.
    EXPECT_FALSE(fs::exists(CatalogueFile(root)));

    const ProgramRun add = RunProgram("launcher", {"--add", "doom", "--run-file", "C:\\DOOM.EXE"},
                                      root.path(), root.path());
    EXPECT_EQ(add.exitCode, 0) << add.err;
    // An entry takes four lines: name, RUN file, SETUP file and a line holding one space. The
    // typed "doom" gets its capital, and the setup that was not given becomes "none".
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), "Doom\r\nC:\\DOOM.EXE\r\nnone\r\n \r\n");
}

// A damaged catalogue: said as the window says it, the entries before the
// damage kept, and the file as it was kept as the backup before the save.
TEST_F(LauncherShell, ADamagedCatalogueIsKeptAsTheWindowKeepsIt) {
    const std::string damaged = "Chess\r\nC:\\CHESS.EXE\r\nnone\r\n \r\nCut\r\n";
    TempRoot::writeFile(CatalogueFile(root), damaged);
    const ProgramRun run = RunProgram("launcher", {"--add", "Doom", "--run-file", "C:\\DOOM.EXE"},
                                      root.path(), root.path());
    // Damage is reported on standard error but does not stop the command: Doom is added and the
    // exit code is 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "The catalogue C:\\WINDOWS\\games.ini is damaged from line 5 on: the "
                       "entries from that line on were not loaded.\nThe damaged catalogue file is "
                       "kept unchanged as:\nC:\\WINDOWS\\games.ini.bak\n");
    // The backup has to hold the old bytes including "Cut", since the save below drops that line
    // from games.ini for good.
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root).string() + ".bak"), damaged);
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)),
              "Chess\r\nC:\\CHESS.EXE\r\nnone\r\n \r\nDoom\r\nC:\\DOOM.EXE\r\nnone\r\n \r\n");
}

// Whether a process holds the catalogue lock, asked the way a writer asks.
bool LockIsHeld() {
    // Opened without O_CREAT, so that asking does not create the lock file. Until a launcher has
    // made it, the open fails and the answer is that nobody holds the lock.
    const int fd = ::open(CatalogueLock::LockFile().c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB makes the call return at once instead of waiting for the holder. If the lock is
    // free, this probe gets it for a moment, and the close that follows gives it back.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Starts a real launcher window as the holder of the lock, tries writers and readers against it,
// then kills it and writes again.
TEST_F(LauncherShell, ARunningWindowRefusesWritersAndReleasesItsLockWhenKilled) {
    TempRoot::writeFile(CatalogueFile(root), kCatalogue);
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the window run without a display. It is set only in the child's environment, so this
    // process keeps its own.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(environment);
    window.start(QString::fromStdString((fs::path(VANTOREL_BIN_DIR) / "launcher").string()), {});
    ASSERT_TRUE(window.waitForStarted());
    // A started process has not necessarily taken the lock yet. Without this wait the first writer
    // could get in before the window and succeed.
    ASSERT_TRUE(WaitUntil(LockIsHeld, std::chrono::seconds(60)));

    const fs::path csv = root.path() / "one.csv";
    // A valid record, so that the refusal below can come only from the lock and not from the
    // file's content.
    TempRoot::writeFile(csv, "DOS,Zork,C:\\ZORK.COM,none\r\n");
    const QString games = QString::fromStdString((root.driveC() / "GAMES").string());
    fs::create_directories(root.driveC() / "GAMES");
    // Adding, deleting and both kinds of import, since all four would save the catalogue. The
    // first is used again after the window has been killed.
    const QStringList writers[] = {{"--add", "Tetris", "--run-file", "C:\\TETRIS.EXE"},
                                   {"--delete", "doom"},
                                   {"--import-csv", QString::fromStdString(csv.string())},
                                   {"--import", games}};
    for (const QStringList& writer : writers) {
        const ProgramRun run = RunProgram("launcher", writer, root.path(), root.path());
        // A locked catalogue has an exit code of its own, 3, which a script can tell from the 1 of
        // an ordinary refusal.
        EXPECT_EQ(run.exitCode, 3) << writer.join(' ').toStdString();
        EXPECT_EQ(run.err, "The catalogue C:\\WINDOWS\\games.ini is in use by a launcher window "
                           "(or another launcher command) of this root; close it and try "
                           "again.\n");
    }
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), kCatalogue);
    // Reading never waits for the window.
    const ProgramRun list = RunProgram("launcher", {"--list"}, root.path(), root.path());
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, kTable);
    // An export writes a file elsewhere, and --dry-run leaves the catalogue alone, so neither
    // needs the lock. The same import without --dry-run is refused above.
    for (const QStringList& reader :
         {QStringList{"--export-csv", QString::fromStdString((root.path() / "out.csv").string())},
          QStringList{"--import", games, "--dry-run"}}) {
        const ProgramRun run = RunProgram("launcher", reader, root.path(), root.path());
        EXPECT_EQ(run.exitCode, 0) << reader.join(' ').toStdString() << ": " << run.err;
    }

    // A window that dies without its exit routine leaves no lock behind.
    window.kill();
    // The system drops an flock lock when the process holding it is gone. Without waiting for
    // that, the add below could still meet the lock.
    window.waitForFinished();
    const ProgramRun add = RunProgram("launcher", writers[0], root.path(), root.path());
    EXPECT_EQ(add.exitCode, 0) << add.err;
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), AfterWindowChange([](Catalogue& c) {
                  AddEntry(c, {"Tetris", "C:\\TETRIS.EXE", "none", false});
              }));
}

// --run and --setup start the entry of exactly the name given (letter case
// aside), or with --search the one the search box selects; our HELLO.COM,
// run by DOSBox without a display, writes its arguments into HELLO.TXT, which
// tells the entries apart.
struct StartCase {
    const char* name;
    QStringList arguments;
    std::string out;
    const char* written; // the arguments line HELLO.TXT holds
};

void PrintTo(const StartCase& start, std::ostream* out) {
    *out << start.name;
}

// HELLOW is the exact name the search walk missed; three entries share the
// name Chess, two DOS and one Windows (the kind plays no part in the start).
const std::string kHelloEntries = "Chess\r\nC:\\GAMES\\HELLO\\HELLO.COM c1\r\nnone\r\n \r\n"
                                  "Chess\r\nC:\\GAMES\\HELLO\\HELLO.COM c2\r\nnone\r\n \r\n"
                                  "Chess+\r\nC:\\GAMES\\HELLO\\HELLO.COM cw\r\nnone\r\n \r\n"
                                  "Hello\r\nC:\\GAMES\\HELLO\\HELLO.COM -level 2\r\n"
                                  "c:\\games\\hello\\hello.com setup\r\n \r\n"
                                  "HELLOW\r\nC:\\GAMES\\HELLO\\HELLO.COM hellow\r\nnone\r\n \r\n"
                                  "Zork\r\nC:\\ZORK.COM\r\nnone\r\n \r\n";

const std::string kStartedChess = "Started Chess: C:\\GAMES\\HELLO\\HELLO.COM ";

class StartFromShell : public RootTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartFromShell, StartsTheChosenEntryThroughDosBox) {
    const StartCase& start = GetParam();
    if (const std::string missing = DosEngineMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    // The launcher itself has to run DOSBox without a display.
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    TempRoot::writeFile(CatalogueFile(root), kHelloEntries);
    const fs::path folder = root.driveC() / "GAMES/HELLO";
    CopyHelloProgram("HELLO.COM", folder);

    const ProgramRun run = RunProgram("launcher", start.arguments, root.path(), root.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, start.out);
    const auto written = WaitForHelloFile(folder);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, "Hello from DOS\r\n " + std::string(start.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Dos, StartFromShell,
    ::testing::Values(StartCase{"RunTheExactName",
                                {"--run", "HELLOW"},
                                "Started HELLOW: C:\\GAMES\\HELLO\\HELLO.COM hellow\n",
                                "hellow"},
                      StartCase{"RunTheNameInOtherLetterCase",
                                {"--run", "hello"},
                                "Started Hello: C:\\GAMES\\HELLO\\HELLO.COM -level 2\n",
                                "-level 2"},
                      StartCase{"RunTheThirdOfSeveral",
                                {"--run", "chess", "--index", "3"},
                                kStartedChess + "c2\n",
                                "c2"},
                      StartCase{"RunTheOnlyWindowsOne",
                                {"--run", "Chess", "--windows"},
                                kStartedChess + "cw\n",
                                "cw"},
                      StartCase{"RunTheFirstDosOne",
                                {"--run", "Chess", "--dos", "--index", "1"},
                                kStartedChess + "c1\n",
                                "c1"},
                      // The search box's walk: "he" selects Hello, the first entry at or
                      // after it (HELLOW's capitals come before "He").
                      StartCase{"RunWhatTheSearchSelects",
                                {"--run", "--search", "he"},
                                "Started Hello: C:\\GAMES\\HELLO\\HELLO.COM -level 2\n",
                                "-level 2"},
                      StartCase{"SetupTheExactName",
                                {"--setup", "HELLO"},
                                "Started the setup of Hello: c:\\games\\hello\\hello.com setup\n",
                                "setup"},
                      StartCase{"SetupWhatTheSearchSelects",
                                {"--setup", "--search", "h"},
                                "Started the setup of Hello: c:\\games\\hello\\hello.com setup\n",
                                "setup"}),
    [](const auto& info) { return std::string(info.param.name); });

// The road of a new user from a shell: a folder of programs imported (its
// name in capitals made as a user types it), then its DOS program run by
// that name in any letter case.
TEST_F(LauncherShell, AnImportedDosProgramRunsByItsName) {
    if (const std::string missing = DosEngineMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    const fs::path folder = root.driveC() / "GAMES/HELLO";
    CopyHelloProgram("HELLO.COM", folder);
    const ProgramRun import = RunProgram(
        "launcher", {"--import", QString::fromStdString((root.driveC() / "GAMES").string())},
        root.path(), root.path());
    EXPECT_EQ(import.exitCode, 0) << import.err;
    EXPECT_TRUE(import.out.starts_with("add\tDOS\tHello\tC:\\GAMES\\HELLO\\HELLO.COM\tnone\n"))
        << import.out;
    const ProgramRun list = RunProgram("launcher", {"--list"}, root.path(), root.path());
    EXPECT_EQ(list.out, "DOS\tHello\tC:\\GAMES\\HELLO\\HELLO.COM\tnone\n");

    const ProgramRun run = RunProgram("launcher", {"--run", "hello"}, root.path(), root.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto written = WaitForHelloFile(folder);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->starts_with("Hello from DOS\r\n")) << *written;
}

// A start that must not happen, with the whole text expected on standard error.
struct StartRefusal {
    const char* name;
    QStringList arguments;
    std::string err;
};

void PrintTo(const StartRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class StartRefused : public RootTest, public ::testing::WithParamInterface<StartRefusal> {};

TEST_P(StartRefused, EndsWithOneAndTheReason) {
    const StartRefusal& refusal = GetParam();
    TempRoot::writeFile(CatalogueFile(root), kHelloEntries);
    const ProgramRun run = RunProgram("launcher", refusal.arguments, root.path(), root.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, refusal.err);
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), kHelloEntries);
}

// The Windows marker orders Chess+ before Chess^: the list's order.
const std::string kWindowsChess = "\tWindows\tChess\tC:\\GAMES\\HELLO\\HELLO.COM cw\tnone\n";
const std::string kDosChess1 = "\tDOS\tChess\tC:\\GAMES\\HELLO\\HELLO.COM c1\tnone\n";
const std::string kDosChess2 = "\tDOS\tChess\tC:\\GAMES\\HELLO\\HELLO.COM c2\tnone\n";

INSTANTIATE_TEST_SUITE_P(
    Table, StartRefused,
    ::testing::Values(
        // Neither a name nor the beginning of one starts anything.
        StartRefusal{"NoEntryOfThatName", {"--run", "Doom"}, "There is no entry named Doom.\n"},
        StartRefusal{"TheBeginningOfAName", {"--run", "hel"}, "There is no entry named hel.\n"},
        StartRefusal{"NoEntryOfThatKind",
                     {"--setup", "hellow", "--windows"},
                     "There is no Windows entry named hellow.\n"},
        StartRefusal{"EmptyName", {"--run", ""}, "An empty name names no entry.\n"},
        StartRefusal{"SeveralOfThatName",
                     {"--run", "CHESS"},
                     "3 entries are named CHESS; choose one with --index N (or --dos or "
                     "--windows):\n  1" +
                         kWindowsChess + "  2" + kDosChess1 + "  3" + kDosChess2},
        StartRefusal{"SeveralOfThatNameAndKind",
                     {"--setup", "chess", "--dos"},
                     "2 DOS entries are named chess; choose one with --index N:\n  1" + kDosChess1 +
                         "  2" + kDosChess2},
        StartRefusal{"IndexBeyondThem",
                     {"--run", "Chess", "--index", "4"},
                     "There is no entry Chess with the index 4: the index goes from 1 to 3.\n"},
        StartRefusal{
            "SearchWithAnEmptyText", {"--run", "--search", ""}, "An empty text finds no entry.\n"},
        StartRefusal{
            "NoSetupProgram", {"--setup", "zork"}, "The entry Zork has no setup program.\n"},
        // The program file is not there: the start fails.
        StartRefusal{"StartFails",
                     {"--run", "ZORK"},
                     "The entry Zork: C:\\ZORK.COM could not be started: C:\\ZORK.COM does not "
                     "exist.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherShell, SearchingAnEmptyCatalogueFindsNothing) {
    for (const QStringList& arguments :
         {QStringList{"--run", "--search", "he"}, QStringList{"--find", "he"}}) {
        const ProgramRun run = RunProgram("launcher", arguments, root.path(), root.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "No entry is found by \"he\": the catalogue is empty.\n");
    }
    const ProgramRun run = RunProgram("launcher", {"--run", "he"}, root.path(), root.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "There is no entry named he.\n");
}

// --find shows what the search box selects, as a line of --list, and starts
// nothing: for a text that no name begins with, the next entry after it in
// the walk, or the first one when none comes after it.
TEST_F(LauncherShell, FindPrintsWhatTheSearchBoxSelects) {
    const std::string catalogue = "CLOCK\r\nC:\\CLOCK\\CLOCK.EXE\r\nnone\r\n \r\n"
                                  "Notepad+\r\nC:\\NOTEPAD.EXE\r\nnone\r\n \r\n"
                                  "Tab\tName\r\nC:\\100%\\T.COM\r\nnone\r\n \r\n";
    TempRoot::writeFile(CatalogueFile(root), catalogue);
    const std::pair<const char*, std::string> cases[] = {
        {"C", "DOS\tCLOCK\tC:\\CLOCK\\CLOCK.EXE\tnone\n"},
        // "Clo" comes after CLOCK's capitals in the case-sensitive walk.
        {"clo", "Windows\tNotepad\tC:\\NOTEPAD.EXE\tnone\n"},
        {"t", "DOS\tTab%09Name\tC:\\100%25\\T.COM\tnone\n"},
        {"zz", "DOS\tCLOCK\tC:\\CLOCK\\CLOCK.EXE\tnone\n"},
    };
    for (const auto& [typed, line] : cases) {
        const ProgramRun run = RunProgram("launcher", {"--find", typed}, root.path(), root.path());
        EXPECT_EQ(run.exitCode, 0) << typed << ": " << run.err;
        EXPECT_EQ(run.out, line) << typed;
        EXPECT_EQ(run.err, "") << typed;
    }
    // The exact name finds what the walk does not.
    const ProgramRun run = RunProgram("launcher", {"--setup", "clock"}, root.path(), root.path());
    EXPECT_EQ(run.err, "The entry CLOCK has no setup program.\n");
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), catalogue);
}

// The table of --list stays one line an entry and four fields a line: the
// tab and the percent sign in a catalogue's texts are percent-encoded, and
// decoding gives the catalogue's texts back.
TEST_F(LauncherShell, ListEncodesTabsAndPercentSigns) {
    TempRoot::writeFile(CatalogueFile(root), "Tab\tName+\r\nC:\\100%\\T.EXE\t-x\r\n%25\r\n \r\n"
                                             "Caf\xE9 %\r\nC:\\C.COM\r\nnone\r\n \r\n");
    const ProgramRun run = RunProgram("launcher", {"--list"}, root.path(), root.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "DOS\tCaf\xC3\xA9 %25\tC:\\C.COM\tnone\n"
                       "Windows\tTab%09Name\tC:\\100%25\\T.EXE%09-x\t%2525\n");
}

// A listing writes the merged order whatever the file's order: a file in
// that order already is written straight from its lines, any other is
// sorted first, and both give what the window's lists give.
TEST_F(LauncherShell, ListingGivesTheWindowsMergedOrder) {
    const std::string ordered = "Alpha\r\nC:\\A.EXE\r\nnone\r\n \r\n"
                                "alpha\r\nC:\\A2.EXE\r\nnone\r\n \r\n"
                                "Beta+\r\nC:\\B.EXE\r\nC:\\SETUP.EXE\r\n \r\n"
                                "Beta\r\nC:\\B.EXE\r\nnone\r\n \r\n"
                                "Beta\r\nC:\\B.EXE\r\nnone\r\n \r\n"
                                "Caf\xE9\r\nC:\\C.EXE\r\nnone\r\n \r\n";
    const std::string catalogues[] = {
        ordered,
        // The last group without its separator.
        ordered.substr(0, ordered.size() - 3),
        // Another order.
        "Caf\xE9\r\nC:\\C.EXE\r\nnone\r\n \r\n" + ordered.substr(0, ordered.rfind("Caf")),
        // In order, but a caret in a field moves the fields as the window
        // reads them.
        "A^B\r\nC:\\A.EXE\r\nnone\r\n \r\n" + ordered,
    };
    for (const std::string& text : catalogues) {
        TempRoot::writeFile(CatalogueFile(root), text);
        Catalogue window;
        window.rawdata.setText(text);
        window.loadlists();
        std::string expected;
        ShownEntries shown;
        for (const std::string_view record : window.templist())
            AppendTableLine(expected, shown.Of(record));
        const ProgramRun run = RunProgram("launcher", {"--list"}, root.path(), root.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, expected) << text;
    }
}

// Names from a folder import can hold what a catalogue line cannot: the
// table of --import stays one line an entry or note all the same.
TEST_F(LauncherShell, ImportTableStaysOneLineAnEntry) {
    if (const std::string missing = DosEngineMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    for (const char* name : {"Two\nLines", "Tab\tbed", "100%"})
        CopyHelloProgram("HELLO.COM", root.driveC() / "GAMES" / name);
    const ProgramRun run = RunProgram(
        "launcher",
        {"--import", QString::fromStdString((root.driveC() / "GAMES").string()), "--dry-run"},
        root.path(), root.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("add\tDOS\t100%25\tC:\\GAMES\\100%25\\HELLO.COM\tnone\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Two%0ALines"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Tab%09bed"), std::string::npos) << run.out;
    // Every line but the closing sum: "add" and four fields, or "skip", a
    // path and a reason.
    std::istringstream lines(run.out);
    std::vector<std::string> table;
    for (std::string line; std::getline(lines, line);)
        table.push_back(line);
    ASSERT_EQ(table.size(), 4U) << run.out;
    for (std::size_t i = 0; i + 1 < table.size(); ++i)
        EXPECT_EQ(std::ranges::count(table[i], '\t'), table[i].starts_with("add\t") ? 4 : 2)
            << table[i];
}

// --export-csv never writes onto the catalogue, by whatever path: the file
// is the catalogue's by device and inode, or a name the drives read as
// games.ini in the Windows directory. Nothing is written, the catalogue and
// the Windows directory stay as they were.
struct CatalogueTarget {
    const char* name;
    // Makes the target in the root (links and the like) and gives its path.
    std::function<fs::path(const TempRoot&)> make;
    bool catalogueExists = true;
};

void PrintTo(const CatalogueTarget& target, std::ostream* out) {
    *out << target.name;
}

class ExportOntoTheCatalogue : public RootTest,
                               public ::testing::WithParamInterface<CatalogueTarget> {};

TEST_P(ExportOntoTheCatalogue, IsRefusedAndWritesNothing) {
    const CatalogueTarget& target = GetParam();
    const fs::path windows = root.driveC() / "WINDOWS";
    fs::create_directories(windows);
    if (target.catalogueExists)
        TempRoot::writeFile(CatalogueFile(root), kCatalogue);
    const fs::path path = target.make(root);
    const auto before = FilesUnder(windows);
    const fs::file_type type = fs::symlink_status(path).type();
    const ProgramRun run =
        RunProgram("launcher", {"--export-csv", QString::fromStdString(path.string())}, root.path(),
                   root.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, path.string() +
                           " is the catalogue C:\\WINDOWS\\games.ini itself: nothing was written; "
                           "write the CSV to another file.\n");
    // Hidden temporary files included: nothing new in the Windows directory.
    EXPECT_EQ(FilesUnder(windows), before);
    EXPECT_EQ(fs::symlink_status(path).type(), type);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, ExportOntoTheCatalogue,
    ::testing::Values(
        CatalogueTarget{"ItsPath", [](const TempRoot& r) { return CatalogueFile(r); }},
        CatalogueTarget{"OtherLetterCase",
                        [](const TempRoot& r) { return r.driveC() / "WINDOWS/GAMES.INI"; }},
        CatalogueTarget{
            "WithDotsOnTheWay",
            [](const TempRoot& r) { return r.driveC() / "WINDOWS/../WINDOWS/./games.ini"; }},
        CatalogueTarget{"ThroughALinkedFolder",
                        [](const TempRoot& r) {
                            fs::create_directory_symlink(r.driveC() / "WINDOWS",
                                                         r.path() / "windows-link");
                            return r.path() / "windows-link/games.ini";
                        }},
        CatalogueTarget{"ALinkToIt",
                        [](const TempRoot& r) {
                            fs::create_symlink(CatalogueFile(r), r.path() / "link.csv");
                            return r.path() / "link.csv";
                        }},
        CatalogueTarget{"AHardLinkToIt",
                        [](const TempRoot& r) {
                            fs::create_hard_link(CatalogueFile(r), r.path() / "hard.csv");
                            return r.path() / "hard.csv";
                        }},
        // With no catalogue yet, the CSV would become the catalogue.
        CatalogueTarget{"ItsPathBeforeItExists", [](const TempRoot& r) { return CatalogueFile(r); },
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// CSV round trips: a catalogue in the form the window writes comes out as
// CSV and goes back into an empty catalogue byte for byte; importing the
// file once more adds nothing.
struct CsvRoundTripCase {
    const char* name;
    std::string catalogue;
    std::string csv;
    int entries;
};

void PrintTo(const CsvRoundTripCase& trip, std::ostream* out) {
    *out << trip.name;
}

class CsvRoundTrip : public RootTest, public ::testing::WithParamInterface<CsvRoundTripCase> {};

TEST_P(CsvRoundTrip, GivesTheCatalogueBackByteForByte) {
    const CsvRoundTripCase& trip = GetParam();
    const std::string count = std::to_string(trip.entries);
    TempRoot::writeFile(CatalogueFile(root), trip.catalogue);
    const fs::path csv = root.path() / "catalogue.csv";
    const QString csvArgument = QString::fromStdString(csv.string());
    const ProgramRun out =
        RunProgram("launcher", {"--export-csv", csvArgument}, root.path(), root.path());
    EXPECT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out, "Wrote " + count + " entries to " + csv.string() + ".\n");
    EXPECT_EQ(TempRoot::readFile(csv), trip.csv);

    // Into an empty catalogue: the same file again.
    fs::remove(CatalogueFile(root));
    const ProgramRun in =
        RunProgram("launcher", {"--import-csv", csvArgument}, root.path(), root.path());
    EXPECT_EQ(in.exitCode, 0) << in.err;
    EXPECT_EQ(in.out, "Added " + count +
                          " entries to C:\\WINDOWS\\games.ini; 0 already there were skipped.\n");
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), trip.catalogue);

    // Once more: everything is there already, and the file stays.
    const ProgramRun again =
        RunProgram("launcher", {"--import-csv", csvArgument}, root.path(), root.path());
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "Added 0 entries to C:\\WINDOWS\\games.ini; " + count +
                             " already there were skipped.\n");
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), trip.catalogue);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, CsvRoundTrip,
    ::testing::Values(
        // The Windows-1252 letters (é, ß, €, „) come out as UTF-8 and go back
        // in as the same bytes; fields with commas and quotes are quoted.
        CsvRoundTripCase{"Windows1252Letters",
                         "Caf\xE9\r\nC:\\CAFE\\CAFE.COM -a \"x\", y\r\nnone\r\n \r\n"
                         "Stra\xDF"
                         "e \x80\r\nC:\\S.EXE\r\nC:\\SET.EXE\r\n \r\n"
                         "\x84Quote\x93+\r\nC:\\Q.EXE\r\nnone\r\n \r\n",
                         "Kind,Name,RUN,SETUP\r\n"
                         "DOS,Caf\xC3\xA9,\"C:\\CAFE\\CAFE.COM -a \"\"x\"\", y\",none\r\n"
                         "DOS,Stra\xC3\x9F"
                         "e \xE2\x82\xAC,C:\\S.EXE,C:\\SET.EXE\r\n"
                         "Windows,\xE2\x80\x9EQuote\xE2\x80\x9C,C:\\Q.EXE,none\r\n",
                         3},
        // A Windows name that ends in "+" keeps it: the CSV names it as
        // listed, without the marker, and the import adds the marker only.
        CsvRoundTripCase{
            "WindowsNamesEndingInPlusSigns",
            "C+++\r\nC:\\CPP.EXE\r\nnone\r\n \r\nNotepad+\r\nC:\\N.EXE\r\nnone\r\n \r\n",
            "Kind,Name,RUN,SETUP\r\nWindows,C++,C:\\CPP.EXE,none\r\n"
            "Windows,Notepad,C:\\N.EXE,none\r\n",
            2}),
    [](const auto& info) { return std::string(info.param.name); });

// An import adds to the catalogue what the window's Add adds for the same
// entries, skipping those already there (an entry the rebuild would write
// alike counts as there) and those the file holds twice.
TEST_F(LauncherShell, CsvImportAddsWhatTheWindowsAddAdds) {
    TempRoot::writeFile(CatalogueFile(root), kCatalogue);
    const fs::path csv = root.path() / "more.csv";
    // No header, LF line ends, a blank line and a last record without an end.
    TempRoot::writeFile(csv, "dos,Tetris,C:\\T\\TETRIS.EXE,none\n"
                             "DOS,Doom,C:\\DOOM.EXE,none\n"
                             "\n"
                             "WINDOWS,Paint,C:\\PAINT.EXE,\"C:\\P\\SET UP.EXE\"\n"
                             "DOS,Tetris,C:\\T\\TETRIS.EXE,none");
    // Of the four records two are added, Tetris and Paint. Doom is skipped because the stored
    // "doom" would be written back as "Doom", and the second Tetris because the file has already
    // brought it, which makes "2 already there". The blank line is no record, and the kind is read
    // in either case.
    const ProgramRun run =
        RunProgram("launcher", {"--import-csv", QString::fromStdString(csv.string())}, root.path(),
                   root.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "Added 2 entries to C:\\WINDOWS\\games.ini; 2 already there were skipped.\n");
    // The calls follow the order of the records in the file, as the import does.
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), AfterWindowChange([](Catalogue& c) {
                  AddEntry(c, {"Tetris", "C:\\T\\TETRIS.EXE", "none", false});
                  AddEntry(c, {"Paint", "C:\\PAINT.EXE", "C:\\P\\SET UP.EXE", true});
              }));
}

// A CSV file that must be refused as a whole, with the expected report.
struct CsvRefusal {
    const char* name;
    std::string csv;
    std::string err; // standard error, whole, {file} for the file's path
};

void PrintTo(const CsvRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class CsvImportRefused : public RootTest, public ::testing::WithParamInterface<CsvRefusal> {};

// Checks that an import is all or nothing: after a refused line, the valid records of the same
// file are not added either.
TEST_P(CsvImportRefused, SaysTheLineAndWritesNothing) {
    const CsvRefusal& refusal = GetParam();
    TempRoot::writeFile(CatalogueFile(root), kCatalogue);
    const fs::path csv = root.path() / "refused.csv";
    TempRoot::writeFile(csv, refusal.csv);
    const ProgramRun run =
        RunProgram("launcher", {"--import-csv", QString::fromStdString(csv.string())}, root.path(),
                   root.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // A copy, because the parameter is const and the path of the temporary root is known only now.
    std::string err = refusal.err;
    // Each `err` has to contain {file}, which kNothing supplies. Without it find returns npos and
    // replace throws. The 6 is the length of the placeholder.
    err.replace(err.find("{file}"), 6, csv.string());
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), kCatalogue);
}

// A valid record of exactly one line. Before a bad record it moves the expected line number to 2,
// and it shows that a good record is not imported on its own.
const std::string kGoodRecord = "DOS,Tetris,C:\\TETRIS.EXE,none\r\n";
const std::string kNothing = "Nothing was imported from {file}.\n";

INSTANTIATE_TEST_SUITE_P(
    Table, CsvImportRefused,
    ::testing::Values(
        // The CJK letter stands on the third line, in a field that began on
        // the second.
        CsvRefusal{"CjkLetter",
                   kGoodRecord + "DOS,Chess,\"C:\\CHESS.EXE\r\n\xE4\xB8\xAD\",none\r\n" +
                       kGoodRecord,
                   "Line 3: The RUN file name holds \"\xE4\xB8\xAD\", which the catalogue's code "
                   "page, Windows-1252, cannot hold.\n" +
                       kNothing},
        CsvRefusal{"EveryRefusedLine",
                   "Kind,Name,RUN,SETUP\r\nOS/2,A,B,C\r\nDOS,A,B\r\nDOS,A,B,C,D\r\n" + kGoodRecord,
                   "Line 2: the kind is DOS or Windows, not \"OS/2\".\n"
                   "Line 3: a record has four fields (kind, name, RUN file, SETUP file); this one "
                   "has 3.\n"
                   "Line 4: a record has four fields (kind, name, RUN file, SETUP file); this one "
                   "has 5.\n" +
                       kNothing},
        CsvRefusal{"EditorRefusals",
                   kGoodRecord + "DOS,Chess,C:\\CHESS.EXE,\r\nWindows,Write,C:\\W^.EXE,none\r\n",
                   "Line 2: Please supply the following information: SETUP File name.\n"
                   "Line 3: \"^\" cannot be used in the RUN file name.\n" +
                       kNothing},
        // Stored, a DOS name ending in the marker would come back as the
        // Windows entry without it.
        CsvRefusal{"DosNameEndingInTheMarker", kGoodRecord + "DOS,C+,C:\\CPP.EXE,none\r\n",
                   "Line 2: \"+\" cannot end the Program Name of a DOS program: it marks a "
                   "Windows program (give the kind Windows instead).\n" +
                       kNothing},
        // A catalogue line holds no line break: the entry would fall apart.
        CsvRefusal{"LineBreakInAField", "DOS,\"Two\nLines\",C:\\T.EXE,none\r\n",
                   "Line 1: A line break cannot be used in the Program Name.\n" + kNothing},
        // A NUL would end the catalogue's text: said as what it is, on the
        // line where it stands.
        CsvRefusal{"NulInAField",
                   kGoodRecord + "DOS,\"Two\r\nNul" + std::string(1, '\0') +
                       "s\",C:\\T.EXE,none\r\n",
                   "Line 3: The Program Name holds a NUL byte, which a catalogue line cannot "
                   "hold.\n" +
                       kNothing},
        CsvRefusal{"QuoteNeverEnds",
                   kGoodRecord + "DOS,\"Chess,C:\\CHESS.EXE,none\r\n" + kGoodRecord,
                   "Line 2: a quoted field that never ends.\n" + kNothing},
        CsvRefusal{"QuoteInsideAField", kGoodRecord + "DOS,Ch\"ess,C:\\CHESS.EXE,none\r\n",
                   "Line 2: a quote inside a field that does not start with one.\n" + kNothing},
        CsvRefusal{"TextAfterTheQuote", "DOS,\"Chess\"x,C:\\CHESS.EXE,none\r\n",
                   "Line 1: text after the closing quote of a field.\n" + kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder in place of the file is refused with the same words as a missing file on import and as
// a missing folder on export.
TEST_F(LauncherShell, CsvFilesThatCannotBeUsedAreSaid) {
    TempRoot::writeFile(CatalogueFile(root), kCatalogue);
    const fs::path folder = root.path() / "folder";
    fs::create_directories(folder);
    const std::string missing = (root.path() / "missing.csv").string();
    const std::string inMissingFolder = (root.path() / "nowhere/out.csv").string();
    const std::pair<QStringList, std::string> cases[] = {
        {{"--import-csv", QString::fromStdString(missing)}, "Cannot open file " + missing + ".\n"},
        {{"--import-csv", QString::fromStdString(folder.string())},
         "Cannot open file " + folder.string() + ".\n"},
        {{"--export-csv", QString::fromStdString(inMissingFolder)},
         "Cannot create file " + inMissingFolder + ".\n"},
        {{"--export-csv", QString::fromStdString(folder.string())},
         "Cannot create file " + folder.string() + ".\n"},
    };
    // The path appears in the message as it was given, in the host's spelling and not as a drive
    // path.
    for (const auto& [arguments, err] : cases) {
        const ProgramRun run = RunProgram("launcher", arguments, root.path(), root.path());
        EXPECT_EQ(run.exitCode, 1) << err;
        EXPECT_EQ(run.err, err);
    }
    // Neither the failed imports nor the failed exports may touch the catalogue.
    EXPECT_EQ(TempRoot::readFile(CatalogueFile(root)), kCatalogue);
    // The export's temporary file does not stay beside the folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(root.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".folder")) << entry.path();
}
