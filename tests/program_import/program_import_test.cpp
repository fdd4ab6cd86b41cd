// Import of a folder of programs: which entries the rules propose for a
// layout of program folders (a table, on real files made of the programs
// that nasm assembles for the fixture), the fixture tree with its links and
// its depth bound, and the command that adds them to the catalogue.

#include "launcher/logic/catalogue_commands.h"
#include "launcher/logic/catalogue_lock.h"
#include "launcher/logic/program_import.h"
#include "tests/processes/hello_programs.h"
#include "tests/shell/shell_program.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both folders come from macros that the build sets. Single programs are read from kPrograms by
// name, and kTree holds a ready-made GAMES folder. The tests only read from them and do their
// writing in copies under their own roots.
const fs::path kPrograms = VANTOREL_IMPORT_PROGRAMS;
const fs::path kTree = VANTOREL_IMPORT_TREE;

// The fixture's programs are built only where nasm is installed.
#define REQUIRE_FIXTURE()                                                                          \
    if (!fs::exists(kTree / "GAMES"))                                                              \
    GTEST_SKIP() << "the import fixture was not built (nasm is missing)"

// One file of a layout: an assembled program, padded with zero bytes to make
// it larger, or text.
struct LayoutFile {
    // Names are UTF-8 here, while the expected entries are in Windows-1252: a folder written as
    // CAF\xC3\x89 comes back as CAF\xC9.
    const char* path; // below the imported folder, '/' between names (UTF-8)
    // The name of a file in kPrograms. When it is set, text is ignored; when it is null, the file
    // holds text alone and padding is ignored.
    const char* program = nullptr;
    std::size_t padding = 0;
    const char* text = "";
};

// An entry as the table writes it: kind, name, RUN and SETUP, the paths
// below the imported folder C:\TOP.
std::string Entry(bool windows, const std::string& name, const std::string& run,
                  const std::string& setup) {
    // "none" stands for a missing SETUP file and stays as it is; any other path gets the imported
    // folder in front. So "P\SETUP.EXE" becomes "C:\TOP\P\SETUP.EXE", and an empty path would
    // become "C:\TOP" without a backslash at its end.
    const auto full = [](const std::string& path) {
        return path == "none" ? path : "C:\\TOP" + (path.empty() ? "" : "\\" + path);
    };
    // This must stay the same format as the one Entries writes, since the tests compare the two as
    // plain strings.
    return std::string(windows ? "win" : "dos") + "|" + name + "|" + full(run) + "|" + full(setup);
}

// Keeps the order of the proposal, so comparing two lists also checks the order of the entries.
// Skipped files and programs still waiting for a drive are not in this list.
std::vector<std::string> Entries(const ImportProposal& proposal) {
    std::vector<std::string> entries;
    for (const ProposedEntry& entry : proposal.entries) {
        const EditorFields& f = entry.fields;
        entries.push_back(std::string(f.windowsProgram ? "win" : "dos") + "|" + f.name + "|" +
                          f.run + "|" + f.setup);
    }
    return entries;
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits. An empty entries list expects a proposal that holds no entry, not a failed proposal.
struct RuleCase {
    const char* name;
    std::vector<LayoutFile> files;
    std::vector<std::string> entries;
};

// GoogleTest finds this function by the type of its argument and prints the case by name instead
// of dumping the bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

// Only the top folder is made here; the folders below it are left to writeFile.
void WriteLayout(const fs::path& top, const std::vector<LayoutFile>& files) {
    fs::create_directories(top);
    for (const LayoutFile& file : files) {
        std::string bytes = file.text;
        // The zeros go after the program's last byte, so its header stays as it was and only the
        // size grows. In OtherwiseTheLargest, ONE.EXE and TWO.EXE are the same program, and the
        // 5000 extra bytes alone make TWO.EXE the main one.
        if (file.program)
            bytes = TempRoot::readFile(kPrograms / file.program) + std::string(file.padding, '\0');
        TempRoot::writeFile(top / file.path, bytes);
    }
}

class ImportRules : public RootTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ImportRules, ProposeTheEntriesOfTheTable) {
    // This has to stand in the test body itself: GTEST_SKIP returns from the function it is in, so
    // inside a helper it would let the test run on without its programs.
    REQUIRE_FIXTURE();
    WriteLayout(root.driveC() / "TOP", GetParam().files);
    // A folder without usable programs still gives a proposal, only an empty one, as
    // OnlySetupProgramsGiveNoEntry expects. A result that tests false means the folder itself was
    // not accepted.
    const auto proposal = ProposeImport("C:\\TOP");
    ASSERT_TRUE(proposal);
    EXPECT_EQ(Entries(*proposal), GetParam().entries);
}

// Each case gives its files, then the entries in their expected order. Some results are easy to
// misread. Among equal sizes a.EXE wins over C.EXE, though 'C' (0x43) comes before 'a' (0x61) in
// byte order, so names are compared without regard to case. "DOOM II" becomes "Doom ii": only the
// first letter of the whole name stays a capital, not that of each word. "Pad++" loses both plus
// signs, because a plus at the end of a catalogue name marks a Windows program.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImportRules,
    ::testing::Values(
        RuleCase{"NamedLikeItsFolderBeforeTheLargest",
                 {{"HELLO/BIG.EXE", "HUGEDOS.EXE"}, {"HELLO/HELLO.COM", "DOS.COM"}},
                 {Entry(false, "Hello", "HELLO\\HELLO.COM", "none")}},
        RuleCase{"NamedLikeItsFolderWithoutRegardToCase",
                 {{"Quest/BIG.EXE", "HUGEDOS.EXE"}, {"Quest/QUEST.exe", "DOS.EXE"}},
                 {Entry(false, "Quest", "Quest\\QUEST.exe", "none")}},
        RuleCase{"OtherwiseTheLargest",
                 {{"A/ONE.EXE", "DOS.EXE"},
                  {"A/TWO.EXE", "DOS.EXE", 5000},
                  {"A/THREE.COM", "DOS.COM", 100}},
                 {Entry(false, "A", "A\\TWO.EXE", "none")}},
        RuleCase{"OfEqualSizesTheFirstByName",
                 {{"A/b.EXE", "DOS.EXE"}, {"A/C.EXE", "DOS.EXE"}, {"A/a.EXE", "DOS.EXE"}},
                 {Entry(false, "A", "A\\a.EXE", "none")}},
        RuleCase{"SetupProgramsAreNeverTheMainOne",
                 {{"P/SETUP.EXE", "HUGEDOS.EXE"},
                  {"P/INSTALL.EXE", "HUGEDOS.EXE"},
                  {"P/Uninst.exe", "HUGEDOS.EXE"},
                  {"P/CONFIG.EXE", "HUGEDOS.EXE"},
                  {"P/GAME.EXE", "DOS.EXE"}},
                 {Entry(false, "P", "P\\GAME.EXE", "P\\SETUP.EXE")}},
        RuleCase{
            "InstallBeforeConfig",
            {{"P/CONFIG.EXE", "DOS.EXE"}, {"P/INSTALL.COM", "DOS.COM"}, {"P/P.EXE", "DOS.EXE"}},
            {Entry(false, "P", "P\\P.EXE", "P\\INSTALL.COM")}},
        RuleCase{"SetupNamesInAnyCase",
                 {{"P/main.exe", "DOS.EXE"}, {"P/setupsnd.exe", "DOS.EXE"}},
                 {Entry(false, "P", "P\\main.exe", "P\\setupsnd.exe")}},
        RuleCase{"AnUninstallerIsNoSetupProgram",
                 {{"P/P.EXE", "DOS.EXE"}, {"P/UNINS000.EXE", "DOS.EXE"}},
                 {Entry(false, "P", "P\\P.EXE", "none")}},
        RuleCase{"OnlySetupProgramsGiveNoEntry", {{"P/SETUP.EXE", "DOS.EXE"}}, {}},
        RuleCase{"APortableExecutableIsAWindowsEntry",
                 {{"PAD/PAD.EXE", "WINPE.EXE"}, {"PAD/SETUP.EXE", "DOS.EXE"}},
                 {Entry(true, "Pad", "PAD\\PAD.EXE", "PAD\\SETUP.EXE")}},
        RuleCase{"ANewExecutableIsAWindowsEntry",
                 {{"OLD/OLD.EXE", "WINNE.EXE"}},
                 {Entry(true, "Old", "OLD\\OLD.EXE", "none")}},
        RuleCase{"TheMainProgramsKindDecides",
                 {{"D/D.EXE", "DOS.EXE"}, {"D/HELPER.EXE", "WINPE.EXE"}},
                 {Entry(false, "D", "D\\D.EXE", "none")}},
        RuleCase{"ABatchFileIsADosEntry",
                 {{"B/GO.BAT", nullptr, 0, "@echo off\r\n"}},
                 {Entry(false, "B", "B\\GO.BAT", "none")}},
        RuleCase{"TheFormatDecidesNotTheName",
                 {{"X/FAKE.EXE", nullptr, 0, "Just text, but longer than the real program."},
                  {"X/HOST.EXE", nullptr, 0, "#!/bin/sh\necho a host script, long enough\n"},
                  {"X/REAL.COM", "DOS.COM"}},
                 {Entry(false, "X", "X\\REAL.COM", "none")}},
        RuleCase{
            "OnlyProgramNamesCount",
            {{"X/GAME.DAT", "HUGEDOS.EXE"}, {"X/GAME.DLL", "WINPE.EXE"}, {"X/GO.COM", "DOS.COM"}},
            {Entry(false, "X", "X\\GO.COM", "none")}},
        RuleCase{"EveryProgramFolderAnEntryInTheOrderOfNames",
                 {{"b/B.EXE", "DOS.EXE"}, {"A/A.EXE", "DOS.EXE"}, {"A/SUB/S.EXE", "WINPE.EXE"}},
                 {Entry(false, "A", "A\\A.EXE", "none"),
                  Entry(true, "Sub", "A\\SUB\\S.EXE", "none"),
                  Entry(false, "b", "b\\B.EXE", "none")}},
        RuleCase{"ProgramsInTheImportedFolderItself",
                 {{"TOP.EXE", "DOS.EXE"}},
                 {Entry(false, "Top", "TOP.EXE", "none")}},
        RuleCase{"NoNameEndsInTheWindowsMarker",
                 {{"C++/CC.EXE", "DOS.EXE"}, {"Pad++/PAD.EXE", "WINPE.EXE"}},
                 {Entry(false, "C", "C++\\CC.EXE", "none"),
                  Entry(true, "Pad", "Pad++\\PAD.EXE", "none")}},
        // DOS media name folders in capitals; a name is made as a user types
        // it (first letter a capital, the others small), a name with any
        // small letter (a sharp s included, which has no capital) is kept.
        RuleCase{"CapitalNamesAsAUserTypesThem",
                 {{"1942/1942.EXE", "DOS.EXE"},
                  {"CAF\xC3\x89/CAFE.EXE", "DOS.EXE"},
                  {"CLOCK/CLOCK.EXE", "WINPE.EXE"},
                  {"DOOM II/DOOM.EXE", "DOS.EXE"},
                  {"GRO\xC3\x9F/G.EXE", "DOS.EXE"},
                  {"SimCity/SC.EXE", "DOS.EXE"},
                  {"Z\xC3\x9CRICH/Z.EXE", "DOS.EXE"},
                  {"\xC5\x92UVRE/O.EXE", "DOS.EXE"}},
                 {Entry(false, "1942", "1942\\1942.EXE", "none"),
                  Entry(false, "Caf\xE9", "CAF\xC9\\CAFE.EXE", "none"),
                  Entry(true, "Clock", "CLOCK\\CLOCK.EXE", "none"),
                  Entry(false, "Doom ii", "DOOM II\\DOOM.EXE", "none"),
                  Entry(false, "GRO\xDF", "GRO\xDF\\G.EXE", "none"),
                  Entry(false, "SimCity", "SimCity\\SC.EXE", "none"),
                  Entry(false, "Z\xFCrich", "Z\xDCRICH\\Z.EXE", "none"),
                  Entry(false, "\x8Cuvre", "\x8CUVRE\\O.EXE", "none")}},
        RuleCase{"AFieldSeparatorInANameGivesNoEntry", {{"F^X/F.EXE", "DOS.EXE"}}, {}},
        RuleCase{"Windows1252NamesAreKept",
                 {{"Caf\xC3\xA9/Caf\xC3\xA9.EXE", "DOS.EXE"}},
                 {Entry(false, "Caf\xE9", "Caf\xE9\\Caf\xE9.EXE", "none")}},
        RuleCase{"NamesThatWindows1252CannotHoldAreSkipped",
                 {{"\xE6\x97\xA5\xE6\x9C\xAC/GAME.EXE", "DOS.EXE"},
                  {"OK/\xE6\x97\xA5.EXE", "HUGEDOS.EXE"},
                  {"OK/OK2.EXE", "DOS.EXE"}},
                 {Entry(false, "Ok", "OK\\OK2.EXE", "none")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two host folders whose names differ only in case name the same Windows
// path: the first in byte order gives the entry.
TEST_F(RootTest, FoldersThatWindowsCannotTellApartGiveOneEntry) {
    REQUIRE_FIXTURE();
    // This needs a host file system that tells Foo from FOO; otherwise both paths would be one
    // file. 'O' (0x4F) comes before 'o' (0x6F), so FOO is first in byte order and keeps its entry.
    WriteLayout(root.driveC() / "TOP", {{"Foo/FOO.EXE", "DOS.EXE"}, {"FOO/FOO.EXE", "DOS.EXE"}});
    auto proposal = ProposeImport("C:\\TOP");
    ASSERT_TRUE(proposal);
    // The catalogue is empty, so the skip expected below can only come from a repeat within the
    // proposal. Its reason differs from the one given for a RUN file that the catalogue already
    // holds.
    SkipCatalogued(*proposal, Catalogue());
    EXPECT_EQ(Entries(*proposal),
              (std::vector<std::string>{Entry(false, "Foo", "FOO\\FOO.EXE", "none")}));
    ASSERT_EQ(proposal->skipped.size(), 1U);
    EXPECT_EQ(proposal->skipped[0].path, "C:\\TOP\\Foo\\FOO.EXE");
    EXPECT_EQ(proposal->skipped[0].reason, "its RUN file is proposed already");
}

// The notes of a proposal as "path|reason".
std::vector<std::string> Notes(const ImportProposal& proposal) {
    // Keeps the order in which the notes were made. A test that does not care about that order has
    // to sort them or count single notes.
    std::vector<std::string> notes;
    for (const ImportNote& note : proposal.skipped)
        notes.push_back(note.path + "|" + note.reason);
    return notes;
}

// Gives each test its own copy of the GAMES tree as C:\GAMES.
class FixtureTree : public RootTest {
  protected:
    void SetUp() override {
        // Without this check fs::copy would throw for a missing source, and the tests would fail
        // here instead of being skipped by REQUIRE_FIXTURE. The links are copied as links; if
        // their targets were copied instead, LINKED and LINKED.EXE would be ordinary entries and
        // the notes about links would never appear.
        if (fs::exists(kTree / "GAMES"))
            fs::copy(kTree / "GAMES", root.driveC() / "GAMES",
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
};

TEST_F(FixtureTree, ProposesOneEntryPerProgramFolderWithoutFollowingLinksOrGoingTooDeep) {
    REQUIRE_FIXTURE();
    const auto proposal = ProposeImport("C:\\GAMES");
    ASSERT_TRUE(proposal);
    // The order follows the folders' paths, not the entries' names: L4 comes before Hello because
    // DEEP sorts before HELLO. Counted from GAMES, DEEP is level 1 and L4 level 4, the last one
    // searched by default; L5 is level 5 and gives only a note.
    const std::vector<std::string> expected = {
        "dos|L4|C:\\GAMES\\DEEP\\L2\\L3\\L4\\FOUND.COM|none",
        "dos|Hello|C:\\GAMES\\HELLO\\HELLO.COM|C:\\GAMES\\HELLO\\SETUP.EXE",
        "dos|Tools|C:\\GAMES\\TOOLS\\MAIN.EXE|none",
        "win|Winpad|C:\\GAMES\\WINPAD\\PAD.EXE|C:\\GAMES\\WINPAD\\INSTALL.EXE",
    };
    EXPECT_EQ(Entries(*proposal), expected);
    const std::vector<std::string> notes = {
        "C:\\GAMES\\LINKED|a symbolic link: not followed",
        "C:\\GAMES\\DATA\\FAKE.EXE|not a DOS or Windows program or batch file",
        "C:\\GAMES\\DEEP\\L2\\L3\\L4\\L5|deeper than 4 levels: not searched",
        "C:\\GAMES\\SETUPS|holds only setup programs",
        "C:\\GAMES\\TOOLS\\LINKED.EXE|a symbolic link: not followed",
    };
    std::vector<std::string> got = Notes(*proposal);
    // Both lists are sorted first, so the test fixes which notes there are but not the order in
    // which the walk makes them.
    std::ranges::sort(got);
    std::vector<std::string> want = notes;
    std::ranges::sort(want);
    EXPECT_EQ(got, want);
}

TEST_F(FixtureTree, ADeeperBoundFindsTheDeeperProgram) {
    REQUIRE_FIXTURE();
    // Levels count from the imported folder. Seen from DEEP, L4 is level 3 and L5 level 4, so both
    // lie within the bound of 5, while from GAMES L5 was level 5 and past the default of 4.
    const auto proposal = ProposeImport("C:\\GAMES\\DEEP", 5);
    ASSERT_TRUE(proposal);
    EXPECT_EQ(Entries(*proposal), (std::vector<std::string>{
                                      "dos|L4|C:\\GAMES\\DEEP\\L2\\L3\\L4\\FOUND.COM|none",
                                      "dos|L5|C:\\GAMES\\DEEP\\L2\\L3\\L4\\L5\\DEEPER.COM|none"}));
}

// The fixture's folders through drive Z:, which maps the host's root.
std::string OnDriveZ(const fs::path& host) {
    // The host path must be absolute, since its leading slash becomes the backslash after the
    // colon: /tmp/r/GAMES gives Z:\tmp\r\GAMES.
    std::string path = "Z:" + host.string();
    std::ranges::replace(path, '/', '\\');
    return path;
}

TEST_F(FixtureTree, DosProgramsOnTheDriveThatDosCannotSeeGetADriveOfTheirOwn) {
    REQUIRE_FIXTURE();
    // The folder can also be reached as C:\GAMES, but the proposal keeps to the drive it was asked
    // for, and that decides what DOS can see.
    const std::string games = OnDriveZ(root.driveC() / "GAMES");
    auto proposal = ProposeImport(games);
    ASSERT_TRUE(proposal);
    // A Windows program runs from Z: as it is; the DOS ones wait for a drive.
    const std::string winpad =
        "win|Winpad|" + games + "\\WINPAD\\PAD.EXE|" + games + "\\WINPAD\\INSTALL.EXE";
    EXPECT_EQ(Entries(*proposal), std::vector<std::string>{winpad});
    // The three are L4, Hello and Tools. They are kept apart from the entries until MapOwnDrive
    // finds them a letter.
    EXPECT_EQ(proposal->onDosBoxDrive.size(), 3u);

    // D: is the first letter the drives file leaves free.
    MapOwnDrive(*proposal, games);
    ASSERT_TRUE(proposal->ownDrive);
    EXPECT_EQ(proposal->ownDrive->letter, 'D');
    // The new drive maps the imported folder itself, not its parent, so GAMES drops out of the
    // paths: Z:\...\GAMES\HELLO\HELLO.COM becomes D:\HELLO\HELLO.COM.
    EXPECT_EQ(proposal->ownDrive->host, (root.driveC() / "GAMES").string());
    EXPECT_TRUE(proposal->onDosBoxDrive.empty());
    // The DOS entries are added behind those already there, in their own order, and their SETUP
    // paths move to the new drive too. The Windows entry keeps its path on Z:.
    EXPECT_EQ(Entries(*proposal),
              (std::vector<std::string>{winpad, "dos|L4|D:\\DEEP\\L2\\L3\\L4\\FOUND.COM|none",
                                        "dos|Hello|D:\\HELLO\\HELLO.COM|D:\\HELLO\\SETUP.EXE",
                                        "dos|Tools|D:\\TOOLS\\MAIN.EXE|none"}));
    std::ostringstream table;
    PrintProposal(*proposal, table);
    // The mapping is the first line of the table, before the entries that depend on it. Its
    // columns are separated by tabs, and the text after the host path is left unchecked.
    EXPECT_TRUE(table.str().starts_with("map\tD:\t" + (root.driveC() / "GAMES").string() + "\t"))
        << table.str();
}

TEST_F(FixtureTree, WithoutAFreeLetterTheDosProgramsOnZArePassedOver) {
    REQUIRE_FIXTURE();
    // Maps the 22 letters from D to Y; C and Z are in use already. They can all point to the same
    // folder, since only the letters being taken matters here.
    for (char letter = 'D'; letter < 'Z'; ++letter)
        root.mapDrive(letter, root.driveC());
    const std::string hello = OnDriveZ(root.driveC() / "GAMES" / "HELLO");
    auto proposal = ProposeImport(hello);
    ASSERT_TRUE(proposal);
    MapOwnDrive(*proposal, hello);
    EXPECT_FALSE(proposal->ownDrive);
    EXPECT_TRUE(Entries(*proposal).empty());
    // With no letter free, the waiting program turns into a note, and the note names the folder
    // that was to be mapped, not the program file.
    EXPECT_EQ(Notes(*proposal), std::vector<std::string>{hello + "|a DOS program on drive Z:, "
                                                                 "which DOS cannot see, and no "
                                                                 "drive letter is free to map "
                                                                 "to it"});
}

TEST_F(FixtureTree, AFolderReachedThroughALinkIsNotWalked) {
    REQUIRE_FIXTURE();
    // A link met during a walk gives a note and the walk goes on, but as the imported folder
    // itself it gives no proposal at all. A file and a missing folder end the same way.
    EXPECT_FALSE(ProposeImport("C:\\GAMES\\LINKED"));
    EXPECT_FALSE(ProposeImport("C:\\GAMES\\HELLO\\HELLO.COM"));
    EXPECT_FALSE(ProposeImport("C:\\GAMES\\MISSING"));
}

TEST_F(FixtureTree, EntriesWhoseRunFileIsCataloguedAreSkippedWithoutRegardToCase) {
    REQUIRE_FIXTURE();
    auto proposal = ProposeImport("C:\\GAMES");
    ASSERT_TRUE(proposal);
    Catalogue catalogue;
    // Four lines make one entry: name, RUN, SETUP and a last line that holds a blank here. Only
    // the RUN file is compared: Hello is found although its path is in small letters, and Winpad
    // although the catalogue calls it Pad+.
    catalogue.rawdata = LineList({"Hello", "c:\\games\\hello\\hello.com", "none", " ", "Pad+",
                                  "C:\\GAMES\\WINPAD\\PAD.EXE", "none", " "});
    catalogue.loadlists();
    SkipCatalogued(*proposal, catalogue);
    EXPECT_EQ(Entries(*proposal),
              (std::vector<std::string>{"dos|L4|C:\\GAMES\\DEEP\\L2\\L3\\L4\\FOUND.COM|none",
                                        "dos|Tools|C:\\GAMES\\TOOLS\\MAIN.EXE|none"}));
    const std::vector<std::string> notes = Notes(*proposal);
    // The notes from the walk itself are still in the list, so each expected note is counted
    // instead of comparing the whole list.
    EXPECT_EQ(std::ranges::count(notes, "C:\\GAMES\\HELLO\\HELLO.COM|its RUN file is in the "
                                        "catalogue already"),
              1);
    EXPECT_EQ(std::ranges::count(notes, "C:\\GAMES\\WINPAD\\PAD.EXE|its RUN file is in the "
                                        "catalogue already"),
              1);
}

// The import command on the fixture tree, with the catalogue in the root's
// Windows directory.
class ImportCommand : public FixtureTree {
  protected:
    // Inside this fixture and its tests the name Catalogue means this function and hides the type
    // of the same name that the tests above use.
    fs::path Catalogue() const { return root.driveC() / "WINDOWS" / "games.ini"; }
    int Run(const std::string& folder, bool dryRun) {
        // The streams are emptied before every run, so out and err show only what the last command
        // wrote.
        out.str("");
        err.str("");
        return RunImportCommand({.folder = folder, .dryRun = dryRun}, out, err);
    }
    std::ostringstream out;
    std::ostringstream err;
};

// A catalogue that holds one entry of its own, and the fixture's entries as
// the import adds them: every group in the order of the whole record lines.
const std::string kOwnEntry = "Chess\r\nC:\\CHESS\\CHESS.EXE\r\nnone\r\n \r\n";
// Here Hello comes before L4, the reverse of the proposal's order, because the catalogue is sorted
// by its record lines and not by folder. Each group is four lines ending in CR LF, and a Windows
// entry has a plus after its name.
const std::string kImported = "Chess\r\nC:\\CHESS\\CHESS.EXE\r\nnone\r\n \r\n"
                              "Hello\r\nC:\\GAMES\\HELLO\\HELLO.COM\r\n"
                              "C:\\GAMES\\HELLO\\SETUP.EXE\r\n \r\n"
                              "L4\r\nC:\\GAMES\\DEEP\\L2\\L3\\L4\\FOUND.COM\r\nnone\r\n \r\n"
                              "Tools\r\nC:\\GAMES\\TOOLS\\MAIN.EXE\r\nnone\r\n \r\n"
                              "Winpad+\r\nC:\\GAMES\\WINPAD\\PAD.EXE\r\n"
                              "C:\\GAMES\\WINPAD\\INSTALL.EXE\r\n \r\n";

TEST_F(ImportCommand, ADryRunPrintsTheTableAndWritesNothing) {
    REQUIRE_FIXTURE();
    // Run first without a catalogue, to show that a dry run does not create one, and then with
    // one, to show that it leaves its bytes alone.
    EXPECT_EQ(Run("C:\\GAMES", true), kCommandDone);
    EXPECT_FALSE(fs::exists(Catalogue()));
    TempRoot::writeFile(Catalogue(), kOwnEntry);
    // The folder is given as a host path this time, yet the table below shows Windows paths on C:.
    EXPECT_EQ(Run((root.driveC() / "GAMES").string(), true), kCommandDone);
    EXPECT_EQ(TempRoot::readFile(Catalogue()), kOwnEntry);
    const std::string table = out.str();
    EXPECT_NE(table.find("add\tWindows\tWinpad\tC:\\GAMES\\WINPAD\\PAD.EXE\t"
                         "C:\\GAMES\\WINPAD\\INSTALL.EXE\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("skip\tC:\\GAMES\\LINKED\ta symbolic link: not followed\n"),
              std::string::npos)
        << table;
    // The 5 notes are the ones the walk of the tree makes: two links, one file that is no program,
    // one folder too deep and one with setup programs only.
    EXPECT_NE(table.find("Dry run: 4 entries would be added, 5 notes; nothing was written.\n"),
              std::string::npos)
        << table;
}

TEST_F(ImportCommand, AddsTheEntriesAndASecondImportSkipsThemAll) {
    REQUIRE_FIXTURE();
    TempRoot::writeFile(Catalogue(), kOwnEntry);
    EXPECT_EQ(Run("C:\\GAMES", false), kCommandDone);
    EXPECT_EQ(TempRoot::readFile(Catalogue()), kImported);
    EXPECT_NE(out.str().find("4 entries added to C:\\WINDOWS\\games.ini, 5 notes.\n"),
              std::string::npos)
        << out.str();

    // The second run spells the folder in small letters. It must still recognise all four RUN
    // files, or the catalogue would get every entry twice.
    EXPECT_EQ(Run("c:\\games", false), kCommandDone);
    EXPECT_EQ(TempRoot::readFile(Catalogue()), kImported);
    EXPECT_EQ(out.str().find("add\t"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0 entries added"), std::string::npos) << out.str();
}

TEST_F(ImportCommand, RefusesAndWritesNothing) {
    REQUIRE_FIXTURE();
    // A catalogue cut short in its second group.
    const std::string damaged = kOwnEntry + "Cut\r\nC:\\CUT.EXE\r\n";
    TempRoot::writeFile(Catalogue(), damaged);
    EXPECT_EQ(Run("C:\\GAMES", false), kCommandRefused);
    EXPECT_NE(err.str().find("is damaged from line 5 on"), std::string::npos) << err.str();
    EXPECT_EQ(TempRoot::readFile(Catalogue()), damaged);

    // The catalogue is whole again, so the refusals that follow can only come from the folders:
    // one missing, one a link, one on a drive that is not mapped.
    TempRoot::writeFile(Catalogue(), kOwnEntry);
    for (const char* folder : {"C:\\GAMES\\MISSING", "C:\\GAMES\\LINKED", "Q:\\GAMES"}) {
        EXPECT_EQ(Run(folder, false), kCommandRefused) << folder;
        EXPECT_NE(err.str().find(folder), std::string::npos) << err.str();
        EXPECT_EQ(TempRoot::readFile(Catalogue()), kOwnEntry);
    }
}

TEST_F(ImportCommand, WhileAWindowHoldsTheCatalogueOnlyADryRunGoesOn) {
    REQUIRE_FIXTURE();
    TempRoot::writeFile(Catalogue(), kOwnEntry);
    CatalogueLock window;
    // The lock has to be held before the import starts and stays held through both runs. Whatever
    // this call writes to err is cleared by the next Run.
    ASSERT_EQ(window.HoldForWindow(err), CatalogueLock::Outcome::Held);
    EXPECT_EQ(Run("C:\\GAMES", false), kCommandLocked);
    EXPECT_NE(err.str().find("is in use by a launcher window"), std::string::npos) << err.str();
    // The locked command stops before it prints a table, so nobody sees entries listed as added
    // that were not.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(TempRoot::readFile(Catalogue()), kOwnEntry);
    // A dry run writes nothing to the catalogue, so it goes ahead while the window still holds the
    // lock.
    EXPECT_EQ(Run("C:\\GAMES", true), kCommandDone) << err.str();
    EXPECT_NE(out.str().find("Dry run: 4 entries"), std::string::npos) << out.str();
}

TEST_F(ImportCommand, AFolderOnNoDriveIsRefused) {
    REQUIRE_FIXTURE();
    // This folder lies beside the root and not in it, so the test removes it itself. The checks
    // below are EXPECTs for that reason: a failed ASSERT would return before remove_all.
    const fs::path elsewhere = root.path().string() + "-elsewhere";
    fs::create_directories(elsewhere / "GAME");
    fs::copy_file(kPrograms / "DOS.COM", elsewhere / "GAME" / "GAME.COM");
    // Only drive C: no drive maps the host's root.
    TempRoot::writeFile(root.path() / "drives", "C=drive_c\r\n");
    EXPECT_EQ(Run(elsewhere.string(), false), kCommandRefused);
    EXPECT_NE(err.str().find("is on none of the drives"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(Catalogue()));
    fs::remove_all(elsewhere);
}

// The launcher program itself, as a shell runs it: no display, a host path
// taken from the current directory.
TEST_F(ImportCommand, TheLauncherImportsFromAShell) {
    REQUIRE_FIXTURE();
    const auto launcher = [&](const QStringList& arguments) {
        // The last argument is the directory the launcher starts in. With drive C there, the bare
        // name GAMES means C:\GAMES.
        const ProgramRun run = RunProgram("launcher", arguments, root.path(), root.driveC());
        // An ASSERT would not compile here, since it returns without a value and this lambda
        // returns the run.
        EXPECT_TRUE(run.finished);
        return run;
    };
    ProgramRun run = launcher({"--import", "GAMES", "--dry-run"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("add\tDOS\tHello\tC:\\GAMES\\HELLO\\HELLO.COM\t"), std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(Catalogue()));

    TempRoot::writeFile(Catalogue(), kOwnEntry);
    run = launcher({"--import", "GAMES"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(TempRoot::readFile(Catalogue()), kImported);
    // The same folder by its absolute host path: its RUN files come out as the same C: paths, so
    // nothing is added a second time.
    run = launcher({"--import", (root.driveC() / "GAMES").c_str()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(TempRoot::readFile(Catalogue()), kImported);

    run = launcher({"--import", "GAMES/MISSING"});
    // Exit code 1 is for a folder that cannot be imported, 2 for arguments that do not fit
    // together. The message shows the Windows path, although a relative host path was given.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Cannot read the folder C:\\GAMES\\MISSING"), std::string::npos)
        << run.err;
    run = launcher({"--dry-run"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("launcher: --dry-run needs --import."), std::string::npos) << run.err;
    EXPECT_EQ(TempRoot::readFile(Catalogue()), kImported);
}

// A folder outside every drive but Z: gets a drive of its own in the drives
// file, and its DOS program then runs from it in DOSBox.
TEST_F(ImportCommand, AFolderOnlyOnZGetsADriveAndItsDosProgramRuns) {
    // This test uses its own HELLO.COM and not the import fixture, so it checks for that program
    // and for DOSBox instead of calling REQUIRE_FIXTURE.
    if (!fs::exists(HelloProgram("HELLO.COM")) || !win::FindRunner(win::kDosRunner))
        GTEST_SKIP() << "HELLO.COM or DOSBox is missing";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Inside the root but outside drive_c, so only Z: reaches it and the import has to map a new
    // drive.
    const fs::path games = root.path() / "home" / "GAMES";
    fs::create_directories(games / "HELLO");
    fs::copy_file(HelloProgram("HELLO.COM"), games / "HELLO" / "HELLO.COM");
    const auto launcher = [&](const QStringList& arguments) {
        return RunProgram("launcher", arguments, root.path(), root.path());
    };
    ProgramRun run = launcher({"--import", QString::fromStdString(games.string())});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("map\tD:\t" + games.string() + "\t"), std::string::npos) << run.out;
    EXPECT_NE(TempRoot::readFile(root.path() / "drives").find("D=" + games.string() + "\r\n"),
              std::string::npos);
    // There was no catalogue before, so the import creates it with this single entry. The path is
    // already the one on D:, and the folder name HELLO has become Hello, the name that --run uses
    // next.
    EXPECT_EQ(TempRoot::readFile(Catalogue()), "Hello\r\nD:\\HELLO\\HELLO.COM\r\nnone\r\n \r\n");
    // A new process starts the entry, so it knows D: only from the drives file that the import
    // wrote.
    run = launcher({"--run", "Hello"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The file is looked for in the host folder behind D:\HELLO. Finding it there shows that
    // DOSBox got the same mapping as the catalogue entry.
    const auto written = WaitForHelloFile(games / "HELLO");
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->starts_with("Hello from DOS")) << *written;
}

} // namespace
